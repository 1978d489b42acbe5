/*
 * Table tests for two steps in naming a download: cleaning a suggested name into one plain file
 * name, and adding a number to a name that is already clean. Each row is a gtest parameter, and
 * one short body per table compares the whole result with the expected text. Rows that give no
 * byte limit use the shared one of 255; a single row sets its own.
 */
#include "toolkit/backend/downloads/download_name.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using toolkit::backend::download_file_name;
using toolkit::backend::numbered_file_name;

// Counts bytes, not characters: 125 two-byte characters and ".txt" make 254, and one character
// more would make 256.
constexpr std::size_t limit = 255;

struct NameCase {
    const char* name;
    // A std::string rather than a pointer, so that the "nul" row can carry a zero byte in the
    // middle; built from a plain pointer, the text would end after "a".
    std::string suggested;
    std::string expected;
    // Kept last with a default, so that a row of three values gets the usual limit.
    std::size_t max_bytes = limit;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of NameCase.
// The suite has no name generator, so its tests are only numbered, and this is what shows the
// row's name when one fails.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class DownloadName : public testing::TestWithParam<NameCase> {};

TEST_P(DownloadName, IsCleaned) {
    EXPECT_EQ(download_file_name(GetParam().suggested, GetParam().max_bytes), GetParam().expected);
}

const std::string u_umlaut = "\xC3\xBC";  // two bytes
// Repeats whole characters of several bytes, which the std::string(count, char) constructor cannot
// do. Zero times gives an empty string.
std::string repeat(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

// Some literals are split because a hex escape takes in every hex digit after it, and the b of
// "b.txt" is one. "\x01.profile" fixes an order: controls go before leading dots are stripped, or
// ".profile" would be left hidden. For the cuts, ".txt" takes 4 of 255 bytes and leaves 251 for
// the stem: 125 characters of two bytes (250) or 83 of three (249). With a limit of 8, four
// letters are left. The 300 b's after "a." are too long for an extension, so that name is simply
// cut at 255.
INSTANTIATE_TEST_SUITE_P(
    Rules, DownloadName,
    testing::Values(
        // Separators: only the last component is kept, whichever separator.
        NameCase{"plain", "report.pdf", "report.pdf"}, NameCase{"unix_path", "../../etc/passwd", "passwd"},
        NameCase{"absolute_path", "/home/user/.bashrc", "bashrc"},
        NameCase{"windows_path", "..\\..\\Windows\\evil.exe", "evil.exe"},
        NameCase{"mixed_separators", "a/b\\c/d.txt", "d.txt"},
        NameCase{"trailing_separator", "folder/", "download"}, NameCase{"only_separators", "///", "download"},
        // Dots: never hidden, never "." or "..".
        NameCase{"dotfile", ".bashrc", "bashrc"},
        NameCase{"many_leading_dots", "...hidden.txt", "hidden.txt"}, NameCase{"dot", ".", "download"},
        NameCase{"dot_dot", "..", "download"}, NameCase{"dots_inside_stay", "a..b.tar.gz", "a..b.tar.gz"},
        NameCase{"trailing_dot_stays", "name.", "name."},
        // Control characters: C0, DEL, C1, the line and paragraph separators and the bidirectional controls.
        NameCase{"newline_and_tab", "a\nb\tc.txt", "abc.txt"},
        NameCase{"nul", std::string("a\0b.txt", 7), "ab.txt"},
        NameCase{"delete",
                 "a\x7f"
                 "b.txt",
                 "ab.txt"},
        NameCase{"c1_control",
                 "a\xC2\x85"
                 "b.txt",
                 "ab.txt"},
        NameCase{"right_to_left_override", "invoice\xE2\x80\xAEtxt.exe", "invoicetxt.exe"},
        NameCase{"isolate",
                 "a\xE2\x81\xA6"
                 "b.txt",
                 "ab.txt"},
        NameCase{"line_separator",
                 "a\xE2\x80\xA8"
                 "b.txt",
                 "ab.txt"},
        NameCase{"paragraph_separator", "\xE2\x80\xA9.profile\xE2\x80\xA9", "profile"},
        NameCase{"control_then_dot_is_still_leading", "\x01.profile", "profile"},
        // Bytes that are not UTF-8 go; UTF-8 stays.
        NameCase{"invalid_byte",
                 "a\xFF"
                 "b.txt",
                 "ab.txt"},
        NameCase{"overlong_slash",
                 "a\xC0\xAF"
                 "b.txt",
                 "ab.txt"},
        NameCase{"surrogate",
                 "a\xED\xA0\x80"
                 "b.txt",
                 "ab.txt"},
        NameCase{"utf8_kept", "r\xC3\xA9sum\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC.pdf",
                 "r\xC3\xA9sum\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC.pdf"},
        NameCase{"spaces_kept", "my report (final).pdf", "my report (final).pdf"},
        // Empty results.
        NameCase{"empty", "", "download"}, NameCase{"only_controls", "\x01\x02\x03", "download"},
        NameCase{"only_invalid_bytes", "\xFF\xFE", "download"},
        // Length: cut to the limit, keeping the extension, never inside a character.
        NameCase{"at_limit", std::string(251, 'a') + ".txt", std::string(251, 'a') + ".txt"},
        NameCase{"one_over", std::string(252, 'a') + ".txt", std::string(251, 'a') + ".txt"},
        NameCase{"300_characters", std::string(296, 'a') + ".pdf", std::string(251, 'a') + ".pdf"},
        NameCase{"utf8_cut_at_boundary", repeat(u_umlaut, 296) + ".txt", repeat(u_umlaut, 125) + ".txt"},
        NameCase{"three_byte_cut", repeat("\xE6\x97\xA5", 100) + ".txt", repeat("\xE6\x97\xA5", 83) + ".txt"},
        NameCase{"long_tail_is_no_extension", "a." + std::string(300, 'b'), "a." + std::string(253, 'b')},
        NameCase{"no_extension", std::string(300, 'a'), std::string(255, 'a')},
        NameCase{"small_limit", "abcdefgh.txt", "abcd.txt", 8}));

struct NumberCase {
    const char* name;
    // A name as download_file_name would return it; the rows hold no separators, controls or
    // leading dots.
    std::string clean;
    unsigned number;
    std::string expected;
    std::size_t max_bytes = limit;
};

void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << c.name;
}

class NumberedName : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberedName, TakesTheNumberBeforeTheExtension) {
    EXPECT_EQ(numbered_file_name(GetParam().clean, GetParam().number, GetParam().max_bytes),
              GetParam().expected);
}

// The number goes before the last dot only, hence "archive.tar (1).gz". At the limit it takes its
// room from the stem: " (1)" and ".txt" need 8 bytes, so 247 of the 251 a's stay. " (12)" and
// ".txt" need 9, which leaves 246 bytes, or 123 two-byte characters.
INSTANTIATE_TEST_SUITE_P(
    Names, NumberedName,
    testing::Values(NumberCase{"first", "report.pdf", 1, "report (1).pdf"},
                    NumberCase{"tenth", "report.pdf", 10, "report (10).pdf"},
                    NumberCase{"no_extension", "README", 2, "README (2)"},
                    NumberCase{"last_dot_only", "archive.tar.gz", 1, "archive.tar (1).gz"},
                    NumberCase{"at_the_limit_the_stem_gives_way", std::string(251, 'a') + ".txt", 1,
                               std::string(247, 'a') + " (1).txt"},
                    NumberCase{"utf8_stem_gives_way_whole_characters", repeat(u_umlaut, 125) + ".txt", 12,
                               repeat(u_umlaut, 123) + " (12).txt"}));

}  // namespace
