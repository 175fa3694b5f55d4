/*
 * Builds container files from a plan, loads them, and checks the resulting table, the returned
 * error number and the message box the player would see. The fixture's load helper covers the path
 * through a real file, while the memory limit is tested on bytes passed straight to the parser.
 * Lookup and numbering are tested on tables assigned by hand, and the compression tests work on
 * plain byte buffers. What a failure does to the old table depends on its kind: a path that is not
 * found leaves it alone, whereas a file that cannot be read or parsed empties it.
 */
#include "data/resources.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <functional>
#include <utility>

#include "base/error.h"
#include "base/text.h"
#include "support/container_writer.h"
#include "support/recording_message_boxes.h"
#include "support/temp_folder.h"

namespace yeb {
namespace {

using test::Bytes;
using test::ContainerEntrySpec;
using test::ContainerSpec;
using test::textBytes;

// googletest builds a new fixture for each test, so folder, table and recorded boxes start fresh
// there. Within one test they persist, which is why the looping tests below reset the table and
// the boxes themselves.
class ContainerTest : public ::testing::Test {
  protected:
    // Writes the plan to DATA.YRC and loads it from disk. The result is the loader's own: 0 on
    // success, otherwise the number of the error shown in the box.
    int load(const ContainerSpec& plan) {
        test::writeFileBytes(folder / "DATA.YRC", test::writeContainer(plan));
        return loadResourceFile(resources, folder / "DATA.YRC", 50, boxes);
    }

