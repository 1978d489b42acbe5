#pragma once
// When a window's page is loaded again after a failure: the delay before each retry of a failed load, and
// what follows when the page's web process ends. One per web view; main thread only.

#include <chrono>
#include <cstdint>
#include <optional>

namespace toolkit::backend {

class PageRecovery {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::chrono::milliseconds FIRST_RETRY{2000};
    static constexpr std::chrono::milliseconds LONGEST_RETRY{60000};
    // A second end of the web process this soon after the first is not followed by another reload.
    static constexpr std::chrono::seconds CRASH_WINDOW{60};

    // A load failed and shows the recovery page: the delay before it is tried again, 2 s after the first
    // failure, doubling after each one that follows, at most 60 s.
    std::chrono::milliseconds load_failed();
    // A real page has committed: the next failure is the first again.
    void page_committed() noexcept { failures_ = 0; }

    enum class AfterCrash : std::uint8_t { reload, show_card };
    // The web process ended, not by the application's own doing: reload the page it had, unless the
    // previous end was less than CRASH_WINDOW ago, when the card is shown and nothing reloads by itself.
    AfterCrash web_process_ended(Clock::time_point now);

private:
    std::uint32_t failures_ = 0;
    std::optional<Clock::time_point> last_crash_;
};

}  // namespace toolkit::backend
