#pragma once
// WebKitGTK hands the web view a key press that the page left unhandled a second time, once the page has
// answered, which can be after later presses and releases. Only the first sight of a press is the user's.

#include <cstdint>
#include <vector>

namespace toolkit::gtk {

class KeyPressSightings {
public:
    // Whether the press of `code` at the event time `time` (milliseconds, GDK's clock) is seen for the first
    // time: event times never go back, so a press older than the newest one seen, or one of a key already
    // seen at the newest time, is a second sight.
    bool first_sight(std::uint32_t time, std::uint16_t code);

private:
    bool seen_any_ = false;
    std::uint32_t newest_ = 0;
    std::vector<std::uint16_t> codes_at_newest_;  // keys pressed together share a time
};

}  // namespace toolkit::gtk
