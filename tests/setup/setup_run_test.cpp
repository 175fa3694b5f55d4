// The stub's run against stub files made by the test: where the payload is found, what is written, which box
// each failure gives.
#include "setup/setup_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include <filesystem>
#include <string>
#include <vector>

#include "support/setup_payload_writer.h"
#include "support/temp_folder.h"

namespace yeb::setup {
namespace {

using test::Bytes;
using test::patternBytes;
using test::readFileBytes;
using test::setupEntry;
using test::setupPayload;
using test::stubFile;
using test::writeFileBytes;
namespace fs = std::filesystem;

// Takes the place of the error box and the program start. It keeps the calls in order, so a test
// can check what was shown or started, and how often.
class RecordingHost final : public SetupHost {
  public:
    void showError(const std::string& text) override { errors.push_back(text); }
    void startInstaller(const fs::path& installer) override { started.push_back(installer); }
    std::vector<std::string> errors;
    std::vector<fs::path> started;
};

// A program image that holds no mark at the start of any of its blocks.
Bytes programImage(std::size_t size) {
    Bytes image = patternBytes(size, 7);
    // Clears the first byte of each 4096-byte block, so the pattern cannot match the payload's
    // mark by chance where it is looked for.
    for (std::size_t block = 0; block < size; block += 4096) image[block] = 0;
    return image;
}

class SetupRunTest : public ::testing::Test {
  protected:
    SetupRunTest() { fs::create_directory(out()); }

    // The stub lies beside the output folder and not in it, so writtenNames lists nothing but what
    // a run has written or a test has put there.
    fs::path stub() const { return folder / "game-setup"; }
    fs::path out() const { return folder / "out"; }

    int run(const Bytes& file) {
        writeFileBytes(stub(), file);
        return runSetup(stub(), out(), host);
    }

