/*
 * Tests how partial files left behind by earlier downloads are recognised and swept. The name
 * check is run on names that PartialDownload really makes and on near misses, which ties the two
 * pieces of code together. The sweep is then run on a temporary folder whose files get artificial
 * ages, and both its count and what is left are compared.
 */
#include "toolkit/backend/downloads/stale_partials.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "toolkit/backend/downloads/partial_download.hpp"

namespace {

using namespace toolkit::backend;
namespace fs = std::filesystem;

class StalePartialsTest : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/stale-partials-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    // A file last written `age` ago.
    void put(const std::string& name, std::chrono::seconds age) const {
        std::ofstream(folder_ + "/" + name) << "bytes";
        // File times have a clock of their own, whose epoch may differ from that of system_clock,
        // so the age is subtracted from that clock's now.
        fs::last_write_time(folder_ + "/" + name, fs::file_time_type::clock::now() - age);
    }
    std::set<std::string> names() const {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder_))
            found.insert(entry.path().filename().string());
        return found;
    }

    std::string folder_;
};

// The sweep must know every name that a download of this toolkit makes, whatever the download's name.
TEST_F(StalePartialsTest, TheNamesThatDownloadsMakeAreKnown) {
    // The names include one without an extension, one that itself looks like a partial name, and
    // one with non-ASCII bytes and a space.
    for (const std::string name : {"report.pdf", "a", "x.part-abcdef", "\xc3\xbc .tar.gz"}) {
        auto partial = PartialDownload::create(folder_, name, 255);
        ASSERT_TRUE(partial.has_value()) << partial.error();
        const std::string file = fs::path((*partial)->path()).filename().string();
        EXPECT_TRUE(is_partial_name(file)) << file;
        EXPECT_TRUE(is_partial_name(file + ".wkdownload")) << file;
    }
}

// A partial name needs a leading dot, a name before ".part-", six characters after it with no
// capitals or hyphen among them, and at most one ".wkdownload" at the very end.
TEST_F(StalePartialsTest, LookAlikesAreNotPartialNames) {
    for (const std::string name :
         {".part-abcdef", "report.part-abcdef", ".report.part-ABCDEF", ".report.part-abcde",
          ".report.part-abcdefg", ".report.part-abc-ef", ".report.part-abcdef.bak",
          ".report.part-abcdef.wkdownload.wkdownload", ".report.part-abcdef.wkdownload~", ".wkdownload", ""})
        EXPECT_FALSE(is_partial_name(name)) << name;
}

TEST_F(StalePartialsTest, APairGoesOnlyWhenNeitherFileChangedWithinTheBound) {
    const auto now = std::chrono::system_clock::now();
    // One minute past the bound, so the short time the test itself takes cannot tip a file to the
    // other side.
    const auto old = std::chrono::duration_cast<std::chrono::seconds>(stale_after) + std::chrono::seconds(60);
    put(".old.part-aaaaaa", old);
    put(".old.part-aaaaaa.wkdownload", old);
    put(".running.part-bbbbbb", old);  // made long ago, still being written beside it
    put(".running.part-bbbbbb.wkdownload", std::chrono::seconds(5));
    put(".alone.part-cccccc.wkdownload", old);
    put("old.txt", old);
    fs::create_directory(folder_ + "/.folder.part-dddddd");
    fs::create_symlink(folder_ + "/old.txt", folder_ + "/.link.part-eeeeee");
    // The three are the two .old files and the companion without a partner. A fresh companion
    // saves its old partner, and a folder or a link stays even though its name fits.
    EXPECT_EQ(sweep_stale_partials(folder_, now), 3u);
    EXPECT_EQ(names(), (std::set<std::string>{".running.part-bbbbbb", ".running.part-bbbbbb.wkdownload",
                                              "old.txt", ".folder.part-dddddd", ".link.part-eeeeee"}));
}

TEST_F(StalePartialsTest, AFolderThatCannotBeReadIsLeftAlone) {
    EXPECT_EQ(sweep_stale_partials(folder_ + "/missing", std::chrono::system_clock::now()), 0u);
}

}  // namespace
