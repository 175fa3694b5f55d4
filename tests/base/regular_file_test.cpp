// The one reader of files: only a regular file is read, never past the size it had when it was opened, and
// nothing else put at its name makes it wait or read without end.
#include "base/regular_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/error.h"
#include "base/memory_limit.h"
#include "base/paths.h"
#include "support/temp_folder.h"

namespace yeb {
namespace {

using test::TempFolder;

TEST(RegularFile, OnlyARegularFileIsReadAndAnythingElseIsRefusedWithItsReason) {
    TempFolder folder;
    test::writeFileBytes(folder / "file", {1, 2, 3});
    std::filesystem::create_directory(folder / "folder");
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder / "device");
    std::filesystem::create_symlink(folder / "nowhere", folder / "dangling");
    EXPECT_EQ(readRegularFile(folder / "file"), (std::vector<std::uint8_t>{1, 2, 3}));
    struct Case {
        const char* name;
        int number;
        std::u16string reason;
    };
    const Case cases[] = {
        {"absent", err::FileNotFound, u""},
        {"dangling", err::FileNotFound, u""},
        {"folder", err::PathFileAccess, u": a folder, not a game file"},
        {"pipe", err::PathFileAccess, u": not a regular file"},
        {"device", err::PathFileAccess, u": not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            readRegularFile(folder / c.name);
            ADD_FAILURE() << "read";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), c.number);
            EXPECT_EQ(e.description(),
                      standardErrorText(c.number) + u" (" + fromPath(folder / c.name) + c.reason + u")");
        }
    }
}

// A file larger than the process can ever hold (a sparse one: it takes no room on the disk) is refused before
// anything is allocated for it.
TEST(RegularFile, AFileLargerThanMemoryIsRefusedBeforeItIsRead) {
    TempFolder folder;
    const std::filesystem::path huge = folder / "huge";
    test::writeFileBytes(huge, {});
    if (::truncate(huge.c_str(), static_cast<off_t>(processMemoryLimit() + 1)) != 0) {
        GTEST_SKIP() << "the temporary folder holds no file that large";
    }
    try {
        readRegularFile(huge);
        ADD_FAILURE() << "read";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::OutOfMemory);
        EXPECT_NE(e.description().find(fromPath(huge)), std::u16string::npos);
    }
}

}  // namespace
}  // namespace yeb
