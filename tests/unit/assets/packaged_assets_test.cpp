/*
 * Tests the packaged frontend from two sides. The BuiltInAssets tests compare the set compiled
 * into the program with the frontend directory on disk, so that directory must be unchanged since
 * the build. The HandMadeAssets tests compress a short text themselves and build small sets around
 * it, which lets them pass in broken streams and wrong sizes. A lookup that fails for either
 * reason gives an empty optional, never partial content.
 */
#include "assets/packaged_assets.hpp"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file of the frontend directory by the key it is packaged under.
std::vector<std::pair<std::string, fs::path>> frontend_files() {
    const fs::path root = MARBLECK_FRONTEND_DIR;
    std::vector<std::pair<std::string, fs::path>> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            // A file styles/boot.css under the root gets the key "/styles/boot.css".
            // generic_string() keeps the separators as forward slashes on every platform.
            files.emplace_back("/" + entry.path().lexically_relative(root).generic_string(), entry.path());
        }
    }
    // Directory iteration has no fixed order, so sorting by key makes the list comparable. It also
    // means that keys() has to return its keys in this order.
    std::sort(files.begin(), files.end());
    return files;
}

TEST(BuiltInAssets, EveryFrontendFileIsPackagedUnderItsKey) {
    const auto files = frontend_files();
    std::vector<std::string> keys;
    for (auto key : assets::packaged_assets().keys()) keys.emplace_back(key);
    std::vector<std::string> expected;
    for (const auto& [key, path] : files) expected.push_back(key);
    // Comparing whole lists also catches packaged keys that have no file, and duplicates.
    EXPECT_EQ(keys, expected);

    for (const auto& [key, path] : files) {
        const auto document = assets::packaged_assets().get(key);
        ASSERT_TRUE(document.has_value()) << key;
        EXPECT_EQ(*document, read_file(path)) << key;
    }
}

TEST(BuiltInAssets, BootDocumentIsPackaged) {
    const fs::path boot_document = fs::path(MARBLECK_FRONTEND_DIR) / "index.html";
    if (!fs::exists(boot_document)) GTEST_SKIP() << "no " << boot_document << " yet";
    const auto document = assets::packaged_assets().get("/index.html");
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ(*document, read_file(boot_document));
}

TEST(BuiltInAssets, KeysMatchExactly) {
    // Near misses of a real key: no leading slash, other letter case, an extra slash at either
    // end, a cut-off extension. None may be normalised into a match, and "/" does not stand for
    // the index document.
    for (const char* key : {"index.html", "/INDEX.HTML", "/Index.html", "/", "", "/index.html/",
                            "//index.html", "/index.htm"}) {
        EXPECT_FALSE(assets::packaged_assets().get(key).has_value()) << '"' << key << '"';
    }
    // The explicit length 12 takes in the NUL after the 11 characters of the key. A lookup that
    // stopped at the NUL would wrongly find the document.
    EXPECT_FALSE(assets::packaged_assets().get(std::string_view("/index.html\0", 12)).has_value());
}

TEST(BuiltInAssets, EachGetReturnsAFreshBuffer) {
    const auto keys = assets::packaged_assets().keys();
    if (keys.empty()) GTEST_SKIP() << "the frontend directory is empty";
    const auto first = assets::packaged_assets().get(keys.front());
    const auto second = assets::packaged_assets().get(keys.front());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, *second);
    // Two empty vectors may both return a null data(), so addresses are compared only when there
    // is content.
    if (!first->empty()) {
        EXPECT_NE(first->data(), second->data());
    }
}

TEST(BuiltInAssets, NoContentSecurityHashes) {
    EXPECT_TRUE(assets::packaged_assets().csp_hashes("/index.html").empty());
    // A path that is not in the set still gets the shared hashes, so an empty result here shows
    // that the built-in shared list is empty.
    EXPECT_TRUE(assets::packaged_assets().csp_hashes("/missing").empty());
}

Bytes compress(std::string_view text) {
    // size goes in as the buffer's capacity and comes back as the number of bytes written, which
    // is why out is cut down to it afterwards.
    std::size_t size = BrotliEncoderMaxCompressedSize(text.size()) + 64;
    Bytes out(size);
    const bool ok =
        BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, text.size(),
                              reinterpret_cast<const std::uint8_t*>(text.data()), &size, out.data());
    EXPECT_TRUE(ok);
    out.resize(size);
    return out;
}

