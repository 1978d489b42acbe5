#pragma once
// What keeps a drop from navigating a window. When a page does not take a drop itself, WebKit loads the first
// dropped address in the window's top document (a dropped file shows that file in place of the page). The
// load is an ordinary navigation without a user gesture, told apart from a page's own only by its target, so
// the backend notes what was dropped and refuses the navigation to it. The page still gets its DOM drop
// events.

#include <string>
#include <vector>

#include "url/url.hpp"

namespace toolkit::backend {

class DropGuard {
public:
    // A drop carrying `addresses` (as the drag's source wrote them) reached the web view. Replaces what an
    // earlier drop left.
    void note_drop(const std::vector<std::string>& addresses);

    // Whether a navigation to `target` that no user gesture started is the engine's load of the dropped
    // address. True at most once per drop: the engine loads one address, and the page may go there itself
    // later.
    bool take_drop_navigation(const url::Url& target);

private:
    std::vector<std::string> dropped_;  // serialised, as the navigation's target will be
};

}  // namespace toolkit::backend
