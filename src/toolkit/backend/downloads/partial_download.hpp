#pragma once
// The file a download's bytes go into until it is complete, and the move to its final name. The shell
// never replaces or removes a file it did not make: the partial file is created exclusively under a hidden
// name that no cleaned name can take, and the finished file is linked to a free name, never renamed over one.
// Main thread only.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "base/expected.hpp"

namespace toolkit::backend {

class PartialDownload {
public:
    // A new, empty, hidden file ".<name>.part-XXXXXX" in `folder`, made with O_CREAT|O_EXCL|O_NOFOLLOW, for a
    // download to be saved as `name` (a clean name, see download_name.hpp) within `max_bytes` per name.
    static base::Expected<std::unique_ptr<PartialDownload>, std::string> create(std::string folder,
                                                                                std::string name,
                                                                                std::size_t max_bytes);
    PartialDownload(const PartialDownload&) = delete;
    PartialDownload& operator=(const PartialDownload&) = delete;
    // An unfinished download takes its files with it.
    ~PartialDownload();

    const std::string& path() const noexcept { return partial_; }
    // For an engine that creates the file itself and refuses a destination that exists: removes the empty
    // placeholder. Its hidden, random name stays this download's, and the engine's own exclusive create fails
    // rather than replace a file that took it meanwhile.
    void remove_placeholder() noexcept;
    // Another file of this download that goes when it does not finish: an engine's own file beside the
    // partial one.
    void add_companion(std::string path);

    // Gives the partial file the first free name of `name`, "stem (1).ext", "stem (2).ext" ...: link(2), then
    // unlink(2) of the partial name, so a file that took a name meanwhile stays as it is. Where the file
    // system has no hard links, the bytes are copied into a file created exclusively. The final path.
    base::Expected<std::string, std::string> finish();
    // Removes the partial file and its companions, and nothing else; for a failed or cancelled download.
    void discard() noexcept;

private:
    PartialDownload(std::string folder, std::string name, std::size_t max_bytes, std::string partial);

    std::string folder_;
    std::string name_;
    std::size_t max_bytes_;
    std::string partial_;
    std::vector<std::string> companions_;
    bool settled_ = false;
};

// Removes the files of every download still in progress, for an application that ends without closing
// its windows.
void remove_unfinished_downloads() noexcept;

}  // namespace toolkit::backend