    test::TempFolder folder;
    Resources resources;
    test::RecordingMessageBoxes boxes;
};

TEST_F(ContainerTest, ReadsEveryEntryInFileOrder) {
    ContainerSpec plan;
    // The bound is inclusive, giving 227 entries, 0 to 226. Names of one, two and three digits
    // would show up any sorting by name, since "10.ydo" sorts before "2.ydo".
    for (int i = 0; i <= 226; ++i)
        plan.entries.push_back({std::to_string(i) + ".ydo", textBytes("body " + std::to_string(i))});
    ASSERT_EQ(load(plan), 0);
    ASSERT_EQ(resources.size(), 227);
    EXPECT_EQ(resources[0].name, u"0.ydo");
    EXPECT_EQ(resources[226].name, u"226.ydo");
    EXPECT_EQ(resources[100].data, textBytes("body 100"));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ContainerTest, LegacyFormHasFixedWidthBlankPaddedNames) {
    ContainerSpec plan;
    plan.legacy = true;
    // The name "a b" checks that only the padding is stripped and a blank inside a name survives.
    for (const char* name : {"STATS.ydt", "INTRO.yst", "0.yt0", "1.yt0", "a b", "hud.yui"}) {
        plan.entries.push_back({name, textBytes(std::string("data of ") + name)});
    }
    ASSERT_EQ(load(plan), 0);
    ASSERT_EQ(resources.size(), 6);
    EXPECT_EQ(resources[0].name, u"STATS.ydt");
    EXPECT_EQ(resources[4].name, u"a b");
    EXPECT_EQ(resources[5].data, textBytes("data of hud.yui"));
}

TEST_F(ContainerTest, NamesAreEightBitCodePage) {
    ContainerSpec plan;
    // Byte 0x80 is the euro sign in Windows-1252 but a control character in Latin-1, so this name
    // tells the two code pages apart. The entry also has no data, which must load as an empty body
    // and not as an error.
    plan.entries.push_back({"caf\xe9\x80.png", {}});
    ASSERT_EQ(load(plan), 0);
    EXPECT_EQ(resources[0].name, u"caf\u00e9\u20ac.png");
    EXPECT_TRUE(resources[0].data.empty());
    EXPECT_EQ(resources.findResource(u"CAF\u00c9\u20ac.PNG"), 0);
}

TEST_F(ContainerTest, LookupIgnoresCaseAndFirstOfTwoNamesWins) {
    ContainerSpec plan;
    // The first and third names differ only in case, so a lookup must settle on index 0 and never
    // reach the one holding "second".
    plan.entries = {{"INTRO.yst", textBytes("first")}, {"other", {}}, {"intro.YST", textBytes("second")}};
    ASSERT_EQ(load(plan), 0);
    EXPECT_EQ(resources.findResource(u"intro.yst"), 0);
    EXPECT_EQ(resources.findResource(u"missing"), -1);
    EXPECT_EQ(resources[resources.findResource(u"Intro.Yst")].data, textBytes("first"));
}

// A lookup lower-cases the name asked for as it goes: letters past ASCII fold as well as ASCII ones, and a
// name one unit longer, shorter or different is another name.
TEST(FindResource, FoldsTheNameAskedForUnitByUnit) {
    Resources resources;
    // The names are chosen as near misses: "0.yc4" is a prefix of "0.yc40", so comparing only the
    // shorter length would mix them up. The empty name is an ordinary entry and is found at index
    // 4. Greek sigma folds to its own lower case, not to the Latin "s" that the last case asks
    // for.
    resources.assign({{u"\u0100LPHA.yit", {}}, {u"\u03a3igma.ydo", {}}, {u"0.yc4", {}}, {u"0.yc40", {}}, {u"", {}}});
    const std::pair<std::u16string, int> cases[] = {
        {u"\u0101lpha.YIT", 0}, {u"\u0100LPHA.yit", 0}, {u"\u03c3IGMA.YDO", 1},
        {u"0.YC4", 2},          {u"0.yc40", 3},         {u"", 4},
        {u"0.yc", -1},          {u"0.yc400", -1},       {u"\u0102lpha.yit", -1},
        {u"sigma.ydo", -1},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(resources.findResource(name), expected) << toUtf8(name);
}

// Despite the name, the result is the last number reached before the gap, not how many there are:
// 0, 1 and 3 give 1, and a table without number 0 gives -1. The number takes the place of the star
// in the pattern; the order of entries and their letter case do not matter.
TEST(CountNumberedResources, CountsUpToTheFirstGap) {
    struct Case {
        std::vector<std::u16string> names;
        std::u16string pattern;
        int expected;
    };
    const Case cases[] = {
        {{u"0.yc4"}, u"*.yc4", 0},
        {{u"1.yc4"}, u"*.yc4", -1},
        {{}, u"*.yc4", -1},
        {{u"0.yt0", u"1.yt0", u"3.yt0"}, u"*.yt0", 1},
        {{u"2.ydo", u"0.YDO", u"1.ydo", u"0.yt0"}, u"*.ydo", 2},
        {{u"pic0.png", u"pic1.png"}, u"pic*.png", 1},
    };
    for (const auto& c : cases) {
        Resources resources;
        std::vector<ResourceEntry> entries;
        for (const auto& name : c.names) entries.push_back({name, {}});
        resources.assign(std::move(entries));
        EXPECT_EQ(resources.countNumberedResources(c.pattern), c.expected) << toUtf8(c.pattern);
    }
}

TEST_F(ContainerTest, MissingFileShowsCouldNotFindAndLeavesTableAlone) {
    // The entry put in beforehand shows that a file that is not found leaves the earlier table in
    // place.
    resources.assign({{u"kept", {}}});
    EXPECT_EQ(loadResourceFile(resources, folder / "NONE.YRC", 50, boxes), 53);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, u"Could not find:\r\n" + fromUtf8((folder / "NONE.YRC").string()));
    EXPECT_EQ(boxes.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(boxes.shown[0].caption, DefaultCaption);
    EXPECT_EQ(resources.size(), 1);
}

// Only regular files are read: anything else at the path is reported as not found, with the system's reason,
// and never opened (a named pipe would block the start-up for ever).
TEST_F(ContainerTest, PathsThatAreNoRegularFileAreNotFoundWithTheReason) {
    std::filesystem::create_directory(folder / "FOLDER.YRC");
    ASSERT_EQ(::mkfifo((folder / "PIPE.YRC").c_str(), 0600), 0);
    // A link to itself can never be resolved, so the system reports too many levels. The dangling
    // link below resolves to a missing target, which is reported like a plain missing file, with
    // no reason added.
    std::filesystem::create_symlink(folder / "LOOP.YRC", folder / "LOOP.YRC");
    std::filesystem::create_symlink(folder / "NOWHERE", folder / "DANGLING.YRC");
    struct Case {
        const char* name;
        std::u16string reason;
    };
    const Case cases[] = {
        {"FOLDER.YRC", u"\r\n(a folder, not a game file)"},
        {"PIPE.YRC", u"\r\n(not a regular file)"},
        {"LOOP.YRC", u"\r\n(Too many levels of symbolic links)"},
        {"DANGLING.YRC", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Restored for each case, so that the size check at the end speaks for this path alone.
        resources.assign({{u"kept", {}}});
        boxes.shown.clear();
        EXPECT_EQ(loadResourceFile(resources, folder / c.name, 50, boxes), 53);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, u"Could not find:\r\n" + fromUtf8((folder / c.name).string()) + c.reason);
        EXPECT_EQ(resources.size(), 1);
    }
}

// The system refuses to open the file (its permissions, say, which bind every user but root).
TEST_F(ContainerTest, UnreadableFileNamesThePathAndTheReason) {
    ContainerSpec plan;
    plan.entries = {{"a.ydo", textBytes("a")}};
    ASSERT_EQ(load(plan), 0);
    // Only the open call is replaced, and it fails as a permission error would. Changing the
    // file's mode instead would not work under root, which may open it anyway.
    FileCalls refusing = systemFileCalls();
    refusing.open = [](const char*, int, unsigned) {
        errno = EACCES;
        return -1;
    };
    boxes.shown.clear();
    EXPECT_EQ(loadResourceFile(resources, folder / "DATA.YRC", 50, boxes, refusing), 75);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, u"The game file cannot be read (error 75):\r\nPath/File access error (" +
                                       fromUtf8((folder / "DATA.YRC").string()) + u": Permission denied)");
    // The load above left one entry in the table, so zero here means the failed read cleared it,
    // unlike a file that is not found.
    EXPECT_EQ(resources.size(), 0);
}

// Each raw size is bounded by its stream, but eight entries that each inflate to a lot can still exceed what
// the process can have: the sum is refused with error 7 before any entry is inflated.
TEST(ContainerMemory, SumOfRawSizesIsCheckedBeforeInflating) {
    ContainerSpec plan;
    plan.entries = {{"a", Bytes(400)}, {"b", Bytes(400)}, {"c", Bytes(400)}};
    // The limit is inclusive: three entries of 400 bytes make 1200, which passes at 1200 and is
    // refused at 1199.
    EXPECT_EQ(parseResourceContainer(test::writeContainer(plan), u"DATA.YRC", 50, 1200).size(), 3u);
    plan.entries[0].corruptStream = true;  // would fail on inflating, so error 7 shows nothing was inflated
    try {
        parseResourceContainer(test::writeContainer(plan), u"DATA.YRC", 50, 1199);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), 7);
        EXPECT_EQ(toUtf8(e.description()),
                  "Out of memory (DATA.YRC: the entries inflate to 1200 bytes; the process can have 1199)");
    }
}

