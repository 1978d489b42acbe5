/*
 * Gathers the addresses a drag carries and reports them to the guard when the drop comes. Data
 * deliveries append to one list tied to the current drag context, and a delivery from a different
 * context empties it first. The drop handler passes that list on, then clears both for the next
 * drag.
 */
#include "toolkit/gtk/navigation/drop_watch.hpp"

#include <cstring>

namespace toolkit::gtk {
namespace {

// The addresses WebKit can load from a drag's data: a URI list (files from a file manager, links), or a
// browser's _NETSCAPE_URL, whose first line is the link.
void add_addresses(GtkSelectionData* data, std::vector<std::string>& addresses) {
    g_auto(GStrv) uris = gtk_selection_data_get_uris(data);
    if (uris != nullptr) {
        for (gchar** uri = uris; *uri != nullptr; ++uri) addresses.emplace_back(*uri);
        return;
    }
    g_autofree gchar* target = gdk_atom_name(gtk_selection_data_get_target(data));
    const bool netscape = target != nullptr && std::strcmp(target, "_NETSCAPE_URL") == 0;
    const gint length = gtk_selection_data_get_length(data);
    // GTK gives a length of -1 when the data could not be retrieved, which the cast to size_t
    // below would turn into a huge size.
    if (!netscape || length <= 0) return;
    const auto* bytes = reinterpret_cast<const char*>(gtk_selection_data_get_data(data));
    const std::string text(bytes, static_cast<std::size_t>(length));
    // "abc\nTitle" yields "abc"; with no line break, find_first_of returns npos and substr keeps
    // the whole text.
    addresses.emplace_back(text.substr(0, text.find_first_of("\r\n")));
}

}  // namespace

DropWatch::DropWatch(WebKitWebView* view, backend::DropGuard& guard)
    : guard_(guard),
      data_received_(view, "drag-data-received", G_CALLBACK(on_data_received), this),
      drop_(view, "drag-drop", G_CALLBACK(on_drop), this) {}

void DropWatch::release() {
    offered_by_.reset();
    data_received_.disconnect();
    drop_.disconnect();
}

void DropWatch::on_data_received(GtkWidget*, GdkDragContext* context, gint, gint, GtkSelectionData* data,
                                 guint, guint, gpointer self) {
    auto& watch = *static_cast<DropWatch*>(self);
    // One drag can deliver data several times, once per requested target, so deliveries from the
    // same context accumulate, duplicates included.
    if (context != watch.offered_by_.get()) {
        watch.offered_by_ = GObjectPtr<GdkDragContext>::retain(context);
        watch.offered_.clear();
    }
    if (data != nullptr) add_addresses(data, watch.offered_);
}

gboolean DropWatch::on_drop(GtkWidget*, GdkDragContext* context, gint, gint, guint, gpointer self) {
    auto& watch = *static_cast<DropWatch*>(self);
    // Data that another drag offered is not this drop's.
    watch.guard_.note_drop(context == watch.offered_by_.get() ? watch.offered_ : std::vector<std::string>{});
    watch.offered_by_.reset();
    watch.offered_.clear();
    return FALSE;
}

}  // namespace toolkit::gtk
