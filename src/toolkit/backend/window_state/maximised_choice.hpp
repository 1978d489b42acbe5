#pragma once
// Whether a window's maximised state is the user's, and so one to keep for the next launch. A window
// manager may maximise a new window by itself when the size asked for does not fit the screen (GNOME does,
// and on Wayland a client cannot learn the work area to ask for less): kept, that would open the window
// maximised for good, also on a larger screen later. So a window that has not yet been seen at its normal
// size since it was shown is maximised by the manager, unless it was opened maximised because it was so
// when last saved. Seen means with the focus: GNOME on Wayland configures such a window once at its normal
// size and maximises it before it gives it the focus.

namespace toolkit::backend {

class MaximisedChoice {
public:
    // `restored_maximised`: the window is opened maximised because it was saved so.
    explicit MaximisedChoice(bool restored_maximised) noexcept : users_(restored_maximised) {}

    // The window's state changed: maximised or not.
    void state_changed(bool maximised) noexcept {
        maximised_ = maximised;
        users_ = maximised && (users_ || seen_normal_);
    }
    // The window, shown and with the focus, was neither maximised nor full screen.
    void seen_at_normal_size() noexcept { seen_normal_ = true; }

    // What to keep.
    bool remembered() const noexcept { return maximised_ && users_; }

private:
    bool users_;
    bool maximised_ = false;
    bool seen_normal_ = false;
};

}  // namespace toolkit::backend
