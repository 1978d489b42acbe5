/*
 * Reports whether a time and code pair is new, remembering only the newest time and the codes seen
 * at it.
 */
#include "toolkit/gtk/user_activity/key_press_sightings.hpp"

#include <algorithm>

namespace toolkit::gtk {

bool KeyPressSightings::first_sight(std::uint32_t time, std::uint16_t code) {
    if (seen_any_) {
        // Compared as serial numbers: the 32-bit clock wraps after 49.7 days.
        const auto older_by = static_cast<std::int32_t>(newest_ - time);
        // Newest 5 less time 0xFFFFFFFE is 7, so a time from before the wrap is refused.
        if (older_by > 0) return false;
        if (older_by == 0) {
            if (std::find(codes_at_newest_.begin(), codes_at_newest_.end(), code) != codes_at_newest_.end())
                return false;
            codes_at_newest_.push_back(code);
            return true;
        }
    }
    seen_any_ = true;
    newest_ = time;
    codes_at_newest_.assign(1, code);
    return true;
}

}  // namespace toolkit::gtk
