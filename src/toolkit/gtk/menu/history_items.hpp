#pragma once
// Keeps the Back and Forward menu items enabled exactly while the web view's history lets them act.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "toolkit/gtk/support/signal_connection.hpp"

namespace toolkit::gtk {

class HistoryItems {
public:
    // The items belong to the window's menu bar and must outlive this object.
    HistoryItems(WebKitWebView* view, GtkWidget* back, GtkWidget* forward);

    HistoryItems(const HistoryItems&) = delete;
    HistoryItems& operator=(const HistoryItems&) = delete;

private:
    void update();
    static void on_changed(WebKitBackForwardList* list, WebKitBackForwardListItem* added, gpointer removed,
                           gpointer self);

    WebKitWebView* view_;
    GtkWidget* back_;
    GtkWidget* forward_;
    SignalConnection changed_;
};

}  // namespace toolkit::gtk
