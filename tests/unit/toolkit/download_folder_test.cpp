/*
 * Checks how the download folder is chosen and then made on disk. The choice is tested as a plain
 * table of strings, with no directory touched. The making is tested in a temporary directory that
 * is created afresh for each test and removed afterwards.
 */
#include "toolkit/backend/downloads/download_folder.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

using toolkit::backend::download_folder;

struct FolderCase {
    const char* name;
    // None means no folder is configured, which is kept apart from an empty string.
    std::optional<std::string> configured;
    std::string home;
    // None when neither the configured folder nor the home directory gives an absolute path.
    std::optional<std::string> expected;
};

void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.name;
}

class DownloadFolder : public testing::TestWithParam<FolderCase> {};

TEST_P(DownloadFolder, IsChosen) {
    const auto& c = GetParam();
    // The view points into the test parameter, so it stays valid through the call.
    const auto configured = c.configured ? std::optional<std::string_view>(*c.configured) : std::nullopt;
    EXPECT_EQ(download_folder(configured, c.home), c.expected);
}

// A configured folder counts only if it is absolute and is not the home directory itself, compared
// without regard to a trailing slash; otherwise Downloads under home is used. The root home must
// give "/Downloads", not "//Downloads". An empty or relative home yields nothing, unless a valid
// folder is configured.
INSTANTIATE_TEST_SUITE_P(
    Choices, DownloadFolder,
    testing::Values(FolderCase{"configured", "/home/u/Incoming", "/home/u", "/home/u/Incoming"},
                    FolderCase{"configured_elsewhere", "/data/dl/", "/home/u", "/data/dl"},
                    FolderCase{"unset", std::nullopt, "/home/u", "/home/u/Downloads"},
                    FolderCase{"home_itself", "/home/u", "/home/u", "/home/u/Downloads"},
                    FolderCase{"home_with_a_slash", "/home/u/", "/home/u", "/home/u/Downloads"},
                    FolderCase{"home_given_with_a_slash", "/home/u", "/home/u/", "/home/u/Downloads"},
                    FolderCase{"relative_is_invalid", "Downloads", "/home/u", "/home/u/Downloads"},
                    FolderCase{"empty_is_invalid", "", "/home/u", "/home/u/Downloads"},
                    FolderCase{"root_home", std::nullopt, "/", "/Downloads"},
                    FolderCase{"no_home", std::nullopt, "", std::nullopt},
                    FolderCase{"relative_home", std::nullopt, "home/u", std::nullopt},
                    FolderCase{"configured_without_home", "/data/dl", "", "/data/dl"}));

class MakeDownloadFolder : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/download-folder-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    std::string root_;
};

// The second call finds the folder already there and must still succeed.
TEST_F(MakeDownloadFolder, MakesAMissingFolderAndTakesAnExistingOne) {
    const std::string folder = root_ + "/Downloads";
    EXPECT_TRUE(toolkit::backend::make_download_folder(folder).has_value());
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(toolkit::backend::make_download_folder(folder).has_value());
}

// An existing regular file is not accepted as the folder, and a missing parent is not created on
// the way.
TEST_F(MakeDownloadFolder, RefusesAFileAndMissingParents) {
    const std::string file = root_ + "/file";
    std::FILE* out = std::fopen(file.c_str(), "w");
    ASSERT_NE(out, nullptr);
    std::fclose(out);
    EXPECT_FALSE(toolkit::backend::make_download_folder(file).has_value());
    EXPECT_FALSE(toolkit::backend::make_download_folder(root_ + "/missing/Downloads").has_value());
}

// The limit belongs to the file system that holds the temporary directory; 255 is the usual value
// on Linux.
TEST_F(MakeDownloadFolder, KnowsTheNameLimit) {
    EXPECT_EQ(toolkit::backend::file_name_limit(root_), 255u);
}

}  // namespace