Bytes bytes_of(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// A set of hand-made documents, so the decoder can be given streams that the build never makes.
class HandMadeAssets : public testing::Test {
protected:
    static constexpr std::string_view text =
        "<!doctype html><title>hand made</title><p>The quick brown fox jumps over the lazy dog. "
        "The quick brown fox jumps over the lazy dog again, and again, and again.</p>";

    // googletest creates a new fixture object for each test, so every test starts with its own
    // intact stream.
    const Bytes stream = compress(text);
};

TEST_F(HandMadeAssets, DecodesAWholeStream) {
    const assets::StoredDocument documents[] = {{"/a.html", stream, text.size(), {}}};
    const assets::PackagedAssets set(documents, {});
    EXPECT_EQ(set.get("/a.html"), bytes_of(text));
}

TEST_F(HandMadeAssets, EmptyDocument) {
    // Compressing no text still yields a stream of at least one byte. That sets this valid
    // document apart from the "empty_stream" case below, which has no bytes at all.
    const Bytes empty_stream = compress("");
    const assets::StoredDocument documents[] = {{"/empty", empty_stream, 0, {}}};
    const assets::PackagedAssets set(documents, {});
    const auto document = set.get("/empty");
    ASSERT_TRUE(document.has_value());
    EXPECT_TRUE(document->empty());
}

// Each case spoils either the stream or the recorded size and leaves the other right, so a refusal
// can be traced to one cause. In the last two cases the stream is intact and the size is off by
// one in either direction: the decoded length has to match exactly, not merely fit.
TEST_F(HandMadeAssets, DamagedStreamsGiveNothing) {
    struct Damage {
        const char* name;
        Bytes stream;
        std::size_t size;
    };
    // The stream is complete before the two extra bytes, so a decoder that stops at the stream's
    // end has to notice the unused input as well.
    Bytes with_trailing_bytes = stream;
    with_trailing_bytes.insert(with_trailing_bytes.end(), {0x00, 0x01});
    Bytes garbage(stream.size(), 0xFF);
    const Damage cases[] = {
        {"empty_stream", {}, text.size()},
        {"first_byte_only", Bytes(stream.begin(), stream.begin() + 1), text.size()},
        {"half", Bytes(stream.begin(), stream.begin() + static_cast<long>(stream.size() / 2)), text.size()},
        {"last_byte_missing", Bytes(stream.begin(), stream.end() - 1), text.size()},
        {"trailing_bytes", with_trailing_bytes, text.size()},
        {"not_brotli", garbage, text.size()},
        {"longer_than_recorded", stream, text.size() - 1},
        {"shorter_than_recorded", stream, text.size() + 1},
    };
    for (const auto& damage : cases) {
        const assets::StoredDocument documents[] = {{"/a.html", damage.stream, damage.size, {}}};
        const assets::PackagedAssets set(documents, {});
        EXPECT_FALSE(set.get("/a.html").has_value()) << damage.name;
    }
}

// The first document has a hash of its own, the second has none, and the third path does not
// exist. The last two give the same result, so csp_hashes() cannot be used to tell whether a
// document is present.
TEST_F(HandMadeAssets, CspHashesAreTheSharedListThenTheDocumentsOwn) {
    static constexpr std::string_view shared[] = {"'sha256-shared1'", "'sha256-shared2'"};
    static constexpr std::string_view own[] = {"'sha256-own'"};
    const assets::StoredDocument documents[] = {{"/a.html", stream, text.size(), own},
                                                {"/b.html", stream, text.size(), {}}};
    const assets::PackagedAssets set(documents, shared);
    EXPECT_EQ(set.csp_hashes("/a.html"),
              (std::vector<std::string_view>{"'sha256-shared1'", "'sha256-shared2'", "'sha256-own'"}));
    EXPECT_EQ(set.csp_hashes("/b.html"),
              (std::vector<std::string_view>{"'sha256-shared1'", "'sha256-shared2'"}));
    EXPECT_EQ(set.csp_hashes("/missing"),
              (std::vector<std::string_view>{"'sha256-shared1'", "'sha256-shared2'"}));
}

}  // namespace
