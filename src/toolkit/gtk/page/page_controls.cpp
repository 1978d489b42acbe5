#include "toolkit/gtk/page/page_controls.hpp"

#include "toolkit/gtk/page/page_commands.hpp"

namespace toolkit::gtk {
namespace {

constexpr const char* KEY = "toolkit-page-controls";

}  // namespace

void PageControls::attach(GtkWindow* window, GtkBox* box, WebKitWebView* view, MenuBarWidgets menu) {
    g_object_set_data(G_OBJECT(window), KEY, new PageControls(window, box, view, menu));
}

PageControls* PageControls::of(GtkWindow* window) {
    return static_cast<PageControls*>(g_object_get_data(G_OBJECT(window), KEY));
}

PageControls::PageControls(GtkWindow* window, GtkBox* box, WebKitWebView* view, MenuBarWidgets menu)
    : window_(window),
      box_(box),
      view_(view),
      history_(view, menu.back, menu.forward),
      pointer_(view, window),
      full_screen_(window, menu.bar) {
    destroy_ = SignalConnection(window, "destroy", G_CALLBACK(on_destroy), this);
}

// The connections hold references to the window and the view: the controls go when the window is
// destroyed (before its children are), not when its last reference goes, which they would hold off.
void PageControls::on_destroy(GtkWidget* window, gpointer self) {
    g_object_set_data(G_OBJECT(window), KEY, nullptr);
    delete static_cast<PageControls*>(self);
}

FindBar& PageControls::find_bar() {
    if (!find_) find_.emplace(box_, view_);
    return *find_;
}

bool PageControls::perform(StandardAction action) {
    switch (action) {
        case StandardAction::find:
            find_bar().open();
            return true;
        case StandardAction::find_next:
            find_bar().next();
            return true;
        case StandardAction::find_previous:
            find_bar().previous();
            return true;
        default:
            return perform_page_command(action, view_, window_);
    }
}

}  // namespace toolkit::gtk
