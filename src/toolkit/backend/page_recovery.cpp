/*
 * Works out the retry delay from a count of failures in a row, and the answer to a crash from the
 * time of the previous one.
 */
#include "toolkit/backend/page_recovery.hpp"

namespace toolkit::backend {

std::chrono::milliseconds PageRecovery::load_failed() {
    std::chrono::milliseconds delay = FIRST_RETRY;
    // With five earlier failures the delay doubles from 2 s to 64 s, and the return cuts it to 60
    // s.
    for (std::uint32_t doubled = 0; doubled < failures_ && delay < LONGEST_RETRY; ++doubled) delay *= 2;
    if (failures_ < UINT32_MAX) ++failures_;
    return delay < LONGEST_RETRY ? delay : LONGEST_RETRY;
}

PageRecovery::AfterCrash PageRecovery::web_process_ended(Clock::time_point now) {
    const bool again = last_crash_ && now - *last_crash_ < CRASH_WINDOW;
    last_crash_ = now;
    return again ? AfterCrash::show_card : AfterCrash::reload;
}

}  // namespace toolkit::backend
