/*
 * Builds accelerators and menu bars for GTK from the platform-free menu data and runs the actions
 * they trigger. Two helpers settle which items appear and which key each gets; AppMenu::create()
 * and build_menu_bar() both go through them, so the keys that work and the keys on the labels
 * agree. create() fills one accelerator group, which install() adds to each window it is given,
 * along with a menu bar if there is a box for it. A click or key press arrives in perform()
 * through a closure holding a plain pointer to the AppMenu, which therefore has to outlive those
 * windows.
 */
#include "toolkit/gtk/menu_bar.hpp"

#include <webkit2/webkit2.h>

#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "toolkit/gtk/key_dispatch.hpp"

namespace toolkit::gtk {
namespace {

struct Accelerator {
    guint key;
    GdkModifierType modifiers;
    // std::set needs this ordering to recognize a combination that create() has already bound.
    friend auto operator<=>(const Accelerator&, const Accelerator&) = default;
};

// Linux conventions: Control for the primary modifier, Alt for Option, and F11 for full screen (the
// macOS Control-Command-F has no counterpart here).
std::optional<Accelerator> linux_accelerator(const MenuItem& item) {
    // Tested before the shortcut, so F11 replaces whatever key the data gives, and a full-screen
    // item without a shortcut gets one as well.
    if (item.action == StandardAction::toggle_full_screen) return Accelerator{GDK_KEY_F11, GdkModifierType(0)};
    if (!item.shortcut) return std::nullopt;
    const Shortcut& shortcut = *item.shortcut;
    // Control is part of every shortcut from the data: 'z' with shift becomes Control+Shift+z.
    int modifiers = GDK_CONTROL_MASK;
    if (shortcut.shift) modifiers |= GDK_SHIFT_MASK;
    if (shortcut.option) modifiers |= GDK_MOD1_MASK;
    // Going through unsigned char keeps a byte above 127 from turning into a huge code point by
    // sign extension.
    return Accelerator{gdk_unicode_to_keyval(static_cast<unsigned char>(shortcut.key)), GdkModifierType(modifiers)};
}

// The items a Linux menu shows: no macOS-only items, and no separator at either end or next to another.
std::vector<const MenuItem*> shown_items(const Menu& menu) {
    // The pointers lead into menu.items, so the result must not outlive the menu.
    std::vector<const MenuItem*> shown;
    for (const MenuItem& item : menu.items) {
        // Dropped before the separator test, so that separators on both sides of a hidden item
        // meet and collapse: A, separator, hidden, separator, B becomes A, separator, B.
        if (item.platform_only) continue;
        if (item.is_separator() && (shown.empty() || shown.back()->is_separator())) continue;
        shown.push_back(&item);
    }
    // One pop is enough, since the loop never lets two separators stand together. A menu with
    // nothing but separators and hidden items ends up empty.
    if (!shown.empty() && shown.back()->is_separator()) shown.pop_back();
    return shown;
}

// The web view that editing commands go to: the focused one, else the window's only one.
WebKitWebView* find_web_view(GtkWidget* widget) {
    // The widget itself is tried first, then its children in order, each with its whole subtree.
    if (WEBKIT_IS_WEB_VIEW(widget)) return WEBKIT_WEB_VIEW(widget);
    if (!GTK_IS_CONTAINER(widget)) return nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    WebKitWebView* found = nullptr;
    for (GList* child = children; child != nullptr && found == nullptr; child = child->next) {
        found = find_web_view(GTK_WIDGET(child->data));
    }
    // Frees the list that GTK allocated, not the widgets, which the container owns.
    g_list_free(children);
    return found;
}

// Null only when the focus is not on a web view and the window holds none either.
WebKitWebView* editing_target(GtkWindow* window) {
    GtkWidget* focus = gtk_window_get_focus(window);
    if (focus != nullptr && WEBKIT_IS_WEB_VIEW(focus)) return WEBKIT_WEB_VIEW(focus);
    return find_web_view(GTK_WIDGET(window));
}

// Null stands for an action that the page's editor does not handle.
const char* editing_command(StandardAction action) {
    switch (action) {
        case StandardAction::undo: return WEBKIT_EDITING_COMMAND_UNDO;
        case StandardAction::redo: return WEBKIT_EDITING_COMMAND_REDO;
        case StandardAction::cut: return WEBKIT_EDITING_COMMAND_CUT;
        case StandardAction::copy: return WEBKIT_EDITING_COMMAND_COPY;
        case StandardAction::paste: return WEBKIT_EDITING_COMMAND_PASTE;
        case StandardAction::select_all: return WEBKIT_EDITING_COMMAND_SELECT_ALL;
        default: return nullptr;
    }
}

// What a menu item's or an accelerator's handler needs; owned by its closure.
struct Activation {
    const AppMenu* menu;
    StandardAction action;
    GtkWindow* window;  // for menu items; an accelerator is told its window when it fires
};

// Has the signature of a GClosureNotify; GLib runs it once, when the closure that owns the
// Activation is finalized.
void free_activation(gpointer data, GClosure*) { delete static_cast<Activation*>(data); }

void on_item_activate(GtkMenuItem*, gpointer data) {
    const auto& activation = *static_cast<const Activation*>(data);
    activation.menu->perform(activation.action, activation.window);
}

gboolean on_accelerator(GtkAccelGroup*, GObject* acceleratable, guint, GdkModifierType, gpointer data) {
    // FALSE leaves the key press unhandled, as there is no window to act on.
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
    // Created before the loop, because each closure stores menu.get(). That address stays good
    // when the unique_ptr is returned.
    std::unique_ptr<AppMenu> menu(new AppMenu(std::move(data), std::move(product_name), std::move(version),
                                              std::move(quit), std::move(accelerators)));
    std::set<Accelerator> bound;  // "Close Window" sits in two menus under one accelerator
    for (const Menu& each : menu->data_.menus) {
        for (const MenuItem* item : shown_items(each)) {
            // A separator yields no accelerator, so the next test skips it before its action could
            // be dereferenced.
            const auto accelerator = item->is_separator() ? std::nullopt : linux_accelerator(*item);
            // The order matters: insert() runs only when there is an accelerator. Its second
            // member is false for a repeated combination, which stays with the first item that had
            // it.
            if (!accelerator || !bound.insert(*accelerator).second) continue;
            // A single key that GTK refuses makes the whole call fail, and the error names the
            // item by its title.
            if (!gtk_accelerator_valid(accelerator->key, accelerator->modifiers)) {
                return fail("the application menu could not be created: \"" + display_title(item->title) +
                            "\" has a shortcut GTK cannot use");
            }
            GClosure* closure = g_cclosure_new(G_CALLBACK(on_accelerator),
                                               new Activation{menu.get(), *item->action, nullptr}, free_activation);
            // The group takes over the floating closure, and with it the Activation.
            gtk_accel_group_connect(menu->accelerators_.get(), accelerator->key, accelerator->modifiers,
                                    GTK_ACCEL_VISIBLE, closure);
            // These two keys go into the set that install() passes to offer_keys_to_focus_first();
            // any other accelerator is left out of it.
            if (*item->action == StandardAction::quit || *item->action == StandardAction::close_window) {
                menu->reserved_.add(accelerator->key, accelerator->modifiers);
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
    gtk_window_add_accel_group(window, accelerators_.get());
    offer_keys_to_focus_first(window, reserved_);
    // A null box means a window with working keys but no bar.
    if (menu_bar_box == nullptr) return;
    GtkWidget* bar = build_menu_bar(window);
    gtk_box_pack_start(menu_bar_box, bar, FALSE, FALSE, 0);
    // Needed because new GTK 3 widgets are hidden until shown.
    gtk_widget_show_all(bar);
}

// Makes new widgets on each call, as a widget cannot sit in two windows. The caller packs the
// returned bar into a box, which then owns it.
GtkWidget* AppMenu::build_menu_bar(GtkWindow* window) const {
    GtkWidget* bar = gtk_menu_bar_new();
    for (const Menu& each : data_.menus) {
        GtkWidget* title = gtk_menu_item_new_with_mnemonic(underscore_mnemonic_title(each.title).c_str());
        GtkWidget* submenu = gtk_menu_new();
        for (const MenuItem* item : shown_items(each)) {
            if (item->is_separator()) {
                gtk_menu_shell_append(GTK_MENU_SHELL(submenu), gtk_separator_menu_item_new());
                continue;
            }
            GtkWidget* entry = gtk_menu_item_new_with_mnemonic(underscore_mnemonic_title(item->title).c_str());
            // The accelerator itself lives in the shared group; the label only shows it.
            if (const auto accelerator = linux_accelerator(*item)) {
                // Items made with a mnemonic have a GtkAccelLabel as their child, so the cast
                // holds.
                gtk_accel_label_set_accel(GTK_ACCEL_LABEL(gtk_bin_get_child(GTK_BIN(entry))), accelerator->key,
                                          accelerator->modifiers);
            }
            // The entry knows its window from the start, unlike an accelerator, and its Activation
            // is deleted together with the signal's closure.
            g_signal_connect_data(entry, "activate", G_CALLBACK(on_item_activate),
                                  new Activation{this, *item->action, window}, free_activation, GConnectFlags{});
            gtk_menu_shell_append(GTK_MENU_SHELL(submenu), entry);
        }
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(title), submenu);
        gtk_menu_shell_append(GTK_MENU_SHELL(bar), title);
    }
    return bar;
}

// Window and application actions return from the switch; only those reaching the default case are
// tried as editing commands.
void AppMenu::perform(StandardAction action, GtkWindow* window) const {
    switch (action) {
        case StandardAction::about:
            gtk_show_about_dialog(window, "program-name", product_name_.c_str(), "version", version_.c_str(),
                                  nullptr);
            return;
        case StandardAction::quit:
            // An empty function would throw std::bad_function_call, so without one Quit does
            // nothing.
            if (quit_) quit_();
            return;
        case StandardAction::close_window:
            // Goes through the delete event, so a handler can still refuse to close.
            gtk_window_close(window);
            return;
        case StandardAction::toggle_full_screen: {
            GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window));
            // The state is read afresh from GDK, which also covers full screen entered by other
            // means. Before the window is realized there is no GdkWindow, and the toggle then asks
            // for full screen.
            const bool full = native != nullptr && (gdk_window_get_state(native) & GDK_WINDOW_STATE_FULLSCREEN);
            full ? gtk_window_unfullscreen(window) : gtk_window_fullscreen(window);
            return;
        }
        case StandardAction::minimize:
            gtk_window_iconify(window);
            return;
        case StandardAction::zoom:
            // Zoom toggles between maximized and normal size, judged by the window's state at that
            // moment.
            gtk_window_is_maximized(window) ? gtk_window_unmaximize(window) : gtk_window_maximize(window);
            return;
        case StandardAction::services:
        case StandardAction::hide:
        case StandardAction::hide_others:
            return;  // macOS only: never shown here
        default:
            break;
    }
    // Both lookups may give null, for an action that is no editing command or a window without a
    // web view; the action is then dropped silently.
    if (const char* command = editing_command(action)) {
        if (WebKitWebView* view = editing_target(window)) webkit_web_view_execute_editing_command(view, command);
    }
}

}  // namespace toolkit::gtk
