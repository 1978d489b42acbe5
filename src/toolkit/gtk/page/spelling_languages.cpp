/*
 * Filters locale names down to those shaped like dictionary names, keeping their order and
 * dropping repeats. The result always has at least one entry, which callers may rely on.
 */
#include "toolkit/gtk/page/spelling_languages.hpp"

#include <algorithm>

namespace toolkit::gtk {
namespace {

// ASCII only, so the answer does not depend on the process's locale as std::isalpha would.
bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// "ll" or "lll", optionally followed by "_CC"; anything with a codeset (".UTF-8") or modifier ("@euro") has
// a plain form later in the list.
bool names_a_dictionary(std::string_view name) {
    const auto underscore = name.find('_');
    // Without an underscore this is the whole name, so "de.UTF-8" fails on its length, as do "C"
    // and "POSIX".
    const std::string_view language = name.substr(0, underscore);
    if (language.size() < 2 || language.size() > 3 ||
        !std::all_of(language.begin(), language.end(), is_letter)) {
        return false;
    }
    if (underscore == std::string_view::npos) return true;
    // "de_CH.UTF-8" leaves "CH.UTF-8", rejected at the dot; digits are allowed, so "es_419"
    // passes.
    const std::string_view country = name.substr(underscore + 1);
    return !country.empty() && std::all_of(country.begin(), country.end(),
                                           [](char c) { return is_letter(c) || (c >= '0' && c <= '9'); });
}

}  // namespace

std::vector<std::string> spelling_languages(std::span<const std::string_view> locale_names) {
    std::vector<std::string> languages;
    for (const std::string_view name : locale_names) {
        if (!names_a_dictionary(name)) continue;
        if (std::find(languages.begin(), languages.end(), name) != languages.end()) continue;
        languages.emplace_back(name);
    }
    if (languages.empty()) languages.emplace_back(fallback_spelling_language);
    return languages;
}

}  // namespace toolkit::gtk
