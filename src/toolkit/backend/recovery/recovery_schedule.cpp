/*
 * Computes retry times and the answer to a crash from the latest failure, which load_failed
 * records and network_changed reads.
 */
#include "toolkit/backend/recovery/recovery_schedule.hpp"

#include <algorithm>

namespace toolkit::backend {

std::chrono::milliseconds RecoverySchedule::load_failed(Clock::time_point now) {
    std::chrono::milliseconds delay = FIRST_RETRY;
    for (std::uint32_t doubled = 0; doubled < failures_ && delay < LONGEST_RETRY; ++doubled) delay *= 2;
    if (failures_ < UINT32_MAX) ++failures_;
    delay_ = std::min(delay, LONGEST_RETRY);
    failed_at_ = now;
    // Each new failure earns its own early retry.
    early_retry_made_ = false;
    return delay_;
}

std::optional<RecoverySchedule::Clock::time_point> RecoverySchedule::network_changed(
    Clock::time_point now) const noexcept {
    if (!failed_at_ || early_retry_made_) return std::nullopt;
    const Clock::time_point scheduled = *failed_at_ + delay_;
    // With an 8 s delay, a change 2 s after the failure gives max(3, 4) = 4 s; one at 7 s gives 8
    // s, no earlier than the scheduled retry, so none.
    const Clock::time_point early = std::max(now + NETWORK_SETTLES, *failed_at_ + delay_ / 2);
    if (early >= scheduled) return std::nullopt;
    return early;
}

RecoverySchedule::AfterCrash RecoverySchedule::web_process_ended(Clock::time_point now) {
    const bool again = last_crash_ && now - *last_crash_ < CRASH_WINDOW;
    last_crash_ = now;
    return again ? AfterCrash::show_card : AfterCrash::reload;
}

}  // namespace toolkit::backend
