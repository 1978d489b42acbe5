/*
 * Asking and spending are separate: the may_ methods change nothing, so a handoff stays available
 * until spend_handoff is called, and the next action renews it.
 */
#include "toolkit/backend/user_activity/user_activity.hpp"

#include <algorithm>

namespace toolkit::backend {

void UserActivity::note_action(Clock::time_point at) noexcept {
    acted_ = true;
    handed_off_ = false;
    last_action_ = at;
}

void UserActivity::note_key_press(std::uint32_t key, Clock::time_point at) {
    // A repeat returns before note_action, so holding a key neither refreshes the action's time
    // nor renews a spent handoff.
    if (std::find(held_keys_.begin(), held_keys_.end(), key) != held_keys_.end()) return;
    held_keys_.push_back(key);
    note_action(at);
}

void UserActivity::note_key_release(std::uint32_t key) noexcept {
    held_keys_.erase(std::remove(held_keys_.begin(), held_keys_.end(), key), held_keys_.end());
}

bool UserActivity::acted_recently(Clock::time_point now) const noexcept {
    return acted_ && now >= last_action_ && now - last_action_ <= action_lasts;
}

bool UserActivity::may_hand_off(Clock::time_point now) const noexcept {
    return !handed_off_ && acted_recently(now);
}

bool UserActivity::may_hand_off_gesture() const noexcept {
    return !handed_off_ && acted_;
}

}  // namespace toolkit::backend