// Every damaged container ends in one box that says what is wrong with the player's file and where, with an empty
// table, never a crash or a huge allocation.
TEST_F(ContainerTest, DamagedContainersFailCleanly) {
    // Returns a new sound plan on each call, so one case's damage cannot leak into the next. The
    // raw sizes, 3000 and 5 bytes, are what the wrong sizes 2999 and 6 below miss by one.
    const auto good = [] {
        ContainerSpec plan;
        plan.entries = {{"a.ydo", Bytes(3000, 7)}, {"b.ydo", textBytes("hello")}};
        return plan;
    };
    struct Case {
        const char* what;
        std::function<void(ContainerSpec&)> damage;
        int number;
        const char16_t* where;  // the entry, or the place in the header, the box names
    };
    // The numbers fall into groups. Error 62 means the layout runs past the data or holds an
    // impossible length, and the box gives an offset or an entry index. Error -1 means the entry
    // was located but its stream or raw size does not hold, and the box gives its name. Error 9 is
    // kept for a container without entries.
    const Case cases[] = {
        {"truncated stream", [](ContainerSpec& s) { s.truncateTo = 40; }, 62, u"in entries["},
        {"truncated header", [](ContainerSpec& s) { s.truncateTo = 6; }, 62, u"at offset 4"},
        {"no entries",
         [](ContainerSpec& s) {
             // The header stores the last index, not a count, so -1 is how it states that there
             // are no entries.
             s.lastIndex = -1;
             s.entries.clear();
         },
         9, u"a container without entries"},
        {"huge last index", [](ContainerSpec& s) { s.lastIndex = 2147483646; }, 62, u"at offset 4"},
        {"wrong raw size (short)", [](ContainerSpec& s) { s.entries[0].rawSize = 2999; }, -1, u"entry \"a.ydo\""},
        {"wrong raw size (long)", [](ContainerSpec& s) { s.entries[1].rawSize = 6; }, -1, u"entry \"b.ydo\""},
        {"negative raw size", [](ContainerSpec& s) { s.entries[0].rawSize = -5; }, -1, u"entry \"a.ydo\""},
        {"huge raw size", [](ContainerSpec& s) { s.entries[1].rawSize = 2000000000; }, -1, u"entry \"b.ydo\""},
        {"negative stored size", [](ContainerSpec& s) { s.entries[0].storedSize = -1; }, 62, u"in entries[0]"},
        {"huge stored size", [](ContainerSpec& s) { s.entries[1].storedSize = 2147483647; }, 62, u"in entries[1]"},
        {"negative name length", [](ContainerSpec& s) { s.entries[0].nameLength = -3; }, 62, u"in entries[0]"},
        {"huge name length", [](ContainerSpec& s) { s.entries[0].nameLength = 1 << 30; }, 62, u"in entries[0]"},
        {"corrupt stream", [](ContainerSpec& s) { s.entries[0].corruptStream = true; }, -1, u"entry \"a.ydo\""},
        {"legacy, short",
         [](ContainerSpec& s) {
             s.legacy = true;
             s.truncateTo = 60;
         },
         62, u"at offset 0."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ContainerSpec plan = good();
        c.damage(plan);
        // Without this stale entry, the check for an empty table would also pass if the loader had
        // left the table untouched.
        resources.assign({{u"stale", {}}});
        boxes.shown.clear();
        EXPECT_EQ(load(plan), c.number);
        EXPECT_EQ(resources.size(), 0);
        // This must stop the test when it fails, since the lines below index the first box.
        ASSERT_EQ(boxes.shown.size(), 1u);
        const std::u16string prefix = u"The game file cannot be read (error " + toText(c.number) + u"):\r\n";
        EXPECT_EQ(boxes.shown[0].text.substr(0, prefix.size()), prefix) << toUtf8(boxes.shown[0].text);
        EXPECT_NE(boxes.shown[0].text.find(u"DATA.YRC"), std::u16string::npos) << toUtf8(boxes.shown[0].text);
        EXPECT_NE(boxes.shown[0].text.find(c.where), std::u16string::npos) << toUtf8(boxes.shown[0].text);
    }
}

TEST(Compression, RoundTripsAndRefusesWrongSizes) {
    Bytes bytes;
    // The values repeat every 251 bytes, so the data is sure to shrink when packed, while
    // neighbouring bytes still differ and a misplaced one would be noticed.
    for (int i = 0; i < 10000; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 31 % 251));
    Bytes packed = bytes;
    compressBytes(packed);
    EXPECT_LT(packed.size(), bytes.size());
    Bytes copy = packed;
    decompressBytes(copy, 10000);
    EXPECT_EQ(copy, bytes);
    for (int wrong : {0, 9999, 10001}) {
        // Both functions work in place on the buffer they are given, so each wrong size needs its
        // own copy of the packed bytes.
        Bytes again = packed;
        EXPECT_THROW(decompressBytes(again, wrong), Error) << wrong;
    }
    // A size of 0 is refused above because the stream holds data; for an empty buffer it is the
    // right size and must round-trip.
    Bytes empty;
    compressBytes(empty);
    decompressBytes(empty, 0);
    EXPECT_TRUE(empty.empty());
}

