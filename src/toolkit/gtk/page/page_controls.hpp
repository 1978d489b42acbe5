#pragma once
// What a window with a menu bar adds for its page: the find bar, the history items that follow the page's
// history, the mouse's page shortcuts and the menu bar that full screen hides. Owned by the native window,
// and gone when it is destroyed.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <optional>

#include "toolkit/backend/menu/menu.hpp"
#include "toolkit/gtk/menu/full_screen_bar.hpp"
#include "toolkit/gtk/menu/history_items.hpp"
#include "toolkit/gtk/page/find_bar.hpp"
#include "toolkit/gtk/page/pointer_shortcuts.hpp"
#include "toolkit/gtk/support/signal_connection.hpp"

namespace toolkit::gtk {

// The menu bar's widgets that the page controls act on.
struct MenuBarWidgets {
    GtkWidget* bar = nullptr;
    GtkWidget* back = nullptr;
    GtkWidget* forward = nullptr;
};

class PageControls {
public:
    // Adds the controls to `window`, whose `box` holds `menu` at its start and `view`.
    static void attach(GtkWindow* window, GtkBox* box, WebKitWebView* view, MenuBarWidgets menu);

    // The controls of `window`, or null for a window without a menu bar.
    static PageControls* of(GtkWindow* window);

    // Carries out a page command (find, reload, history, zoom, print); false for any other action.
    bool perform(StandardAction action);

    PageControls(const PageControls&) = delete;
    PageControls& operator=(const PageControls&) = delete;

private:
    PageControls(GtkWindow* window, GtkBox* box, WebKitWebView* view, MenuBarWidgets menu);
    static void on_destroy(GtkWidget* window, gpointer self);

    FindBar& find_bar();

    GtkWindow* window_;
    GtkBox* box_;
    WebKitWebView* view_;
    // Made at the first find: most windows never search, and no start needs its widgets.
    std::optional<FindBar> find_;
    HistoryItems history_;
    PointerShortcuts pointer_;
    FullScreenBar full_screen_;
    SignalConnection destroy_;
};

}  // namespace toolkit::gtk
