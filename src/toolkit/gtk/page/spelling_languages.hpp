#pragma once
// The languages to check spelling in, from the user's locale: no GLib here, the backend hands the names in.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit::gtk {

// `locale_names` as g_get_language_names() gives them, most preferred first ("de_CH.UTF-8", "de_CH",
// "de.UTF-8", "de", "C"). The result keeps each plain language or language_COUNTRY once, in that order: the
// form dictionaries are named in. The C and POSIX locales name no language: then the result is the fallback
// language alone.
std::vector<std::string> spelling_languages(std::span<const std::string_view> locale_names);

// For a locale that names no language, or none that has a dictionary: the one most systems have.
inline constexpr std::string_view fallback_spelling_language = "en_US";

}  // namespace toolkit::gtk
