/*
 * Counts the values square icons take, and how many leading ones fit a limit, using one per-icon
 * cost.
 */
#include "toolkit/gtk/windows/icon_property.hpp"

namespace toolkit::gtk {
namespace {

std::size_t values_of(std::uint32_t side) {
    return 2 + std::size_t{side} * side;
}

}  // namespace

std::size_t icon_property_values(std::span<const std::uint32_t> sides) {
    std::size_t total = 0;
    for (const std::uint32_t side : sides) total += values_of(side);
    return total;
}

std::size_t icons_within(std::span<const std::uint32_t> sides, std::size_t limit) {
    std::size_t total = 0;
    std::size_t count = 0;
    for (const std::uint32_t side : sides) {
        // total never exceeds limit, so the subtraction cannot wrap: for sides 16 and 32 and limit
        // 1000, 1026 > 742 stops at one icon.
        if (values_of(side) > limit - total) break;
        total += values_of(side);
        ++count;
    }
    return count;
}

}  // namespace toolkit::gtk
