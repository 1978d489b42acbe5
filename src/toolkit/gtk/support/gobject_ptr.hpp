#pragma once
// Owns one reference to a GObject.

#include <glib-object.h>

#include <utility>

namespace toolkit::gtk {

template <class T>
class GObjectPtr {
public:
    GObjectPtr() noexcept = default;

    // Takes over the caller's reference; a floating reference (a new widget) is sunk into ours.
    static GObjectPtr adopt(T* object) noexcept {
        if (object != nullptr && g_object_is_floating(object)) g_object_ref_sink(object);
        return GObjectPtr(object);
    }
    // Adds a reference of our own, for objects owned elsewhere (a toplevel window is owned by GTK).
    static GObjectPtr retain(T* object) noexcept {
        if (object != nullptr) g_object_ref(object);
        return GObjectPtr(object);
    }

    GObjectPtr(const GObjectPtr&) = delete;
    GObjectPtr& operator=(const GObjectPtr&) = delete;
    GObjectPtr(GObjectPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    GObjectPtr& operator=(GObjectPtr&& other) noexcept {
        if (this != &other) {
            reset();
            object_ = std::exchange(other.object_, nullptr);
        }
        return *this;
    }
    ~GObjectPtr() { reset(); }

    T* get() const noexcept { return object_; }
    explicit operator bool() const noexcept { return object_ != nullptr; }

    void reset() noexcept {
        if (object_ != nullptr) g_object_unref(std::exchange(object_, nullptr));
    }

private:
    explicit GObjectPtr(T* object) noexcept : object_(object) {}
    T* object_ = nullptr;
};

}  // namespace toolkit::gtk