    std::vector<std::string> writtenNames() const {
        std::vector<std::string> names;
        // A directory iterator gives no fixed order, hence the sort below. It goes by character
        // code, which puts "InstallYeb.exe" before the lower-case names.
        for (const fs::directory_entry& entry : fs::directory_iterator(out()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    void expectWritten(const Bytes& installer, const Bytes& container, const Bytes& settings) {
        // The message after << is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(host.errors.empty()) << host.errors.front();
        EXPECT_EQ(readFileBytes(out() / "InstallYeb.exe"), installer);
        EXPECT_EQ(readFileBytes(out() / "data.yrc"), container);
        EXPECT_EQ(readFileBytes(out() / "game.ini"), settings);
        EXPECT_EQ(writtenNames(), (std::vector<std::string>{"InstallYeb.exe", "data.yrc", "game.ini"}));
        EXPECT_EQ(host.started, std::vector<fs::path>{out() / "InstallYeb.exe"});
    }

    test::TempFolder folder;
    RecordingHost host;
};

TEST_F(SetupRunTest, WritesTheThreeEntriesOfAShippedFileByteForByte) {
    const Bytes installer = patternBytes(3623453, 1);
    const Bytes container = patternBytes(888776, 2);
    const Bytes settings{'[', 'g', 'a', 'm', 'e', ']', '\r', '\n', 't', 'i', 't', 'l', 'e', '=',
                         'Q', 'u', 'e', 's', 't', ' ', 'o',  'f',  ' ', 'Y', 'e', 'b', '!'};
    // 77824 is 19 * 4096, so the program fills whole blocks and the mark starts the next one.
    const Bytes file = stubFile(programImage(77824),
                                setupPayload({setupEntry(installer), setupEntry(container), setupEntry(settings)}));
    ASSERT_EQ(file.size(), 77824u + 3 + 12 + 3623453 + 888776 + 27);

    EXPECT_EQ(run(file), 0);
    expectWritten(installer, container, settings);
    // The installer must be executable by its owner because it is started afterwards; the
    // container must not be.
    struct stat status {};
    ASSERT_EQ(::stat((out() / "InstallYeb.exe").c_str(), &status), 0);
    EXPECT_NE(status.st_mode & S_IXUSR, 0u);
    ASSERT_EQ(::stat((out() / "data.yrc").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & S_IXUSR, 0u);
}

TEST_F(SetupRunTest, LooksForTheMarkOnlyAtTheStartOfWholeBlocks) {
    const Bytes installer = patternBytes(5000, 3);
    // A complete payload that starts inside a block is not the payload.
    Bytes image = programImage(3 * 4096);
    // The decoy comes earlier in the file than the real payload, one byte past a block start. A
    // search at every byte would find it first and write its one-byte entries.
    const Bytes decoy = setupPayload({setupEntry({1}), setupEntry({2}), setupEntry({3})});
    std::copy(decoy.begin(), decoy.end(), image.begin() + 4096 + 1);
    EXPECT_EQ(run(stubFile(image, setupPayload({setupEntry(installer), setupEntry({}), setupEntry({'x'})}))), 0);
    expectWritten(installer, {}, {'x'});
}

TEST_F(SetupRunTest, ReadsAPayloadThatFillsTheLastBlockExactly) {
    // Mark, three lengths and the entries take 4096 bytes: the block ends at the end of the file.
    const Bytes installer = patternBytes(4096 - 3 - 12 - 2, 4);
    EXPECT_EQ(
        run(stubFile(programImage(100), setupPayload({setupEntry(installer), setupEntry({'a'}), setupEntry({'b'})}))),
        0);
    expectWritten(installer, {'a'}, {'b'});
}

TEST_F(SetupRunTest, EmptyAndNegativeLengthsWriteEmptyFiles) {
    // With 4100 bytes here the payload takes 3 + 12 + 4100 = 4115 bytes, enough to fill the block
    // that starts with the mark.
    const Bytes settings = patternBytes(4100, 5);
    // The bytes after a negative length belong to the next entry's length.
    EXPECT_EQ(run(stubFile(programImage(4096), setupPayload({{0, {}}, {-5, {}}, setupEntry(settings)}))), 0);
    expectWritten({}, {}, settings);
}

TEST_F(SetupRunTest, ReplacesFilesOfAnEarlierRunAndLinksInTheFolder) {
    const fs::path elsewhere = folder / "elsewhere";
    writeFileBytes(elsewhere, {'k', 'e', 'e', 'p'});
    // The earlier file is 9000 bytes long and the new one is a single byte, so any old content
    // left behind it would show.
    writeFileBytes(out() / "game.ini", patternBytes(9000, 6));
    fs::create_symlink(elsewhere, out() / "data.yrc");
    const Bytes installer = patternBytes(4096, 7);

    EXPECT_EQ(run(stubFile({}, setupPayload({setupEntry(installer), setupEntry({'c'}), setupEntry({'s'})}))), 0);
    expectWritten(installer, {'c'}, {'s'});
    // The link itself is replaced by a regular file. Writing through it would have changed the
    // file elsewhere.
    EXPECT_FALSE(fs::is_symlink(out() / "data.yrc"));
    EXPECT_EQ(readFileBytes(elsewhere), (Bytes{'k', 'e', 'e', 'p'}));
}

struct FailureCase {
    const char* name;
    Bytes file;  // empty: there is no own file
    const char* text;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of thousands of file bytes.
void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class SetupFailureTest : public SetupRunTest, public ::testing::WithParamInterface<FailureCase> {};

// Nothing may be written even when the first entry is whole, as in EntryLongerThanTheFile. All
// lengths and entries therefore have to be checked before the first file is created.
TEST_P(SetupFailureTest, ShowsItsBoxAndWritesNothing) {
    const FailureCase& c = GetParam();
    const int code = c.file.empty() ? runSetup(stub(), out(), host) : run(c.file);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(host.errors, std::vector<std::string>{c.text});
    EXPECT_TRUE(writtenNames().empty());
    EXPECT_TRUE(host.started.empty());
}

// At 5000 bytes it is longer than a block, so the mark is found and the cases that use it fail on
// their lengths.
const Bytes bigEntry = patternBytes(5000, 8);

// The box depends on how far the run gets: no file to read, no mark in a whole block, or a length
// that does not fit. The payload in the short last block has only 3 + 12 + 3 = 18 bytes. In
// EntryLongerThanTheFile the second entry claims 10 bytes, but only the third length and its
// single byte, 5 in all, follow.
INSTANTIATE_TEST_SUITE_P(
    Payloads, SetupFailureTest,
    ::testing::Values(
        FailureCase{"NoOwnFile", {}, "Could not read information header."},
        FailureCase{"BareProgram", programImage(4096 * 3 + 10), "You cannot run SetupYeb directly."},
        FailureCase{"ProgramOfWholeBlocks", programImage(4096 * 3), "You cannot run SetupYeb directly."},
        // From its mark to the end of the file the payload is shorter than a block.
        FailureCase{"PayloadInTheShortLastBlock",
                    stubFile(programImage(4096), setupPayload({setupEntry({1}), setupEntry({2}), setupEntry({3})})),
                    "You cannot run SetupYeb directly."},
        FailureCase{"EntryLongerThanTheFile",
                    stubFile({}, setupPayload({setupEntry(bigEntry), {10, {}}, setupEntry({'s'})})),
                    "Could not read internal data."},
        FailureCase{"LengthBeyondAnyFile",
                    stubFile({}, setupPayload({{0x7fffffff, bigEntry}, setupEntry({}), setupEntry({})})),
                    "Could not read internal data."},
        FailureCase{"FileEndsInsideALength",
                    [] {
                        Bytes file = stubFile({}, setupPayload({setupEntry(bigEntry), setupEntry({}), {1, {}}}));
                        // The third entry has no bytes of its own, so the file now ends after 2 of
                        // the 4 bytes of its length.
                        file.resize(file.size() - 2);
                        return file;
                    }(),
                    "Could not read internal data."}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(SetupRunTest, AnOutputThatCannotBeWrittenStopsAtItsEntry) {
    const Bytes file = stubFile({}, setupPayload({setupEntry(bigEntry), setupEntry({'c'}), setupEntry({'s'})}));
    // A folder under an entry's name cannot be replaced by a file.
    fs::create_directory(out() / "game.ini");
    EXPECT_EQ(run(file), 1);
    EXPECT_EQ(host.errors, std::vector<std::string>{"Could not read internal data."});
    EXPECT_TRUE(host.started.empty());
    // Entries are written in order and there is no clean-up: the two files before the blocked one
    // stay, but the installer is not started.
    EXPECT_EQ(readFileBytes(out() / "InstallYeb.exe"), bigEntry);
    EXPECT_EQ(readFileBytes(out() / "data.yrc"), Bytes{'c'});
    EXPECT_EQ(writtenNames(), (std::vector<std::string>{"InstallYeb.exe", "data.yrc", "game.ini"}));

    // The host collects errors across runs, so the list is cleared before each further run to
    // compare one message.
    host.errors.clear();
    fs::remove(out() / "game.ini");
    fs::remove(out() / "data.yrc");
    fs::remove(out() / "InstallYeb.exe");
    fs::create_directory(out() / "InstallYeb.exe");
    EXPECT_EQ(run(file), 1);
    EXPECT_EQ(host.errors, std::vector<std::string>{"Could not read internal data."});
    // The installer comes first, so when it cannot be written the other two are not attempted.
    EXPECT_EQ(writtenNames(), std::vector<std::string>{"InstallYeb.exe"});

    host.errors.clear();
    // The stub file is still there from the last run. The output folder is not created when it is
    // missing; the run fails as for any unwritable output.
    EXPECT_EQ(runSetup(stub(), folder / "missing", host), 1);
    EXPECT_EQ(host.errors, std::vector<std::string>{"Could not read internal data."});
}

TEST(TemporaryFolderTest, TakesTmpdirWhenItNamesAFolder) {
    test::TempFolder folder;
    EXPECT_EQ(temporaryFolder(folder.path().c_str()), folder.path());
    // The cast gives the list one element type, which a bare nullptr beside string literals would
    // not allow. An unset, empty or non-existent folder leads to /tmp.
    for (const char* unusable : {static_cast<const char*>(nullptr), "", "/no/such/folder"})
        EXPECT_EQ(temporaryFolder(unusable), fs::path("/tmp"));
}

}  // namespace
}  // namespace yeb::setup
