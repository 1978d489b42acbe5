#pragma once
// Owns one signal handler: keeps its instance alive, and disconnects the handler before letting it go.

#include <glib-object.h>

#include <utility>

namespace toolkit::gtk {

class SignalConnection {
public:
    SignalConnection() noexcept = default;
    SignalConnection(gpointer instance, const char* signal, GCallback handler, gpointer data) noexcept
        : instance_(G_OBJECT(g_object_ref(instance))),
          id_(g_signal_connect(instance, signal, handler, data)) {}

    SignalConnection(const SignalConnection&) = delete;
    SignalConnection& operator=(const SignalConnection&) = delete;
    SignalConnection(SignalConnection&& other) noexcept
        : instance_(std::exchange(other.instance_, nullptr)), id_(std::exchange(other.id_, 0)) {}
    SignalConnection& operator=(SignalConnection&& other) noexcept {
        if (this != &other) {
            disconnect();
            instance_ = std::exchange(other.instance_, nullptr);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    ~SignalConnection() { disconnect(); }

    bool connected() const noexcept { return instance_ != nullptr; }

    void disconnect() noexcept {
        if (instance_ == nullptr) return;
        // A destroyed widget has already dropped its handlers, this one included.
        if (id_ != 0 && g_signal_handler_is_connected(instance_, id_))
            g_signal_handler_disconnect(instance_, id_);
        id_ = 0;
        g_object_unref(std::exchange(instance_, nullptr));
    }

private:
    GObject* instance_ = nullptr;
    gulong id_ = 0;
};

}  // namespace toolkit::gtk