// A stream that inflates to the right size is still refused when its header or its closing check value
// does not hold, and when it stops before its check value is complete.
TEST(Compression, RefusesADamagedHeaderOrCheckValue) {
    Bytes bytes;
    for (int i = 0; i < 40000; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 7 % 253));
    Bytes packed = bytes;
    compressBytes(packed);
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
        std::u16string error;
    };
    // A zlib stream ends in a four-byte Adler-32 value, so size - 4 is its first byte. The low
    // five bits of the second header byte make the 16-bit header a multiple of 31, and flipping
    // one of them breaks that. These faults give zlib's data error, -3. Cutting two bytes leaves
    // half the check value, so the input runs out instead and the message differs.
    const Case cases[] = {
        {"the check value's first byte", [](Bytes& b) { b[b.size() - 4] ^= 0x01; },
         u"Compressed data is not valid (zlib -3)"},
        {"the check value's last byte", [](Bytes& b) { b.back() ^= 0x80; }, u"Compressed data is not valid (zlib -3)"},
        {"the header's check bits", [](Bytes& b) { b[1] ^= 0x01; }, u"Compressed data is not valid (zlib -3)"},
        {"half the check value cut off", [](Bytes& b) { b.resize(b.size() - 2); }, u"Compressed data is truncated"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes damaged = packed;
        c.damage(damaged);
        try {
            decompressBytes(damaged, 40000);
            ADD_FAILURE() << "a damaged stream inflated";
        } catch (const Error& e) {
            EXPECT_EQ(toUtf8(e.description()), toUtf8(c.error));
        }
    }
}

}  // namespace
}  // namespace yeb
