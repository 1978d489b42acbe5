#pragma once
// The partial files that a download of an earlier run left behind when its process was killed: the hidden
// ".<name>.part-XXXXXX" that PartialDownload makes and an engine's "<that>.wkdownload" beside it. Only
// regular files of the user's own, with exactly that form of name, are ever removed; and only when neither
// file of the pair has changed for stale_after, since another application of this toolkit may be saving
// into the same folder right now.

#include <chrono>
#include <string>
#include <string_view>

namespace toolkit::backend {

inline constexpr std::chrono::hours stale_after{1};

// Whether `name` is a partial file's name, or its engine companion's.
bool is_partial_name(std::string_view name) noexcept;

// Removes the stale partial files directly in `folder` (none below it); a folder that cannot be read is
// left alone. The number of files removed.
std::size_t sweep_stale_partials(const std::string& folder, std::chrono::system_clock::time_point now);

}  // namespace toolkit::backend
