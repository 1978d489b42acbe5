#include "toolkit/gtk/page/key_dispatch.hpp"

namespace toolkit::gtk {
namespace {

// GtkWindow's default key-press handler activates mnemonics and accelerators before the focused widget
// sees the key, so a page would never get a shortcut the menu holds. This handler puts the focused
// widget first.
//
// The web view answers every key press at once (handled) and passes it to the web process. When the page
// leaves it unhandled, WebKitGTK dispatches the same event a second time; on that pass the web view lets
// it through, and it goes on to the accelerators here. Nothing runs twice or loops: each pass offers the
// key to the focus chain once, that chain ends below the window, and the emission always ends here, so
// GtkWindow's default handler never offers the web view the same event again within a pass (the web view
// would take that for a new key and send it to the page once more).
gboolean on_key_press(GtkWidget* widget, GdkEventKey* event, gpointer data) {
    GtkWindow* window = GTK_WINDOW(widget);
    const auto& reserved = *static_cast<const ReservedKeys*>(data);
    if (reserved.contains(*event) && gtk_window_activate_key(window, event)) return TRUE;
    if (gtk_window_propagate_key_event(window, event)) return TRUE;
    if (gtk_window_activate_key(window, event)) return TRUE;
    gtk_bindings_activate_event(G_OBJECT(window), event);
    return TRUE;
}

}  // namespace

bool ReservedKeys::contains(const GdkEventKey& event) const {
    const guint key = gdk_keyval_to_lower(event.keyval);
    const auto modifiers = GdkModifierType(event.state & gtk_accelerator_get_default_mod_mask());
    for (const auto& [reserved_key, reserved_modifiers] : keys_) {
        if (reserved_key == key && reserved_modifiers == modifiers) return true;
    }
    return false;
}

void offer_keys_to_focus_first(GtkWindow* window, const ReservedKeys& reserved) {
    g_signal_connect(window, "key-press-event", G_CALLBACK(on_key_press),
                     const_cast<ReservedKeys*>(&reserved));
}

}  // namespace toolkit::gtk
