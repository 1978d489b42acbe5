/*
 * Runs PartialDownload against a real temporary folder. The tests create a partial file, write
 * bytes into it as an engine would, and then let finish, discard or the loss of the owner decide
 * what remains. Most of them compare the whole folder listing, so a stray leftover or a changed
 * neighbour fails the test as surely as a missing download.
 */
#include "toolkit/backend/downloads/partial_download.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

using toolkit::backend::PartialDownload;

// Longest file name, in bytes, that the tests pass to create.
constexpr std::size_t limit = 255;

class PartialDownloadTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X characters in place, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/partial-download-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    void put(const std::string& name, const std::string& bytes) const {
        // The temporary stream is closed at the end of the statement, so the bytes are on disk
        // before the caller goes on.
        std::ofstream(folder_ + "/" + name, std::ios::binary) << bytes;
    }
    // Every entry of the folder, with what a file holds ("->target" for a link).
    std::map<std::string, std::string> listing() const {
        std::map<std::string, std::string> entries;
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
            const std::string name = entry.path().filename().string();
            // Links are told apart first, because opening one would follow it: a dangling link
            // would then look like an empty file.
            if (entry.is_symlink()) {
                entries[name] = "->" + std::filesystem::read_symlink(entry.path()).string();
            } else {
                std::ostringstream bytes;
                // Copying from an empty file sets the fail bit of the string stream, but str()
                // still gives the empty string that the listings expect.
                bytes << std::ifstream(entry.path(), std::ios::binary).rdbuf();
                entries[name] = bytes.str();
            }
        }
        return entries;
    }
    // A failed create is reported here and comes back as nullptr, so callers assert on the pointer
    // before they use it.
    std::unique_ptr<PartialDownload> start(const std::string& name) const {
        auto partial = PartialDownload::create(folder_, name, limit);
        EXPECT_TRUE(partial.has_value()) << (partial ? "" : partial.error());
        return partial ? std::move(partial).value() : nullptr;
    }
    // What the engine does: the bytes go into the partial file.
    static void write(const PartialDownload& partial, const std::string& bytes) {
        // Opening without append replaces what the file held, and makes the file anew when
        // remove_placeholder has taken it away.
        std::ofstream(partial.path(), std::ios::binary) << bytes;
    }

    std::string folder_;
};

TEST_F(PartialDownloadTest, TheBytesWaitInAHiddenFileOfTheirOwn) {
    auto partial = start("report.pdf");
    ASSERT_TRUE(partial);
    const std::string name = std::filesystem::path(partial->path()).filename().string();
    EXPECT_EQ(std::filesystem::path(partial->path()).parent_path().string(), folder_);
    // rfind from position 0 can match only at the very start, which makes this a prefix check.
    EXPECT_EQ(name.rfind(".report.pdf.part-", 0), 0u) << name;
    // The empty partial file exists as soon as create returns, while report.pdf itself is not yet
    // taken.
    EXPECT_EQ(listing(), (std::map<std::string, std::string>{{name, ""}}));
}

TEST_F(PartialDownloadTest, TwoDownloadsOfOneNameGetTwoPartialFiles) {
    auto first = start("a.txt");
    auto second = start("a.txt");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->path(), second->path());
}

TEST_F(PartialDownloadTest, APartialNameOfALongNameStaysWithinTheLimitWithRoomForTheEngine) {
    // 251 letters and ".txt" make 255 bytes, already the whole limit, so the hidden prefix and the
    // suffix fit only if the name is cut. The partial name may have at most 239 bytes, which
    // leaves 16 for an ending such as the 11 bytes of ".wkdownload".
    auto partial = start(std::string(251, 'a') + ".txt");
    ASSERT_TRUE(partial);
    EXPECT_LE(std::filesystem::path(partial->path()).filename().string().size() + 16, limit);
}

struct FinishCase {
    const char* name;
    // Files put in place before the download starts, by name and bytes; the same map is the base
    // of the expected listing.
    std::map<std::string, std::string> before;
    std::string saved_as;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const FinishCase& c, std::ostream* os) {
    *os << c.name;
}

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second testing::Test base.
class Finish : public PartialDownloadTest, public testing::WithParamInterface<FinishCase> {};

