#pragma once
// The packaged documents: Brotli streams compiled into the program, decoded on every lookup.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace assets {

struct StoredDocument {
    std::string_view key;                  // absolute path, e.g. "/index.html"
    std::span<const std::uint8_t> stream;  // Brotli stream (RFC 7932)
    std::size_t size = 0;                  // length of the decoded document
    std::span<const std::string_view> csp_hashes;
};

class PackagedAssets {
public:
    constexpr PackagedAssets(std::span<const StoredDocument> documents,
                             std::span<const std::string_view> global_csp_hashes) noexcept
        : documents_(documents), global_csp_hashes_(global_csp_hashes) {}

    // The decoded document in a fresh buffer, or nothing for a key that is not in the set
    // (compared byte for byte) or a stored stream that is damaged or ends early.
    std::optional<std::vector<std::uint8_t>> get(std::string_view key) const;

    // Every key, in stored order.
    std::vector<std::string_view> keys() const;

    // The hashes for all documents followed by those of the document at key.
    std::vector<std::string_view> csp_hashes(std::string_view key) const;

private:
    const StoredDocument* find(std::string_view key) const noexcept;

    std::span<const StoredDocument> documents_;
    std::span<const std::string_view> global_csp_hashes_;
};

// The set compiled in from the frontend directory.
const PackagedAssets& packaged_assets() noexcept;

}  // namespace assets
