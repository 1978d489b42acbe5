/*
 * Checks activation tokens character by character and picks the first usable one of two; a
 * rejected token counts the same as an absent one.
 */
#include "toolkit/backend/single_instance/activation_token.hpp"

#include <algorithm>

namespace toolkit::backend {

std::optional<std::string> checked_activation_token(std::string_view text) {
    if (text.empty() || text.size() > ACTIVATION_TOKEN_LIMIT) return std::nullopt;
    // Bytes above 127 fail whether char is signed or not: they are negative or greater than '~'.
    const bool printable = std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c <= '~'; });
    if (!printable) return std::nullopt;
    return std::string(text);
}

std::optional<std::string> launch_activation_token(std::string_view activation_token,
                                                   std::string_view startup_id) {
    if (auto token = checked_activation_token(activation_token)) return token;
    return checked_activation_token(startup_id);
}

}  // namespace toolkit::backend
