#pragma once
// Spell checking in editable text, in the languages of the user's locale, with suggestions in the context
// menu. WebKitGTK checks nothing until it is turned on and given languages; its dictionaries are the
// system's (hunspell's, through Enchant).

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace toolkit::gtk {

void check_spelling(WebKitWebContext* context);

// Loading the dictionaries takes tens of milliseconds of the main thread and some megabytes of its heap,
// which no start needs: spell checking is turned on at the user's first key press or click in a watched
// view, before WebKit passes that input to the page, so that the first word typed is checked too.
class SpellCheckingOnFirstInput {
public:
    // `context` must outlive this object.
    explicit SpellCheckingOnFirstInput(WebKitWebContext* context) noexcept : context_(context) {}
    SpellCheckingOnFirstInput(const SpellCheckingOnFirstInput&) = delete;
    SpellCheckingOnFirstInput& operator=(const SpellCheckingOnFirstInput&) = delete;

    // Until the first input. The handlers go with the view, so this object must outlive every view it
    // watches.
    void watch(WebKitWebView* view);

private:
    static gboolean on_input(GtkWidget* view, GdkEvent* event, gpointer self);

    WebKitWebContext* context_;
    bool started_ = false;
};

}  // namespace toolkit::gtk
