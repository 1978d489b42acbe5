#include "toolkit/backend/navigation/drop_guard.hpp"

#include <algorithm>

namespace toolkit::backend {

void DropGuard::note_drop(const std::vector<std::string>& addresses) {
    dropped_.clear();
    for (const auto& address : addresses) {
        // The engine serialises what it loads; an address that does not parse is one it would not load.
        if (auto parsed = url::parse(address)) dropped_.emplace_back(parsed->href());
    }
}

bool DropGuard::take_drop_navigation(const url::Url& target) {
    const auto found = std::find(dropped_.begin(), dropped_.end(), target.href());
    if (found == dropped_.end()) return false;
    dropped_.clear();
    return true;
}

}  // namespace toolkit::backend
