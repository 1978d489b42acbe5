/*
 * Turns the platform-free menu data into GTK accelerators and menu bars, and carries out the
 * actions behind both. AppMenu::create() binds each distinct key combination once in a single
 * accelerator group; install() then shares that group with a window and, when given a box, builds
 * that window its own menu bar. Menu items and accelerators both end in perform(), which tries
 * window and application actions first, then the window's page controls, then a WebKit editing
 * command. The closures hold a plain pointer to the AppMenu, so it has to outlive the windows it
 * was installed on.
 */
#include "toolkit/gtk/menu/app_menu.hpp"

#include <webkit2/webkit2.h>

#include <set>
#include <utility>
#include <vector>

#include "toolkit/gtk/page/key_dispatch.hpp"
#include "toolkit/gtk/page/page_controls.hpp"

namespace toolkit::gtk {
namespace {

struct Accelerator {
    guint key;
    GdkModifierType modifiers;
    // Orders by key, then by modifiers, which is what lets create() keep the combinations it has
    // bound in a std::set.
    friend auto operator<=>(const Accelerator&, const Accelerator&) = default;
};

guint named_keyval(NamedKey key) {
    switch (key) {
        case NamedKey::f3:
            return GDK_KEY_F3;
        case NamedKey::f5:
            return GDK_KEY_F5;
        case NamedKey::f11:
            return GDK_KEY_F11;
        case NamedKey::left:
            return GDK_KEY_Left;
        case NamedKey::right:
            return GDK_KEY_Right;
        case NamedKey::none:
            break;
    }
    return GDK_KEY_VoidSymbol;
}

// Linux conventions: Control for the primary modifier, Alt for Option.
Accelerator linux_accelerator(const Shortcut& shortcut) {
    // The bits are gathered in an int, because or-ing C enumerators yields an int in C++, and cast
    // back at the end. Primary with shift gives Control|Shift; a bare F5 keeps 0.
    int modifiers = shortcut.primary ? GDK_CONTROL_MASK : 0;
    if (shortcut.shift) modifiers |= GDK_SHIFT_MASK;
    if (shortcut.option) modifiers |= GDK_MOD1_MASK;
    // A named key wins over the character. The cast keeps a byte above 127 positive: 0xE9 arrives
    // as 233, where a signed char would widen to 0xFFFFFFE9.
    const guint key = shortcut.named != NamedKey::none
                          ? named_keyval(shortcut.named)
                          : gdk_unicode_to_keyval(static_cast<unsigned char>(shortcut.key));
    return Accelerator{key, GdkModifierType(modifiers)};
}

// Every key that does the item's work: the one its label shows first.
std::vector<Accelerator> linux_accelerators(const MenuItem& item) {
    // Empty for an item with neither a shortcut nor alternatives, and create() then binds nothing
    // for it.
    std::vector<Accelerator> accelerators;
    if (item.shortcut) accelerators.push_back(linux_accelerator(*item.shortcut));
    for (const Shortcut& alternative : item.alternatives)
        accelerators.push_back(linux_accelerator(alternative));
    return accelerators;
}

// The web view that editing commands go to: the focused one, else the window's only one.
WebKitWebView* find_web_view(GtkWidget* widget) {
    // Searches depth first and stops at the first web view; null when the widget and its
    // descendants hold none.
    if (WEBKIT_IS_WEB_VIEW(widget)) return WEBKIT_WEB_VIEW(widget);
    if (!GTK_IS_CONTAINER(widget)) return nullptr;
    // g_autoptr frees only the list on return; the widgets in it still belong to the container.
    g_autoptr(GList) children = gtk_container_get_children(GTK_CONTAINER(widget));
    WebKitWebView* found = nullptr;
    for (GList* child = children; child != nullptr && found == nullptr; child = child->next) {
        found = find_web_view(GTK_WIDGET(child->data));
    }
    return found;
}

// The focused view has to be tried first, since the search would return the first view of the
// window even if another had the focus. When the focus is on some other widget, the command still
// goes to that first view.
WebKitWebView* editing_target(GtkWindow* window) {
    GtkWidget* focus = gtk_window_get_focus(window);
    if (focus != nullptr && WEBKIT_IS_WEB_VIEW(focus)) return WEBKIT_WEB_VIEW(focus);
    return find_web_view(GTK_WIDGET(window));
}

// Null tells perform() that the action is no editing command.
const char* editing_command(StandardAction action) {
    switch (action) {
        case StandardAction::undo:
            return WEBKIT_EDITING_COMMAND_UNDO;
        case StandardAction::redo:
            return WEBKIT_EDITING_COMMAND_REDO;
        case StandardAction::cut:
            return WEBKIT_EDITING_COMMAND_CUT;
        case StandardAction::copy:
            return WEBKIT_EDITING_COMMAND_COPY;
        case StandardAction::paste:
            return WEBKIT_EDITING_COMMAND_PASTE;
        case StandardAction::select_all:
            return WEBKIT_EDITING_COMMAND_SELECT_ALL;
        default:
            return nullptr;
    }
}

// What a menu item's or an accelerator's handler needs; owned by its closure.
struct Activation {
    const AppMenu* menu;
    StandardAction action;
    GtkWindow* window;  // for menu items; an accelerator is told its window when it fires
};

// GLib calls this when the closure is finalized, so an Activation lives exactly as long as the
// menu item's or accelerator group's closure that holds it.
void free_activation(gpointer data, GClosure*) {
    delete static_cast<Activation*>(data);
}

void on_item_activate(GtkMenuItem*, gpointer data) {
    const auto& activation = *static_cast<const Activation*>(data);
    activation.menu->perform(activation.action, activation.window);
}

// One group serves all windows, so the target is the window whose key press set the group off; the
// window stored by create() is null. TRUE marks the key as handled even if perform() finds nothing
// to do.
gboolean on_accelerator(GtkAccelGroup*, GObject* acceleratable, guint, GdkModifierType, gpointer data) {
    if (!GTK_IS_WINDOW(acceleratable)) return FALSE;
    const auto& activation = *static_cast<const Activation*>(data);
    activation.menu->perform(activation.action, GTK_WINDOW(acceleratable));
    return TRUE;
}

}  // namespace

Result<std::unique_ptr<AppMenu>> AppMenu::create(MenuBar data, std::string product_name, std::string version,
                                                 std::function<void()> quit) {
    auto accelerators = GObjectPtr<GtkAccelGroup>::adopt(gtk_accel_group_new());
    if (!accelerators) return fail("the application menu could not be created: no accelerator group");
    // The constructor is private, which rules out std::make_unique. The object has to exist on the
    // heap before the loop, because the closures store its address and returning the unique_ptr
    // does not move it.
    std::unique_ptr<AppMenu> menu(new AppMenu(std::move(data), std::move(product_name), std::move(version),
                                              std::move(quit), std::move(accelerators)));
    std::set<Accelerator> bound;  // "Close Window" sits in two menus under one accelerator
    for (const Menu& each : menu->data_.menus) {
        for (const MenuItem& item : each.items) {
            // Must come before the uses of *item.action below: every item that is not a separator
            // is taken to have an action.
            if (item.is_separator()) continue;
            for (const Accelerator& accelerator : linux_accelerators(item)) {
                // The first item in menu order keeps a combination. A later item with the same one
                // is not bound again, though its menu entry still shows the key and works.
                if (!bound.insert(accelerator).second) continue;
                // One unusable key fails the whole creation instead of leaving an item whose key
                // does nothing.
                if (!gtk_accelerator_valid(accelerator.key, accelerator.modifiers)) {
                    return fail("the application menu could not be created: \"" + display_title(item.title) +
                                "\" has a shortcut GTK cannot use");
                }
                GClosure* closure =
                    g_cclosure_new(G_CALLBACK(on_accelerator),
                                   new Activation{menu.get(), *item.action, nullptr}, free_activation);
                // The new closure is floating; connecting it makes the group its owner, so there
                // is nothing to release here.
                gtk_accel_group_connect(menu->accelerators_.get(), accelerator.key, accelerator.modifiers,
                                        GTK_ACCEL_VISIBLE, closure);
                // Runs for each newly bound key of the item, alternatives included, so all of them
                // are kept from the page and not just the one on the label.
                if (page_cannot_take(*item.action))
                    menu->reserved_.add(accelerator.key, accelerator.modifiers);
            }
        }
    }
    return menu;
}

AppMenu::AppMenu(MenuBar data, std::string product_name, std::string version, std::function<void()> quit,
                 GObjectPtr<GtkAccelGroup> accelerators)
    : data_(std::move(data)),
      product_name_(std::move(product_name)),
      version_(std::move(version)),
      quit_(std::move(quit)),
      accelerators_(std::move(accelerators)) {}

void AppMenu::install(GtkWindow* window, GtkBox* menu_bar_box) const {
    // The window joins the shared group, so nothing is bound again however many windows there are.
    gtk_window_add_accel_group(window, accelerators_.get());
    offer_keys_to_focus_first(window, reserved_);
    // A window without a box still has the keys, but gets neither a menu bar nor page controls.
    if (menu_bar_box == nullptr) return;
    MenuBarWidgets widgets = build_menu_bar(window);
    gtk_box_pack_start(menu_bar_box, widgets.bar, FALSE, FALSE, 0);
    // GTK 3 widgets start hidden, so the bar and its items must be shown explicitly.
    gtk_widget_show_all(widgets.bar);
    // The search starts at the box, not the window; if the box holds no web view yet, the bar
    // stays without page controls. The view must therefore be in place before install().
    if (WebKitWebView* view = find_web_view(GTK_WIDGET(menu_bar_box))) {
        PageControls::attach(window, menu_bar_box, view, widgets);
    }
}

// Called once for each window with a bar, since a widget can have only one parent and the entries
// remember their window.
MenuBarWidgets AppMenu::build_menu_bar(GtkWindow* window) const {
    MenuBarWidgets widgets{gtk_menu_bar_new()};
    for (const Menu& each : data_.menus) {
        GtkWidget* title = gtk_menu_item_new_with_mnemonic(underscore_mnemonic_title(each.title).c_str());
        GtkWidget* submenu = gtk_menu_new();
        for (const MenuItem& item : each.items) {
            if (item.is_separator()) {
                gtk_menu_shell_append(GTK_MENU_SHELL(submenu), gtk_separator_menu_item_new());
                continue;
            }
            GtkWidget* entry = gtk_menu_item_new_with_mnemonic(underscore_mnemonic_title(item.title).c_str());
            // The accelerator itself lives in the shared group; the label only shows it.
            if (item.shortcut) {
                const Accelerator shown = linux_accelerator(*item.shortcut);
                // The child of a menu item made with a mnemonic is a GtkAccelLabel, which the cast
                // relies on.
                gtk_accel_label_set_accel(GTK_ACCEL_LABEL(gtk_bin_get_child(GTK_BIN(entry))), shown.key,
                                          shown.modifiers);
            }
            // Here the window is fixed in advance, because the entry sits in that window's bar.
            g_signal_connect_data(entry, "activate", G_CALLBACK(on_item_activate),
                                  new Activation{this, *item.action, window}, free_activation,
                                  GConnectFlags{});
            gtk_menu_shell_append(GTK_MENU_SHELL(submenu), entry);
            // Should several items carry the same action, the last one is kept.
            if (*item.action == StandardAction::back) widgets.back = entry;
            if (*item.action == StandardAction::forward) widgets.forward = entry;
        }
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(title), submenu);
        gtk_menu_shell_append(GTK_MENU_SHELL(widgets.bar), title);
    }
    return widgets;
}

