/*
 * Turns signals from the search field, its buttons and the bar into calls on the engine's find
 * controller, and writes the match count into a label. A change of the text runs search(), which
 * starts the highlighting and a separate count; the count comes back later through on_counted.
 * Hiding the bar arrives as a property change and ends in closed(). The static handlers cast their
 * data pointer back to the object, so it must stay at its address while the connections live.
 */
#include "toolkit/gtk/page/find_bar.hpp"

#include <string>

namespace toolkit::gtk {
namespace {

constexpr auto OPTIONS =
    WebKitFindOptions(WEBKIT_FIND_OPTIONS_CASE_INSENSITIVE | WEBKIT_FIND_OPTIONS_WRAP_AROUND);
// Counting every match of one letter in a long page would keep the web process busy for nothing.
constexpr guint MAX_COUNTED = 1000;

// The limit itself is still an exact count: 1000 gives "1000 matches", while 1001 or G_MAXUINT
// gives "More than 1000 matches".
std::string count_text(guint matches) {
    // The engine reports more than the maximum as G_MAXUINT.
    if (matches == G_MAXUINT || matches > MAX_COUNTED)
        return "More than " + std::to_string(MAX_COUNTED) + " matches";
    if (matches == 0) return "No matches";
    if (matches == 1) return "1 match";
    return std::to_string(matches) + " matches";
}

GtkWidget* icon_button(const char* icon, const char* tooltip) {
    GtkWidget* button = gtk_button_new_from_icon_name(icon, GTK_ICON_SIZE_BUTTON);
    gtk_widget_set_tooltip_text(button, tooltip);
    // A click on a button leaves the keyboard focus in the field, so the user can go on typing.
    gtk_widget_set_can_focus(button, FALSE);
    return button;
}

}  // namespace

FindBar::FindBar(GtkBox* box, WebKitWebView* view)
    : view_(view),
      controller_(webkit_web_view_get_find_controller(view)),
      bar_(gtk_search_bar_new()),
      entry_(gtk_search_entry_new()),
      count_(gtk_label_new("")) {
    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    GtkWidget* previous = icon_button("go-up-symbolic", "Find Previous");
    GtkWidget* next = icon_button("go-down-symbolic", "Find Next");
    gtk_entry_set_width_chars(GTK_ENTRY(entry_), 30);
    gtk_container_add(GTK_CONTAINER(row), entry_);
    gtk_container_add(GTK_CONTAINER(row), previous);
    gtk_container_add(GTK_CONTAINER(row), next);
    gtk_container_add(GTK_CONTAINER(row), count_);
    gtk_container_add(GTK_CONTAINER(bar_), row);
    // The entry sits inside a row and is not the bar's direct child, so the bar has to be told
    // which entry it works with.
    gtk_search_bar_connect_entry(GTK_SEARCH_BAR(bar_), GTK_ENTRY(entry_));
    gtk_search_bar_set_show_close_button(GTK_SEARCH_BAR(bar_), TRUE);
    gtk_box_pack_start(box, bar_, FALSE, FALSE, 0);
    gtk_widget_show_all(bar_);

    search_changed_ = SignalConnection(entry_, "search-changed", G_CALLBACK(on_search_changed), this);
    activate_ = SignalConnection(entry_, "activate", G_CALLBACK(on_next), this);
    // The field's own Ctrl+G and Ctrl+Shift+G, which it takes before the menu's accelerators.
    next_match_ = SignalConnection(entry_, "next-match", G_CALLBACK(on_next), this);
    previous_match_ = SignalConnection(entry_, "previous-match", G_CALLBACK(on_previous), this);
    next_button_ = SignalConnection(next, "clicked", G_CALLBACK(on_next), this);
    previous_button_ = SignalConnection(previous, "clicked", G_CALLBACK(on_previous), this);
    // Watching the property covers Escape and the close button alike, with no handler for either.
    mode_changed_ = SignalConnection(bar_, "notify::search-mode-enabled", G_CALLBACK(on_mode_changed), this);
    counted_ = SignalConnection(controller_, "counted-matches", G_CALLBACK(on_counted), this);
}

void FindBar::open() {
    const bool was_open = gtk_search_bar_get_search_mode(GTK_SEARCH_BAR(bar_));
    gtk_search_bar_set_search_mode(GTK_SEARCH_BAR(bar_), TRUE);
    gtk_widget_grab_focus(entry_);  // selects the field's text
    // Closing cleared the highlight; the search in the field comes back with the bar.
    if (!was_open && has_text()) search();
}

void FindBar::next() {
    // While the bar is hidden the controller has no search to step through. open() starts it again
    // from the text left in the field, so this call doesn't also step to a further match.
    if (!gtk_search_bar_get_search_mode(GTK_SEARCH_BAR(bar_)) || !has_text()) return open();
    webkit_find_controller_search_next(controller_);
}

void FindBar::previous() {
    if (!gtk_search_bar_get_search_mode(GTK_SEARCH_BAR(bar_)) || !has_text()) return open();
    webkit_find_controller_search_previous(controller_);
}

bool FindBar::has_text() const {
    return gtk_entry_get_text_length(GTK_ENTRY(entry_)) > 0;
}

void FindBar::search() {
    if (!has_text()) {
        // No count is requested for an empty field, so nothing else would replace the old number
        // in the label.
        webkit_find_controller_search_finish(controller_);
        gtk_label_set_text(GTK_LABEL(count_), "");
        return;
    }
    const gchar* text = gtk_entry_get_text(GTK_ENTRY(entry_));
    webkit_find_controller_search(controller_, text, OPTIONS, MAX_COUNTED);
    // The search doesn't deliver the total; this second request does, through "counted-matches".
    // Both take the same text and options so that the number agrees with what is highlighted.
    webkit_find_controller_count_matches(controller_, text, OPTIONS, MAX_COUNTED);
}

void FindBar::show_count(guint matches) {
    if (!has_text()) return;  // a count that arrives after the field was emptied
    gtk_label_set_text(GTK_LABEL(count_), count_text(matches).c_str());
}

// The field keeps its text, which is what lets open() and next() resume the last search.
void FindBar::closed() {
    webkit_find_controller_search_finish(controller_);
    gtk_widget_grab_focus(GTK_WIDGET(view_));
}

void FindBar::on_search_changed(GtkSearchEntry*, gpointer self) {
    static_cast<FindBar*>(self)->search();
}

void FindBar::on_next(GtkWidget*, gpointer self) {
    static_cast<FindBar*>(self)->next();
}

void FindBar::on_previous(GtkWidget*, gpointer self) {
    static_cast<FindBar*>(self)->previous();
}

void FindBar::on_mode_changed(GObject* bar, GParamSpec*, gpointer self) {
    // The property also changes when the bar opens; only the change to off counts as closing.
    if (!gtk_search_bar_get_search_mode(GTK_SEARCH_BAR(bar))) static_cast<FindBar*>(self)->closed();
}

void FindBar::on_counted(WebKitFindController*, guint matches, gpointer self) {
    static_cast<FindBar*>(self)->show_count(matches);
}

}  // namespace toolkit::gtk
