// The build-time generator, run on manifests and directories of the test's own.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// Gives each test its own directory tree with a small frontend and a manifest, and runs the
// generator on it as a separate process. SetUp does not create the icon that the manifest names,
// so a test has to write packaging/icons/32x32.rgba itself before it can expect success.
class Generator : public testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("marbleck-generator-" + std::to_string(::getpid()) + "-" +
                                             testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same id may have left, so that a stale output
        // file cannot mislead a test.
        fs::remove_all(root_);
        fs::create_directories(root_ / "packaging" / "icons");
        fs::create_directories(root_ / "frontend" / "styles");
        write(root_ / "frontend" / "index.html", "<!doctype html>");
        write(root_ / "frontend" / "styles" / "boot.css", "body{}");
        write(root_ / "packaging" / "manifest.json", R"({
          "product_name": "Test \"quoted\" \\ name", "version": "1.2.3-rc.1", "identifier": "org.example.test",
          "frontend_dir": "../frontend", "icons": [], "default_window_icon": "icons/32x32.rgba",
          "windows": [], "csp": null, "tray_icon": null, "plugins": {},
          "package": {"authors": "A", "description": "D", "package_name": "p"}
        })");
    }
    void TearDown() override { fs::remove_all(root_); }

    static void write(const fs::path& path, const std::string& content) {
        // The temporary stream closes at the end of the statement, so the content is on file
        // before the generator starts.
        std::ofstream(path, std::ios::binary) << content;
    }

    // Runs the generator; the exit status and what it wrote to standard error.
    std::pair<int, std::string> run() {
        const fs::path errors = root_ / "stderr.txt";
        // The single quotes keep paths with spaces whole in the shell. The output and stderr.txt
        // lie beside the frontend directory, not inside it, so they are not among the files to
        // package.
        const std::string command = std::string("'") + MARBLECK_ASSET_GENERATOR + "' '" +
                                    (root_ / "packaging" / "manifest.json").string() + "' '" +
                                    output().string() + "' 2>'" + errors.string() + "'";
        const int status = std::system(command.c_str());
        std::ifstream in(errors);
        // -1 stands for a shell that did not exit normally, so it can never pass for success.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
    }

    fs::path output() const { return root_ / "built_in.cpp"; }

    std::string generated() const {
        std::ifstream in(output());
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path root_;
};

TEST_F(Generator, PackagesEveryFileOfTheFrontendDirectory) {
    write(root_ / "packaging" / "icons" / "32x32.rgba", std::string(4096, '\x7f'));
    const auto [status, errors] = run();
    ASSERT_EQ(status, 0) << errors;
    const std::string source = generated();
    // The number after each key is its length: "/index.html" has 11 characters and
    // "/styles/boot.css" has 16.
    EXPECT_NE(source.find("\"/index.html\", 11}"), std::string::npos);
    EXPECT_NE(source.find("\"/styles/boot.css\", 16}"), std::string::npos);
    // The quotes and the backslash have to be escaped again in the generated source, while the
    // length counts the decoded text: 20 characters, without the escapes.
    EXPECT_NE(source.find(R"("Test \"quoted\" \\ name", 20})"), std::string::npos);
}

TEST_F(Generator, RefusesAnIconThatIsNot4096Bytes) {
    // 32 x 32 pixels of 4 bytes make 4096. The sizes cover an empty file, one byte too few, one
    // too many, and a larger icon.
    for (std::size_t size : {0u, 4095u, 4097u, 16384u}) {
        write(root_ / "packaging" / "icons" / "32x32.rgba", std::string(size, '\x7f'));
        const auto [status, errors] = run();
        EXPECT_NE(status, 0) << size;
        EXPECT_NE(errors.find("is " + std::to_string(size) + " bytes; a 32x32 RGBA icon is 4096"),
                  std::string::npos)
            << errors;
        // A refused run must leave no output behind. As no run in this loop may succeed, the check
        // holds for each size on its own.
        EXPECT_FALSE(fs::exists(output())) << size;
    }
}

struct BadManifest {
    const char* name;
    const char* manifest;
    const char* what;  // what the message says is wrong, after the file's name
};

// googletest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const BadManifest& manifest, std::ostream* out) {
    *out << manifest.name;
}

class GeneratorRefuses : public Generator, public testing::WithParamInterface<BadManifest> {};

TEST_P(GeneratorRefuses, NamingTheFileAndWhatIsWrong) {
    // With a valid icon in place, the manifest is the only thing left to refuse.
    write(root_ / "packaging" / "icons" / "32x32.rgba", std::string(4096, '\x7f'));
    write(root_ / "packaging" / "manifest.json", GetParam().manifest);
    const auto [status, errors] = run();
    EXPECT_NE(status, 0);
    EXPECT_NE(errors.find("manifest.json: "), std::string::npos) << errors;
    EXPECT_NE(errors.find(GetParam().what), std::string::npos) << errors;
    // The message has to be in the generator's own words, without a JSON library's exception text.
    EXPECT_EQ(errors.find("json.exception"), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(output()));
}

// In the first case the comma is character 21 and the "}" after it character 22, which is the
// column reported. The last case lacks "version" as well, but the message must still name the
// wrong type of "product_name". Each name becomes part of a test name, so it has to be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, GeneratorRefuses,
    testing::Values(BadManifest{"trailing_comma", R"({"product_name": "x",})", "line 1, column 22"},
                    BadManifest{"cut_short", "{\n  \"product_name\": \"x", "missing closing quote"},
                    BadManifest{"not_an_object", R"(["product_name"])", "not a JSON object"},
                    BadManifest{"duplicate_member", R"({"version": "1.0.0", "version": "2.0.0"})",
                                "duplicate member \"version\""},
                    BadManifest{"missing_field", R"({"product_name": "x"})", "missing \"version\""},
                    BadManifest{"field_of_another_type", R"({"product_name": 7})",
                                "\"product_name\" is not a string"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