// Cases that return are finished here; the others break out and go on to the page.
void AppMenu::perform(StandardAction action, GtkWindow* window) const {
    switch (action) {
        case StandardAction::about:
            gtk_show_about_dialog(window, "program-name", product_name_.c_str(), "version", version_.c_str(),
                                  nullptr);
            return;
        case StandardAction::quit:
            // Calling an empty std::function would throw.
            if (quit_) quit_();
            return;
        case StandardAction::close_window:
            // Acts like the window's close button, so a delete-event handler can still keep the
            // window open.
            gtk_window_close(window);
            return;
        case StandardAction::toggle_full_screen: {
            GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window));
            // Asks GDK for the current state rather than remembering the last toggle, so a change
            // made by the page or the window manager counts too. A window not yet realized has no
            // GdkWindow and is treated as not full screen.
            const bool full =
                native != nullptr && (gdk_window_get_state(native) & GDK_WINDOW_STATE_FULLSCREEN);
            full ? gtk_window_unfullscreen(window) : gtk_window_fullscreen(window);
            return;
        }
        case StandardAction::minimize:
            gtk_window_iconify(window);
            return;
        case StandardAction::zoom:
            // This is the window's zoom, a toggle of the maximized state, not the page's scale.
            gtk_window_is_maximized(window) ? gtk_window_unmaximize(window) : gtk_window_maximize(window);
            return;
        case StandardAction::services:
        case StandardAction::hide:
        case StandardAction::hide_others:
            return;  // macOS only: never shown here
        default:
            break;
    }
    // Page commands act on a window with a menu bar; the boot window has none of its own.
    if (PageControls* controls = PageControls::of(window)) {
        // False means the controls did not take the action, which then gets its chance as an
        // editing command.
        if (controls->perform(action)) return;
    }
    // An action without a command, or a window without a web view, ends here with no effect.
    if (const char* command = editing_command(action)) {
        if (WebKitWebView* view = editing_target(window))
            webkit_web_view_execute_editing_command(view, command);
    }
}

}  // namespace toolkit::gtk
