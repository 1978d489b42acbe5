#pragma once
// Find in page: a GtkSearchBar above the web view, driven by the engine's find controller. Typing searches
// as the user types, case-insensitively and wrapping at the end; the bar shows how many matches the page
// holds. Escape or the close button hides the bar, clears the highlight and gives the page the focus back.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "toolkit/gtk/support/signal_connection.hpp"

namespace toolkit::gtk {

class FindBar {
public:
    // Packs the bar at the start of `box`, after what is already there; hidden until open().
    FindBar(GtkBox* box, WebKitWebView* view);

    FindBar(const FindBar&) = delete;
    FindBar& operator=(const FindBar&) = delete;

    // Shows the bar and puts the focus in its field, with the last search selected.
    void open();
    // The next or previous match of the current search; with nothing to search for yet, open().
    void next();
    void previous();

private:
    bool has_text() const;
    void search();
    void show_count(guint matches);
    void closed();

    static void on_search_changed(GtkSearchEntry* entry, gpointer self);
    static void on_next(GtkWidget* source, gpointer self);
    static void on_previous(GtkWidget* source, gpointer self);
    static void on_mode_changed(GObject* bar, GParamSpec* property, gpointer self);
    static void on_counted(WebKitFindController* controller, guint matches, gpointer self);

    WebKitWebView* view_;
    WebKitFindController* controller_;  // owned by the view
    GtkWidget* bar_;                    // owned by the box, as are the widgets in it
    GtkWidget* entry_;
    GtkWidget* count_;

    SignalConnection search_changed_;
    SignalConnection activate_;
    SignalConnection next_match_;
    SignalConnection previous_match_;
    SignalConnection next_button_;
    SignalConnection previous_button_;
    SignalConnection mode_changed_;
    SignalConnection counted_;
};

}  // namespace toolkit::gtk
