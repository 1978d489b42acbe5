#include "toolkit/backend/navigation/packaged_address.hpp"

#include <gtest/gtest.h>

namespace toolkit {
namespace {

TEST(PackagedAddress, PackagedPathBecomesALocalhostUriWhosePathIsTheKey) {
    EXPECT_EQ(packaged_uri("index.html"), "app://localhost/index.html");
    EXPECT_EQ(packaged_key("/index.html"), "/index.html");
}

// All leading slashes are dropped before one is put back, so "//a/b.css" and "a/b.css" give the
// same address.
TEST(PackagedAddress, LeadingSlashesAreNotDoubled) {
    EXPECT_EQ(packaged_uri("/index.html"), "app://localhost/index.html");
    EXPECT_EQ(packaged_uri("//a/b.css"), "app://localhost/a/b.css");
    EXPECT_EQ(packaged_uri("a/b.css"), "app://localhost/a/b.css");
}

// An empty path gives "/", so a key starts with a slash even then.
TEST(PackagedAddress, KeysAreAlwaysAbsolute) {
    EXPECT_EQ(packaged_key(""), "/");
    EXPECT_EQ(packaged_key("index.html"), "/index.html");
    EXPECT_EQ(packaged_key("/a/b.css"), "/a/b.css");
}

struct MimeCase {
    const char* key;
    const char* type;
};

// Only what follows the last dot of the last segment counts, in either case: the dot in
// "/dir.html/file" belongs to a folder. An empty or unlisted extension, as in "/trailing." or
// ".gz", gives the general binary type.
TEST(PackagedAddress, ContentTypeFollowsTheLastSegmentsExtension) {
    const MimeCase cases[] = {
        {"/index.html", "text/html"},
        {"/INDEX.HTML", "text/html"},
        {"/old.htm", "text/html"},
        {"/style.css", "text/css"},
        {"/app.js", "text/javascript"},
        {"/data.json", "application/json"},
        {"/logo.svg", "image/svg+xml"},
        {"/font.woff2", "font/woff2"},
        {"/archive.tar.gz", "application/octet-stream"},
        {"/no-extension", "application/octet-stream"},
        {"/dir.html/file", "application/octet-stream"},
        {"/", "application/octet-stream"},
        {"/trailing.", "application/octet-stream"},
    };
    for (const MimeCase& c : cases) EXPECT_EQ(mime_type_for(c.key), c.type) << c.key;
}

}  // namespace
}  // namespace toolkit