// Names that already exist, whatever they are, stay as they were; the download takes the next free one.
TEST_P(Finish, TakesTheFirstFreeNameAndLeavesEveryOtherFileAlone) {
    for (const auto& [name, bytes] : GetParam().before) put(name, bytes);
    auto partial = start("report.pdf");
    ASSERT_TRUE(partial);
    write(*partial, "new bytes");
    const auto saved = partial->finish();
    ASSERT_TRUE(saved.has_value()) << saved.error();
    EXPECT_EQ(*saved, folder_ + "/" + GetParam().saved_as);
    // Starting from the files of before proves two things at once: they kept their bytes, and the
    // partial file is gone from the folder.
    auto expected = GetParam().before;
    expected[GetParam().saved_as] = "new bytes";
    EXPECT_EQ(listing(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    ExistingNames, Finish,
    testing::Values(
        FinishCase{"free", {}, "report.pdf"}, FinishCase{"taken", {{"report.pdf", "mine"}}, "report (1).pdf"},
        FinishCase{
            "taken_twice", {{"report.pdf", "mine"}, {"report (1).pdf", "also mine"}}, "report (2).pdf"},
        FinishCase{"gap_is_used", {{"report.pdf", "mine"}, {"report (2).pdf", "mine too"}}, "report (1).pdf"},
        FinishCase{"other_names_do_not_matter", {{"report.txt", "x"}, {"report", "y"}}, "report.pdf"},
        FinishCase{"empty_file_counts", {{"report.pdf", ""}}, "report (1).pdf"}));

// A check that follows links would see no file here and call the name free. The link itself has to
// count as taken, and its target "elsewhere" must not come into being.
TEST_F(PartialDownloadTest, ADanglingLinkAtTheNameIsLeftAndNotFollowed) {
    std::filesystem::create_symlink(folder_ + "/elsewhere", folder_ + "/report.pdf");
    auto partial = start("report.pdf");
    ASSERT_TRUE(partial);
    write(*partial, "new bytes");
    ASSERT_TRUE(partial->finish().has_value());
    EXPECT_EQ(listing(), (std::map<std::string, std::string>{{"report.pdf", "->" + folder_ + "/elsewhere"},
                                                             {"report (1).pdf", "new bytes"}}));
}

TEST_F(PartialDownloadTest, AFolderAtTheNameIsLeftAlone) {
    std::filesystem::create_directory(folder_ + "/report.pdf");
    auto partial = start("report.pdf");
    ASSERT_TRUE(partial);
    ASSERT_TRUE(partial->finish().has_value());
    EXPECT_TRUE(std::filesystem::is_directory(folder_ + "/report.pdf"));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder_ + "/report (1).pdf"));
}

// The name was free when the download began; a file that took it meanwhile is not replaced.
TEST_F(PartialDownloadTest, AFileThatAppearsAtTheNameWhileTheDownloadRunsSurvives) {
    auto partial = start("report.pdf");
    ASSERT_TRUE(partial);
    write(*partial, "new bytes");
    put("report.pdf", "arrived meanwhile");
    ASSERT_TRUE(partial->finish().has_value());
    EXPECT_EQ(listing(), (std::map<std::string, std::string>{{"report.pdf", "arrived meanwhile"},
                                                             {"report (1).pdf", "new bytes"}}));
}

TEST_F(PartialDownloadTest, DiscardRemovesThePartialFileAndItsCompanionsOnly) {
    put("report.pdf", "mine");
    auto partial = start("report.pdf");
    ASSERT_TRUE(partial);
    write(*partial, "half");
    // put wants a bare name and adds the folder itself, whereas add_companion takes the full path.
    put(std::filesystem::path(partial->path()).filename().string() + ".engine", "engine's");
    partial->add_companion(partial->path() + ".engine");
    partial->discard();
    EXPECT_EQ(listing(), (std::map<std::string, std::string>{{"report.pdf", "mine"}}));
    EXPECT_FALSE(partial->finish().has_value()) << "a discarded download cannot be saved";
}

// An engine that makes the destination itself gets the name free, and the download is saved as before.
TEST_F(PartialDownloadTest, AnEngineThatCreatesItsOwnFileWritesUnderTheReservedName) {
    put("report.pdf", "mine");
    auto partial = start("report.pdf");
    ASSERT_TRUE(partial);
    // Only the file goes; path() stays the same, and the write below creates the file there again.
    partial->remove_placeholder();
    EXPECT_FALSE(std::filesystem::exists(partial->path()));
    write(*partial, "engine's bytes");
    ASSERT_TRUE(partial->finish().has_value());
    EXPECT_EQ(listing(), (std::map<std::string, std::string>{{"report.pdf", "mine"},
                                                             {"report (1).pdf", "engine's bytes"}}));
}

TEST_F(PartialDownloadTest, AnUnfinishedDownloadGoesWithItsOwner) {
    put("keep.txt", "mine");
    // reset destroys the object at once, without finish or discard, so the removal seen below is
    // the destructor's work.
    start("report.pdf").reset();
    EXPECT_EQ(listing(), (std::map<std::string, std::string>{{"keep.txt", "mine"}}));
}

TEST_F(PartialDownloadTest, AFinishedDownloadStaysWhenItsOwnerGoes) {
    auto partial = start("report.pdf");
    ASSERT_TRUE(partial);
    write(*partial, "bytes");
    ASSERT_TRUE(partial->finish().has_value());
    partial.reset();
    EXPECT_EQ(listing(), (std::map<std::string, std::string>{{"report.pdf", "bytes"}}));
}

// The function takes no arguments, so it has to know the running downloads from state shared
// between them. A finished one has left that set: c.txt stays, empty because nothing was written
// to it. The objects outlive their files, and finish then returns an error.
TEST_F(PartialDownloadTest, RemovingUnfinishedDownloadsTakesOnlyTheirPartialFiles) {
    put("keep.txt", "mine");
    auto running = start("a.txt");
    auto also_running = start("b.txt");
    auto done = start("c.txt");
    ASSERT_TRUE(running && also_running && done);
    ASSERT_TRUE(done->finish().has_value());
    toolkit::backend::remove_unfinished_downloads();
    EXPECT_EQ(listing(), (std::map<std::string, std::string>{{"keep.txt", "mine"}, {"c.txt", ""}}));
    EXPECT_FALSE(running->finish().has_value());
}

TEST_F(PartialDownloadTest, AFolderThatIsGoneIsAnError) {
    std::filesystem::remove_all(folder_);
    const auto partial = PartialDownload::create(folder_, "a.txt", limit);
    ASSERT_FALSE(partial.has_value());
    // The message has to name the folder, so that the reader learns which one could not be used.
    EXPECT_NE(partial.error().find(folder_), std::string::npos) << partial.error();
}

}  // namespace
