#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "start_url_properties.hpp"
#include "url_properties.hpp"
#include "window_state_properties.hpp"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> corpus(const char* target) {
    std::vector<fs::path> files;
    const fs::path directory = fs::path(MARBLECK_FUZZ_CORPUS_DIR) / target;
    for (const auto& entry : fs::directory_iterator(directory)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string bytes_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using Check = std::optional<std::string> (*)(std::string_view);

void replay(const char* target, Check check) {
    const auto files = corpus(target);
    ASSERT_FALSE(files.empty()) << "no kept inputs in " << MARBLECK_FUZZ_CORPUS_DIR << "/" << target;
    for (const fs::path& file : files) {
        const auto failure = check(bytes_of(file));
        EXPECT_FALSE(failure) << target << "/" << file.filename().string() << ": " << *failure;
    }
}

// Kept findings are named "finding-..."; the rest are seeds named by their SHA-1.
TEST(FuzzRegressions, UrlCorpusHoldsEveryProperty) {
    replay("url", &fuzz::check_url_properties);
}

TEST(FuzzRegressions, StartUrlCorpusHoldsEveryProperty) {
    replay("start_url", &fuzz::check_start_url_properties);
}

TEST(FuzzRegressions, WindowStateCorpusHoldsEveryProperty) {
    replay("window_state", &fuzz::check_window_state_properties);
}

}  // namespace
