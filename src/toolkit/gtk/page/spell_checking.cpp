#include "toolkit/gtk/page/spell_checking.hpp"

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/gtk/page/spelling_languages.hpp"

namespace toolkit::gtk {

namespace {

void use_languages(WebKitWebContext* context, const std::vector<std::string>& languages) {
    std::vector<const gchar*> list;
    for (const auto& language : languages) list.push_back(language.c_str());
    list.push_back(nullptr);
    webkit_web_context_set_spell_checking_languages(context, list.data());
}

}  // namespace

void check_spelling(WebKitWebContext* context) {
    std::vector<std::string_view> names;
    for (const gchar* const* name = g_get_language_names(); *name != nullptr; ++name)
        names.emplace_back(*name);
    const std::vector<std::string> languages = spelling_languages(names);
    webkit_web_context_set_spell_checking_enabled(context, TRUE);
    use_languages(context, languages);
    // WebKit keeps only the languages it found a dictionary for, and checks nothing without one.
    const gchar* const* loaded = webkit_web_context_get_spell_checking_languages(context);
    if ((loaded == nullptr || *loaded == nullptr) && languages.front() != fallback_spelling_language)
        use_languages(context, {std::string(fallback_spelling_language)});
}

}  // namespace toolkit::gtk
