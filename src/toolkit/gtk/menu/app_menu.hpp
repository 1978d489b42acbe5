#pragma once
// The application menu on GTK, built from the platform-free menu data: one set of accelerators that every
// window gets, and a GtkMenuBar at the top of each decorated window, whose page gets the page controls
// (find bar, history, zoom, print).

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <string>

#include "toolkit/backend/menu/menu.hpp"
#include "toolkit/error.hpp"
#include "toolkit/gtk/page/key_dispatch.hpp"
#include "toolkit/gtk/page/page_controls.hpp"
#include "toolkit/gtk/support/gobject_ptr.hpp"

namespace toolkit::gtk {

class AppMenu {
public:
    // Builds the accelerators once, before any window exists. `quit` ends the application.
    static Result<std::unique_ptr<AppMenu>> create(MenuBar data, std::string product_name,
                                                   std::string version, std::function<void()> quit);

    // Gives `window` the application's accelerators and, when `menu_bar_box` is given, a menu bar packed at
    // its start and the page controls for the web view in that box. A key press reaches the accelerators only
    // when the focused web view's page leaves it unhandled, except Quit's, Close Window's, Back's and
    // Forward's, which the page never gets. Editing commands act on the window's focused web view.
    void install(GtkWindow* window, GtkBox* menu_bar_box) const;

    // Carries out a standard action on `window`, as its menu item or accelerator does.
    void perform(StandardAction action, GtkWindow* window) const;

    AppMenu(const AppMenu&) = delete;
    AppMenu& operator=(const AppMenu&) = delete;

private:
    AppMenu(MenuBar data, std::string product_name, std::string version, std::function<void()> quit,
            GObjectPtr<GtkAccelGroup> accelerators);
    MenuBarWidgets build_menu_bar(GtkWindow* window) const;

    const MenuBar data_;
    const std::string product_name_;
    const std::string version_;
    const std::function<void()> quit_;
    GObjectPtr<GtkAccelGroup> accelerators_;
    ReservedKeys reserved_;
};

}  // namespace toolkit::gtk
