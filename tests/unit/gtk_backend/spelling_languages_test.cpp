/*
 * Checks how spelling_languages turns a list of locale names into languages for the spelling
 * checker. The result keeps the input's order, names each language once and holds only plain forms
 * such as "sr_RS" or "sr", without codeset or modifier. C, POSIX and malformed names contribute
 * nothing, and if no name is left the answer is en_US.
 */
#include "toolkit/gtk/page/spelling_languages.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace toolkit::gtk {
namespace {

using Names = std::vector<std::string_view>;
using Languages = std::vector<std::string>;

struct Row {
    const char* name;
    Names locale_names;
    Languages languages;
};

TEST(SpellingLanguages, EveryRow) {
    // Order matters in the comparison: for LANGUAGE's list, de_CH and de must stay ahead of fr_FR
    // and fr, because the user's preference is expressed by position.
    const Row rows[] = {
        {"one locale", {"en_US.UTF-8", "en_US", "en.UTF-8", "en", "C"}, {"en_US", "en"}},
        {"LANGUAGE's list, in its order",
         {"de_CH", "de", "fr_FR", "fr", "C"},
         {"de_CH", "de", "fr_FR", "fr"}},
        {"each once", {"pt_BR", "pt", "pt_BR", "pt", "C"}, {"pt_BR", "pt"}},
        {"a modifier and a codeset",
         {"sr_RS.UTF-8@latin", "sr_RS@latin", "sr_RS", "sr@latin", "sr", "C"},
         {"sr_RS", "sr"}},
        {"three-letter language", {"ast_ES", "ast", "C"}, {"ast_ES", "ast"}},
        {"C alone falls back to English", {"C"}, {"en_US"}},
        {"C.UTF-8 falls back to English", {"C.UTF-8", "C"}, {"en_US"}},
        {"POSIX falls back to English", {"POSIX", "C"}, {"en_US"}},
        {"nothing falls back to English", {}, {"en_US"}},
        {"only junk falls back to English", {"../x", "e", ""}, {"en_US"}},
        {"junk from the environment",
         {"../../etc/x", "e", "english_", "en_U$", "", "_US", "en_US"},
         {"en_US"}},
    };
    for (const Row& row : rows) EXPECT_EQ(spelling_languages(row.locale_names), row.languages) << row.name;
}

}  // namespace
}  // namespace toolkit::gtk
