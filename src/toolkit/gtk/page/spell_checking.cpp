/*
 * Turns on spell checking for a web context in the locale's languages, falling back to one default
 * when none of them loads. The watcher delays this work until the first key or button press in a
 * watched view, then does it once for the shared context.
 */
#include "toolkit/gtk/page/spell_checking.hpp"

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/gtk/page/spelling_languages.hpp"

namespace toolkit::gtk {

namespace {

// WebKit takes a null-terminated array of C strings. The pointers borrow from `languages`, which
// must stay unchanged until the call returns.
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
    // front() is valid because spelling_languages never returns an empty list. If the fallback was
    // already first, trying it again would gain nothing.
    if ((loaded == nullptr || *loaded == nullptr) && languages.front() != fallback_spelling_language)
        use_languages(context, {std::string(fallback_spelling_language)});
}

void SpellCheckingOnFirstInput::watch(WebKitWebView* view) {
    if (started_) return;
    g_signal_connect(view, "key-press-event", G_CALLBACK(on_input), this);
    g_signal_connect(view, "button-press-event", G_CALLBACK(on_input), this);
}

gboolean SpellCheckingOnFirstInput::on_input(GtkWidget* view, GdkEvent*, gpointer self) {
    auto& spelling = *static_cast<SpellCheckingOnFirstInput*>(self);
    // Removes both handlers from this view only; other views drop theirs at their own first input,
    // where `started_` prevents a second load.
    g_signal_handlers_disconnect_by_data(view, self);
    if (!spelling.started_) {
        spelling.started_ = true;
        check_spelling(spelling.context_);
    }
    return FALSE;
}

}  // namespace toolkit::gtk
