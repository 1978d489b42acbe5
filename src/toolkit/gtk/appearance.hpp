#pragma once
// The system's light or dark appearance, as GTK's settings tell it.

#include <functional>

#include "toolkit/gtk/signal_connection.hpp"
#include "toolkit/types.hpp"

namespace toolkit::gtk {

// Dark when GtkSettings prefers a dark theme or names a dark theme variant ("...-dark", "...:dark").
// Needs GTK to be initialised.
Appearance current_appearance();

// Calls `changed` on the main thread whenever a setting that current_appearance() reads may have changed;
// the caller compares values.
class AppearanceWatch {
public:
    explicit AppearanceWatch(std::function<void()> changed);
    AppearanceWatch(const AppearanceWatch&) = delete;
    AppearanceWatch& operator=(const AppearanceWatch&) = delete;

private:
    static void on_notify(GObject* settings, GParamSpec* property, gpointer self);

    std::function<void()> changed_;
    SignalConnection theme_name_;
    SignalConnection prefer_dark_;
};

}  // namespace toolkit::gtk
