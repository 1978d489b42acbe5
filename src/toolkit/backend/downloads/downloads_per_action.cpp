/*
 * Holds one action's downloads to the limit: a new last-action time restarts the count, and a
 * refused request leaves the count unchanged.
 */
#include "toolkit/backend/downloads/downloads_per_action.hpp"

namespace toolkit::backend {

bool DownloadsPerAction::take(const UserActivity& activity, UserActivity::Clock::time_point now) noexcept {
    if (!activity.acted_recently(now)) return false;
    if (activity.last_action() != counted_action_) {
        counted_action_ = activity.last_action();
        started_ = 0;
    }
    if (started_ >= limit) return false;
    ++started_;
    return true;
}

}  // namespace toolkit::backend
