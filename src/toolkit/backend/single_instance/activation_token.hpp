#pragma once
// The token a launcher hands a new process so that the window it brings up may take the focus
// (XDG_ACTIVATION_TOKEN on Wayland, DESKTOP_STARTUP_ID on X11). A later launch passes its own on to the
// first instance, over a channel any local process can call: the first takes it as untrusted text.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace toolkit::backend {

// Launchers make tokens of a few dozen characters (a UUID, or a name, process, host and time).
inline constexpr std::size_t ACTIVATION_TOKEN_LIMIT = 256;

// The token when it is one that can be passed on: 1 to ACTIVATION_TOKEN_LIMIT characters, each printable
// ASCII other than the space ('!' to '~'). None for anything else, which the window then presents without.
std::optional<std::string> checked_activation_token(std::string_view text);

// Of a launch's two tokens, the one to present with: the Wayland one when it can be used, else the X11 one.
std::optional<std::string> launch_activation_token(std::string_view activation_token,
                                                   std::string_view startup_id);

}  // namespace toolkit::backend
