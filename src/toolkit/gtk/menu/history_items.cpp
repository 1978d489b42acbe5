#include "toolkit/gtk/menu/history_items.hpp"

namespace toolkit::gtk {

HistoryItems::HistoryItems(WebKitWebView* view, GtkWidget* back, GtkWidget* forward)
    : view_(view), back_(back), forward_(forward) {
    // The list tells of every move through the history as well as of every entry added or dropped.
    changed_ = SignalConnection(webkit_web_view_get_back_forward_list(view), "changed",
                                G_CALLBACK(on_changed), this);
    update();
}

void HistoryItems::update() {
    gtk_widget_set_sensitive(back_, webkit_web_view_can_go_back(view_));
    gtk_widget_set_sensitive(forward_, webkit_web_view_can_go_forward(view_));
}

void HistoryItems::on_changed(WebKitBackForwardList*, WebKitBackForwardListItem*, gpointer, gpointer self) {
    static_cast<HistoryItems*>(self)->update();
}

}  // namespace toolkit::gtk
