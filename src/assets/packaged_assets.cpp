/*
 * Looks up stored documents by key and decompresses the match into a new buffer. Fetching a
 * document and collecting its hashes both go through the same linear search, while listing the
 * keys walks the span directly. No decoded result is kept, so the lookups change no shared state.
 */
#include "assets/packaged_assets.hpp"

#include <brotli/decode.h>

#include <memory>

#include "assets/built_in.hpp"

namespace assets {
namespace {

// Lets unique_ptr release the decoder on every return path of get().
struct DecoderDeleter {
    void operator()(BrotliDecoderState* state) const noexcept { BrotliDecoderDestroyInstance(state); }
};

}  // namespace

const StoredDocument* PackagedAssets::find(std::string_view key) const noexcept {
    // With duplicate keys the first entry wins. The returned pointer refers to the spanned array
    // itself, not to a copy.
    for (const auto& document : documents_) {
        if (document.key == key) return &document;
    }
    return nullptr;
}

std::optional<std::vector<std::uint8_t>> PackagedAssets::get(std::string_view key) const {
    const StoredDocument* document = find(key);
    if (document == nullptr) return std::nullopt;

    std::unique_ptr<BrotliDecoderState, DecoderDeleter> decoder(
        BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
    if (!decoder) return std::nullopt;

    // The decoded length is known, so the buffer is made once; a stream that wants to write
    // beyond it, stops short of it, or leaves input unread is damaged.
    std::vector<std::uint8_t> buffer(document->size);
    // The decoder advances both pointers and lowers both counts, so afterwards the counts show
    // what was left over.
    std::size_t available_in = document->stream.size();
    const std::uint8_t* next_in = document->stream.data();
    std::size_t available_out = buffer.size();
    std::uint8_t* next_out = buffer.data();
    const BrotliDecoderResult result = BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in,
                                                                     &available_out, &next_out, nullptr);
    // Success alone is not enough: with a size of 100 and a stream that decodes to 90 bytes, the
    // decoder succeeds but available_out is 10.
    if (result != BROTLI_DECODER_RESULT_SUCCESS || available_in != 0 || available_out != 0) {
        return std::nullopt;
    }
    return buffer;
}

std::vector<std::string_view> PackagedAssets::keys() const {
    std::vector<std::string_view> keys;
    keys.reserve(documents_.size());
    for (const auto& document : documents_) keys.push_back(document.key);
    return keys;
}

std::vector<std::string_view> PackagedAssets::csp_hashes(std::string_view key) const {
    // An unknown key is no failure here: the result then holds just the global hashes.
    std::vector<std::string_view> hashes(global_csp_hashes_.begin(), global_csp_hashes_.end());
    if (const StoredDocument* document = find(key)) {
        hashes.insert(hashes.end(), document->csp_hashes.begin(), document->csp_hashes.end());
    }
    return hashes;
}

const PackagedAssets& packaged_assets() noexcept {
    return built_in::documents;
}

}  // namespace assets
