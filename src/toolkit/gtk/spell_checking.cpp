#include "toolkit/gtk/spell_checking.hpp"

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/gtk/spelling_languages.hpp"

namespace toolkit::gtk {

void check_spelling(WebKitWebContext* context) {
    std::vector<std::string_view> names;
    for (const gchar* const* name = g_get_language_names(); *name != nullptr; ++name)
        names.emplace_back(*name);
    const std::vector<std::string> languages = spelling_languages(names);
    webkit_web_context_set_spell_checking_enabled(context, TRUE);
    // Without a language of the user's, WebKit keeps its own default (Enchant's guess from the locale).
    if (languages.empty()) return;
    std::vector<const gchar*> list;
    for (const auto& language : languages) list.push_back(language.c_str());
    list.push_back(nullptr);
    webkit_web_context_set_spell_checking_languages(context, list.data());
}

}  // namespace toolkit::gtk
