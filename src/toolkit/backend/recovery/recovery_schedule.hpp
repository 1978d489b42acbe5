#pragma once
// When a window's page is loaded again after a failure: the delay before each retry of a failed load, when a
// change of the network brings a retry forward, and what follows when the page's web process ends. One per
// web view; main thread only.

#include <chrono>
#include <cstdint>
#include <optional>

namespace toolkit::backend {

class RecoverySchedule {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::chrono::milliseconds FIRST_RETRY{2000};
    static constexpr std::chrono::milliseconds LONGEST_RETRY{60000};
    // A network that keeps changing is waited out: a retry comes only once it has been this quiet.
    static constexpr std::chrono::milliseconds NETWORK_SETTLES{1000};
    // A second end of the web process this soon after the first is not followed by another reload.
    static constexpr std::chrono::seconds CRASH_WINDOW{60};

    // A load failed at `now` and shows the recovery page: the delay before it is tried again, 2 s after the
    // first failure, doubling after each one that follows, at most 60 s.
    std::chrono::milliseconds load_failed(Clock::time_point now);
    // A real page has loaded to its end: the next failure is the first again. A page that commits and then
    // fails (a body cut short) is a failure like any other.
    void page_loaded() noexcept { failures_ = 0; }

    // The network changed at `now` while a retry waits: when to retry early, or none. A retry comes once
    // the network has been quiet for NETWORK_SETTLES, never before half the failure's own delay, and at
    // most once per failure, so a network that flaps leaves the backoff as it is.
    std::optional<Clock::time_point> network_changed(Clock::time_point now) const noexcept;
    // The early retry that network_changed gave has been made.
    void early_retry_made() noexcept { early_retry_made_ = true; }

    enum class AfterCrash : std::uint8_t { reload, show_card };
    // The web process ended, not by the application's own doing: reload the page it had, unless the
    // previous end was less than CRASH_WINDOW ago, when the card is shown and nothing reloads by itself.
    AfterCrash web_process_ended(Clock::time_point now);

private:
    std::uint32_t failures_ = 0;
    std::optional<Clock::time_point> failed_at_;
    std::chrono::milliseconds delay_{0};  // of the latest failure
    bool early_retry_made_ = false;
    std::optional<Clock::time_point> last_crash_;
};

}  // namespace toolkit::backend
