#pragma once
// The order in which a window offers a key press: to the focused widget first (the web view, and through
// it the page), then to the window's mnemonics and accelerators (the menu's shortcuts, F10 for the menu
// bar), then to its key bindings. A page that handles a shortcut itself (an editor's own undo, a canvas's
// own select-all) keeps it from the menu; a shortcut the page leaves alone still reaches the menu.
// Reserved shortcuts (closing a window, quitting, going back and forward) skip the page, as browsers keep
// them: no page can stop the user from leaving it.

#include <gtk/gtk.h>

#include <utility>
#include <vector>

namespace toolkit::gtk {

class ReservedKeys {
public:
    void add(guint key, GdkModifierType modifiers) {
        keys_.emplace_back(gdk_keyval_to_lower(key), modifiers);
    }
    bool contains(const GdkEventKey& event) const;

private:
    std::vector<std::pair<guint, GdkModifierType>> keys_;
};

// Takes over `window`'s key presses for good. `reserved` must outlive the window.
void offer_keys_to_focus_first(GtkWindow* window, const ReservedKeys& reserved);

}  // namespace toolkit::gtk
