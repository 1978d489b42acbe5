#pragma once
// The file name a download is saved under. A page or server suggests the name; nothing of it may reach
// outside the download folder, hide the file or make it something other than what the user sees.

#include <cstddef>
#include <string>
#include <string_view>

namespace toolkit::backend {

// What a name that cleans down to nothing becomes.
inline constexpr std::string_view fallback_download_name = "download";

// The suggested name reduced to its last path component ('/' and '\\' both separate), without control
// characters (C0, DEL, C1, the line and paragraph separators, and the bidirectional controls that can make
// "exe.txt" look like "txt.exe") or bytes that are not UTF-8, without leading dots, and cut at a character
// boundary to `max_bytes` while keeping its extension. Never empty.
std::string download_file_name(std::string_view suggested, std::size_t max_bytes);

// "stem (number).ext" for a clean `name`, its stem cut so that the whole stays within `max_bytes`.
std::string numbered_file_name(std::string_view name, unsigned number, std::size_t max_bytes);

// `text` cut to at most `max_bytes` without splitting a UTF-8 sequence.
std::string_view cut_utf8(std::string_view text, std::size_t max_bytes) noexcept;

}  // namespace toolkit::backend
