/*
 * Picks the download folder from the configured path or the home folder, creates it on request and
 * reports how long a file name in it may be. Choosing the folder is pure text work; only the other
 * two functions touch the file system.
 */
#include "toolkit/backend/downloads/download_folder.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace toolkit::backend {
namespace {

// POSIX's minimum for NAME_MAX is 14; every file system this runs on takes 255.
constexpr std::size_t usual_name_limit = 255;

std::string_view without_trailing_slashes(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    return path;
}

}  // namespace

std::optional<std::string> download_folder(std::optional<std::string_view> configured,
                                           std::string_view home) {
    // Trailing slashes are ignored in the comparison: "/home/u/" with home "/home/u" counts as the
    // home folder itself and gives "/home/u/Downloads". A path with a NUL is refused, as c_str()
    // would end it early.
    if (configured && configured->starts_with('/') && configured->find('\0') == std::string_view::npos &&
        without_trailing_slashes(*configured) != without_trailing_slashes(home)) {
        return std::string(without_trailing_slashes(*configured));
    }
    if (!home.starts_with('/') || home.find('\0') != std::string_view::npos) return std::nullopt;
    std::string folder(without_trailing_slashes(home));
    // A home of "/" gives "/Downloads", not "//Downloads".
    if (folder != "/") folder += '/';
    folder += "Downloads";
    return folder;
}

base::Expected<void, std::string> make_download_folder(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0755) == 0) return {};
    // Saved at once, because the stat below may overwrite errno before the message is built.
    const int made = errno;
    struct stat status {};
    // stat follows symbolic links, so an existing link to a directory is accepted too.
    if (made == EEXIST && ::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return {};
    return base::Unexpected<std::string>{"cannot make the download folder " + folder + ": " +
                                         std::strerror(made)};
}

std::size_t file_name_limit(const std::string& folder) noexcept {
    errno = 0;
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    // pathconf returns -1 both on failure and when there is no fixed limit; either way the usual
    // limit applies.
    return limit > 0 ? static_cast<std::size_t>(limit) : usual_name_limit;
}

}  // namespace toolkit::backend
