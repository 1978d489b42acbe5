/*
 * Runs tables of inputs through two helpers that decide where website data may live.
 * website_data_base answers the configured folder when it is an absolute path in valid UTF-8 with
 * no NUL byte, otherwise the home folder joined with the given suffix, and nullopt when the home
 * is unusable too. is_plain_segment accepts a name only if, used as a path component, it leads
 * exactly one level down.
 */
#include "toolkit/gtk/engine/data_folders.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace toolkit::gtk {
namespace {

struct Case {
    const char* name;
    std::string configured;
    std::string home;
    std::optional<std::string> base;
};

TEST(WebsiteDataBase, TakesTheXdgFolderOnlyWhenWebKitCanUseIt) {
    // The row with a NUL gives its length, 8, explicitly: built from the bare literal, the string
    // would end at the NUL and become the usable folder /tmp/a.
    const Case cases[] = {
        {"absolute UTF-8 folder", "/home/u/.local/share", "/home/u", "/home/u/.local/share"},
        {"non-ASCII UTF-8 folder", "/home/j\xC3\xB6rg/data", "/home/j\xC3\xB6rg", "/home/j\xC3\xB6rg/data"},
        {"relative folder, invalid for XDG", "relative/data", "/home/u", "/home/u/.local/share"},
        {"Latin-1 bytes", "/home/j\xF6rg/data", "/home/u", "/home/u/.local/share"},
        {"bytes 0xFF 0xFE", "/tmp/\xFF\xFE", "/home/u", "/home/u/.local/share"},
        {"NUL inside", std::string("/tmp/a\0b", 8), "/home/u", "/home/u/.local/share"},
        {"empty", "", "/home/u", "/home/u/.local/share"},
        {"home with a trailing slash", "x", "/home/u/", "/home/u/.local/share"},
        {"unusable folder and home", "/tmp/\xFF", "/home/\xFF", std::nullopt},
        {"unusable folder, relative home", "rel", "home", std::nullopt},
        {"unusable folder, no home", "rel", "", std::nullopt},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(website_data_base(each.configured, each.home, ".local/share"), each.base) << each.name;
    }
}

TEST(PlainSegment, OnlyANameThatStaysOneLevelDown) {
    using namespace std::string_view_literals;
    // The sv suffix keeps the bytes after the NUL; a view made from a plain char pointer would
    // hold just "a", which is an acceptable name.
    const std::pair<std::string_view, bool> cases[] = {
        {"marbleck-desktop", true},
        {"window-main.json", true},
        {".hidden", true},
        {"...", true},
        {"", false},
        {".", false},
        {"..", false},
        {"a/b", false},
        {"/", false},
        {"a\0b"sv, false},
    };
    for (const auto& [name, plain] : cases) EXPECT_EQ(is_plain_segment(name), plain) << name;
}

}  // namespace
}  // namespace toolkit::gtk
