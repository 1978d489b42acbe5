#pragma once
// The user's clicks and key presses in one window, as far as they let its page act outside the window.

#include <chrono>

namespace toolkit::backend {

class UserActivity {
public:
    using Clock = std::chrono::steady_clock;

    // How long after a click or key press the page still acts on it. The engine's own gesture lasts about a
    // second; a download's response may come later from a slow server.
    static constexpr Clock::duration action_lasts = std::chrono::seconds(5);

    // A press of a mouse button or a key reached the window.
    void note_action(Clock::time_point at) noexcept;

    // Whether a click or key press came within action_lasts before now.
    bool acted_recently(Clock::time_point now) const noexcept;
    // When the latest click or key press came: it names that action.
    Clock::time_point last_action() const noexcept { return last_action_; }

    // True once per click or key press, and only while it is recent: one action hands off one address.
    bool take_handoff(Clock::time_point now) noexcept;
    // As take_handoff, for a request that the engine says a user gesture made. The gesture is the engine's
    // own and lasts for as long as its page handles the input, which on a busy machine can be longer than
    // action_lasts; only the rule of one address per action applies.
    bool take_gesture_handoff() noexcept;

private:
    bool acted_ = false;
    bool handed_off_ = false;
    Clock::time_point last_action_{};
};

}  // namespace toolkit::backend
