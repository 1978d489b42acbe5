#pragma once
// The user's clicks and key presses in one window, as far as they let its page act outside the window.

#include <chrono>
#include <cstdint>
#include <vector>

namespace toolkit::backend {

class UserActivity {
public:
    using Clock = std::chrono::steady_clock;

    // How long after a click or key press the page still acts on it. The engine's own gesture lasts about a
    // second; a download's response may come later from a slow server.
    static constexpr Clock::duration action_lasts = std::chrono::seconds(5);

    // A press of a mouse button, or of a key whose auto-repeat the platform marks itself, reached the window.
    void note_action(Clock::time_point at) noexcept;
    // A press of `key` (the platform's code for the physical key) reached the window. A key held down
    // repeats its press without a release in between: only the first press is an action.
    void note_key_press(std::uint32_t key, Clock::time_point at);
    void note_key_release(std::uint32_t key) noexcept;
    // The window lost the keyboard: the releases of keys held now go elsewhere.
    void forget_held_keys() noexcept { held_keys_.clear(); }

    // Whether a click or key press came within action_lasts before now.
    bool acted_recently(Clock::time_point now) const noexcept;
    // When the latest click or key press came: it names that action.
    Clock::time_point last_action() const noexcept { return last_action_; }

    // Whether the latest click or key press may still hand off an address: once per action, and only while
    // it is recent. One action hands off one address.
    bool may_hand_off(Clock::time_point now) const noexcept;
    // As may_hand_off, for a request that the engine says a user gesture made. The gesture is the engine's
    // own and lasts for as long as its page handles the input, which on a busy machine can be longer than
    // action_lasts; only the rule of one address per action applies.
    bool may_hand_off_gesture() const noexcept;
    // The latest action's address has been handed off. A request that is refused spends nothing.
    void spend_handoff() noexcept { handed_off_ = true; }

private:
    bool acted_ = false;
    bool handed_off_ = false;
    Clock::time_point last_action_{};
    std::vector<std::uint32_t> held_keys_;  // a few at most: the keys down at once
};

}  // namespace toolkit::backend
