#pragma once
// How many downloads one click or key press may start: a few, so that one action on a hostile page cannot
// fill the download folder. Counted per action, beside the window's UserActivity.

#include <cstddef>

#include "toolkit/backend/user_activity/user_activity.hpp"

namespace toolkit::backend {

class DownloadsPerAction {
public:
    static constexpr std::size_t limit = 3;

    // True when a recent action (see UserActivity::acted_recently) has started fewer than `limit` downloads;
    // the download then counts against it.
    bool take(const UserActivity& activity, UserActivity::Clock::time_point now) noexcept;

private:
    UserActivity::Clock::time_point counted_action_{};
    std::size_t started_ = 0;
};

}  // namespace toolkit::backend
