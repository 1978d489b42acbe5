#pragma once
// What every backend keeps the same way about its windows: the open ones by label (hidden ones too), what
// follows when one ends (the last one ends the run), and each window's listeners. Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "toolkit/types.hpp"
#include "toolkit/window.hpp"

namespace toolkit::backend {

// What a backend does once one of its windows has ended.
enum class AfterClose : std::uint8_t {
    keep_running,    // windows are left and no quit is under way
    close_the_rest,  // a quit is under way and windows are left: they are closed in turn
    end_run,         // no window is left: the run ends, with status 0, whether or not a quit asked for it
};

AfterClose after_close(std::size_t windows_left, bool quitting) noexcept;

// One window's listeners, called in the order they were added.
class WindowListeners {
public:
    void add(WindowListener listener);
    // A listener may add another (it hears the next event, not this one) or end the window while the list
    // is walked.
    void deliver(const WindowEvent& event) const;
    // Lets go of the listeners, and with them of the handles they hold (to the window or the application).
    void clear() noexcept { listeners_.clear(); }
    std::size_t size() const noexcept { return listeners_.size(); }

private:
    std::vector<std::shared_ptr<const WindowListener>> listeners_;
};

// NativeWindow, a backend's WindowBackend, may be incomplete where the registry is declared.
template <class NativeWindow>
class WindowRegistry {
public:
    struct Removed {
        std::shared_ptr<NativeWindow> window;  // null when no window had the label
        AfterClose next = AfterClose::keep_running;
    };

    // Before the window loads or shows, so that anything those report finds it by its label.
    void add(std::string label, std::shared_ptr<NativeWindow> window) {
        static_assert(std::is_base_of_v<WindowBackend, NativeWindow>);
        windows_.insert_or_assign(std::move(label), std::move(window));
    }

    std::shared_ptr<NativeWindow> get(std::string_view label) const {
        const auto found = windows_.find(label);
        return found == windows_.end() ? nullptr : found->second;
    }

    std::optional<Window> find(std::string_view label) const {
        if (auto window = get(label)) return Window(std::move(window));
        return std::nullopt;
    }

    // The window with the label has ended: the registry lets go of it (handing it back, for a backend that
    // must keep it a little longer) and says what follows.
    Removed remove(std::string_view label, bool quitting) {
        Removed removed;
        if (const auto found = windows_.find(label); found != windows_.end()) {
            removed.window = std::move(found->second);
            windows_.erase(found);
        }
        removed.next = after_close(windows_.size(), quitting);
        return removed;
    }

    // Whether the window with the label is the only one open: its close request is then the last one's.
    bool is_last(std::string_view label) const { return windows_.size() == 1 && windows_.contains(label); }

    // A copy, in label order: what is done with each window may open or end windows.
    std::vector<std::shared_ptr<NativeWindow>> windows() const {
        std::vector<std::shared_ptr<NativeWindow>> open;
        open.reserve(windows_.size());
        for (const auto& [label, window] : windows_) open.push_back(window);
        return open;
    }

    bool empty() const noexcept { return windows_.empty(); }
    std::size_t size() const noexcept { return windows_.size(); }

private:
    std::map<std::string, std::shared_ptr<NativeWindow>, std::less<>> windows_;
};

}  // namespace toolkit::backend
