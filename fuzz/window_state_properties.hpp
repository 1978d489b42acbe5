#pragma once
// What must hold for every read of a window state file, whatever bytes it holds. Shared by the window state
// fuzzer and the unit test that replays the kept corpus.

#include <optional>
#include <string>
#include <string_view>

namespace fuzz {

// The first property that reading `bytes` as a window state breaks, as one line; none when every property
// holds: a state is read only from a file within the size limit, with every value in its range, and the
// state written back is read again as the same state.
std::optional<std::string> check_window_state_properties(std::string_view bytes);

}  // namespace fuzz
