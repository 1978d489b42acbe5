/*
 * Finds leftover partial files directly in one folder and deletes those that have gone quiet. The
 * sweep first reads the whole listing, grouping a partial file and its engine companion under
 * their shared name, and only then deletes, because a recent change to either file keeps both.
 */
#include "toolkit/backend/downloads/stale_partials.hpp"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <vector>

namespace toolkit::backend {
namespace {

constexpr std::string_view marker = ".part-";
constexpr std::string_view engine_suffix = ".wkdownload";
constexpr std::size_t random_letters = 6;

bool is_random_letter(char c) noexcept {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The partial file's own name: without the engine's suffix.
std::string_view partial_of(std::string_view name) noexcept {
    if (name.size() > engine_suffix.size() &&
        name.substr(name.size() - engine_suffix.size()) == engine_suffix)
        name.remove_suffix(engine_suffix.size());
    return name;
}

}  // namespace

bool is_partial_name(std::string_view name) noexcept {
    const std::string_view partial = partial_of(name);
    // "." + a name of at least one byte + ".part-" + six letters.
    if (partial.size() < 2 + marker.size() + random_letters || partial.front() != '.') return false;
    // The shortest name that gets here has 14 bytes, such as ".a.part-abc123", so the subtraction
    // cannot go below zero.
    const std::string_view tail = partial.substr(partial.size() - random_letters - marker.size());
    if (tail.substr(0, marker.size()) != marker) return false;
    for (const char c : tail.substr(marker.size()))
        if (!is_random_letter(c)) return false;
    return partial.find('/') == std::string_view::npos;
}

std::size_t sweep_stale_partials(const std::string& folder, std::chrono::system_clock::time_point now) {
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) return 0;
    struct Pair {
        std::vector<std::string> paths;
        bool recent = false;
    };
    std::map<std::string, Pair, std::less<>> pairs;
    const uid_t user = ::getuid();
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (!is_partial_name(name)) continue;
        const std::string path = folder + "/" + std::string(name);
        struct stat info {};
        // lstat does not follow symbolic links, so a link with a matching name fails the
        // regular-file test and stays.
        if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != user) continue;
        Pair& pair = pairs[std::string(partial_of(name))];
        pair.paths.push_back(path);
        const auto changed = std::chrono::system_clock::from_time_t(info.st_mtime);
        // With now at 12:00 and stale_after one hour, a change at 11:30 makes the pair recent; one
        // at exactly 11:00 does not.
        if (changed > now - stale_after) pair.recent = true;
    }
    ::closedir(listing);
    std::size_t removed = 0;
    for (const auto& [partial, pair] : pairs) {
        if (pair.recent) continue;
        // A file that is already gone or cannot be removed is not counted.
        for (const auto& path : pair.paths)
            if (::unlink(path.c_str()) == 0) ++removed;
    }
    return removed;
}

}  // namespace toolkit::backend
