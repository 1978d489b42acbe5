/*
 * Holds one action at a time: a newer one replaces it and renews the single handoff, which
 * whichever take method succeeds first uses up.
 */
#include "toolkit/backend/user_activity.hpp"

namespace toolkit::backend {

void UserActivity::note_action(Clock::time_point at) noexcept {
    acted_ = true;
    handed_off_ = false;
    last_action_ = at;
}

bool UserActivity::acted_recently(Clock::time_point now) const noexcept {
    // Exactly 5 seconds after still counts; a `now` earlier than the action does not.
    return acted_ && now >= last_action_ && now - last_action_ <= action_lasts;
}

bool UserActivity::take_handoff(Clock::time_point now) noexcept {
    if (handed_off_ || !acted_recently(now)) return false;
    handed_off_ = true;
    return true;
}

bool UserActivity::take_gesture_handoff() noexcept {
    if (handed_off_ || !acted_) return false;
    handed_off_ = true;
    return true;
}

}  // namespace toolkit::backend
