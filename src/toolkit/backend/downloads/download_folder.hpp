#pragma once
// Where downloads go: the platform's download folder setting when it names a folder of its own, else
// Downloads in the home folder.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/expected.hpp"

namespace toolkit::backend {

// `configured` when it is an absolute path other than `home` itself (a download folder set to the home
// folder means none), else `home`/Downloads; none when `home` is not absolute either.
std::optional<std::string> download_folder(std::optional<std::string_view> configured, std::string_view home);

// Makes `folder` when it is missing (not its parents); an error text when it cannot be made or is no folder.
base::Expected<void, std::string> make_download_folder(const std::string& folder);

// The longest file name, in bytes, that the file system holding `folder` takes.
std::size_t file_name_limit(const std::string& folder) noexcept;

}  // namespace toolkit::backend
