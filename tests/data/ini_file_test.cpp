#include "data/ini_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "base/error.h"
#include "base/text.h"

#include "support/program_run.h"
#include "support/temp_folder.h"

namespace yeb {
namespace {

class IniFileTest : public ::testing::Test {
  protected:
    void write(const std::string& text) {
        test::writeFileBytes(file, std::vector<unsigned char>(text.begin(), text.end()));
    }
    std::string contents() {
        const auto bytes = test::readFileBytes(file);
        return std::string(bytes.begin(), bytes.end());
    }
    // What the folder holds, sorted: a write leaves no temporary of its own behind.
    std::vector<std::string> names() {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            found.push_back(entry.path().filename());
        std::sort(found.begin(), found.end());
        return found;
    }

    test::TempFolder folder;
    std::filesystem::path file = folder / "SETTINGS.INI";
};

TEST_F(IniFileTest, ReadsWithProfileRules) {
    write(
        "; players' options\r\n[Render]\r\n  Width = 800 \r\nWindowed=-1\r\nTitle=\"  padded  \"\r\n"
        "Name=caf\xe9\n[sound]\nVolume=75%\nBad=abc\n[Render]\nWidth=1024\n");
    const IniFile ini = IniFile::read(file);
    EXPECT_EQ(ini.readString(u"render", u"WIDTH", u"x"), u"800");
    EXPECT_EQ(ini.readString(u"Render", u"Title", u""), u"  padded  ");
    EXPECT_EQ(ini.readString(u"Render", u"Name", u""), u"caf\u00e9");
    EXPECT_EQ(ini.readInt(u"Render", u"Width", 0), 800);  // the first section of a name wins
    EXPECT_EQ(ini.readInt(u"Render", u"Windowed", 0), -1);
    EXPECT_EQ(ini.readInt(u"Sound", u"Volume", 0), 75);
    EXPECT_EQ(ini.readInt(u"Sound", u"Bad", 9), 0);
}

TEST_F(IniFileTest, AbsentFileSectionOrKeyGivesTheDefaultUnchanged) {
    EXPECT_EQ(iniReadString(file, u"Render", u"Width", u" 640 "), u" 640 ");
    EXPECT_EQ(IniFile::read(file).readInt(u"Render", u"Width", 640), 640);
    write("[Render]\nHeight=480\n");
    EXPECT_EQ(iniReadString(file, u"Render", u"Width", u"d"), u"d");
    EXPECT_EQ(iniReadString(file, u"Voice", u"Height", u"d"), u"d");
}

TEST_F(IniFileTest, LongValuesAreCutAt254Characters) {
    write("[S]\nK=" + std::string(300, 'v') + "\n");
    EXPECT_EQ(iniReadString(file, u"S", u"K", u"").size(), 254u);
}

TEST_F(IniFileTest, WriteCreatesFileSectionAndKeyAndKeepsTheRest) {
    writeIniKeys(file, {{u"Render", u"Width", u"800"}});
    EXPECT_EQ(contents(), "[Render]\r\nWidth=800\r\n");
    writeIniKeys(file, {{u"Render", u"Height", u"600"}});
    writeIniKeys(file, {{u"Save", u"Slot0", u"Dungeon \u00e9"}});
    writeIniKeys(file, {{u"RENDER", u"width", u"1024"}});
    EXPECT_EQ(contents(), "[Render]\r\nwidth=1024\r\nHeight=600\r\n[Save]\r\nSlot0=Dungeon \xe9\r\n");
    EXPECT_EQ(iniReadString(file, u"Save", u"Slot0", u""), u"Dungeon \u00e9");
    EXPECT_EQ(names(), std::vector<std::string>{"SETTINGS.INI"});
}

TEST_F(IniFileTest, WriteInsertsNewKeyBeforeTheBlankLinesThatEndASection) {
    write("[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
    writeIniKeys(file, {{u"A", u"z", u"3"}});
    EXPECT_EQ(contents(), "[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n");
}

// Keys set in memory and written once give the file that writing them one by one gives, whichever sections
// they fall in: later sections move down as earlier ones grow, and a second section of a name is left alone.
TEST_F(IniFileTest, KeysSetInMemoryAndWrittenOnceGiveWhatKeyByKeyWritesGive) {
    struct Key {
        const char16_t *section, *key, *value;
    };
    const Key keys[] = {{u"A", u"z", u"3"}, {u"b", u"Y", u"5"}, {u"B", u"w", u"6"}, {u"C", u"k", u"1"},
                        {u"A", u"Z", u"4"}, {u"A", u"v", u"7"}, {u"C", u"j", u"2"}};
    const std::string files[] = {"", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n; note\r\n[A]\r\nq=0\r\n",
                                 "top=1\n[B]\n\n\n[a]\n"};
    for (const std::string& start : files) {
        SCOPED_TRACE(start);
        write(start);
        for (const Key& k : keys) writeIniKeys(file, {{k.section, k.key, k.value}});
        const std::string keyByKey = contents();
        IniFile ini(start);
        for (const Key& k : keys) ini.set(k.section, k.key, k.value);
        EXPECT_EQ(ini.text(), keyByKey);
        EXPECT_EQ(ini.readString(u"B", u"W", u""), u"6");
        EXPECT_EQ(ini.readString(u"c", u"J", u""), u"2");
    }
}

// A write that cannot be completed, as on a full disk (here the process's file-size limit), or whose new file
// cannot take the old one's name: the old file stays whole, no temporary is left behind, and the error names
// the file.
TEST_F(IniFileTest, AWriteThatFailsLeavesTheOldFileAndNoTemporary) {
    write("[Save]\r\nSlot0=Before the bridge\r\n");
    const std::string before = contents();
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous {};
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit small{16, limit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &small);
    bool raised = false;
    try {
        writeIniKeys(file, {{u"Save", u"Slot1", u"A name the disk has no room for"}});
    } catch (const Error& e) {
        raised = e.description().find(u"SETTINGS.INI") != std::u16string::npos;
    }
    setrlimit(RLIMIT_FSIZE, &limit);
    sigaction(SIGXFSZ, &previous, nullptr);
    EXPECT_TRUE(raised);
    EXPECT_EQ(contents(), before);
    EXPECT_EQ(names(), std::vector<std::string>{"SETTINGS.INI"});

    const std::filesystem::path taken = folder / "TAKEN.INI";
    std::filesystem::create_directories(taken / "inside");  // a folder that no file can replace
    EXPECT_THROW(writeIniKeys(taken, {{u"Save", u"Slot0", u"x"}}), Error);
    EXPECT_EQ(names(), (std::vector<std::string>{"SETTINGS.INI", "TAKEN.INI"}));
    EXPECT_EQ(iniReadString(taken, u"Save", u"Slot0", u"none"), u"none") << "a folder reads as an empty file";
}

// A file there that cannot be read is not replaced: its keys would be lost for the one set. Here one past the
// size a settings file may have, which a read takes for damage.
TEST_F(IniFileTest, AFileThatCannotBeReadIsLeftAsItIs) {
    const std::string large = "[Save]\r\nSlot0=Kept\r\n" + std::string(IniFile::MaxBytes, ';');
    write(large);
    EXPECT_THROW(writeIniKeys(file, {{u"Save", u"Slot1", u"New"}}), Error);
    EXPECT_TRUE(contents() == large);
    EXPECT_EQ(names(), std::vector<std::string>{"SETTINGS.INI"});
}

// The system's calls, but the syncs of a folder fail as on a file system that cannot sync one.
FileCalls folderSyncFails(int reason) {
    FileCalls calls = systemFileCalls();
    const FileCalls real = calls;
    auto folders = std::make_shared<std::vector<int>>();
    calls.open = [=](const char* path, int flags, unsigned mode) {
        const int fd = real.open(path, flags, mode);
        if (fd >= 0 && (flags & O_DIRECTORY) != 0) folders->push_back(fd);
        return fd;
    };
    calls.fsync = [=](int fd) {
        if (std::find(folders->begin(), folders->end(), fd) == folders->end()) return real.fsync(fd);
        errno = reason;
        return -1;
    };
    calls.close = [=](int fd) {
        std::erase(*folders, fd);
        return real.close(fd);
    };
    return calls;
}

// A folder that cannot be synced takes the keys all the same: the file is replaced, and the notice says so, and
// that it may not survive a power loss, naming the file and the reason. It never says the keys were not written.
TEST_F(IniFileTest, AFolderThatCannotBeSyncedTakesTheKeysAndSaysTheyMayNotLast) {
    write("[Save]\r\nSlot0=Before the bridge\r\n");
    const std::optional<std::u16string> notice =
        writeIniKeys(file, {{u"Save", u"Slot1", u"Over the bridge"}}, folderSyncFails(EINVAL));
    EXPECT_EQ(contents(), "[Save]\r\nSlot0=Before the bridge\r\nSlot1=Over the bridge\r\n");
    EXPECT_EQ(names(), std::vector<std::string>{"SETTINGS.INI"});
    ASSERT_TRUE(notice);
    const std::string text = toUtf8(*notice);
    EXPECT_NE(text.find(file.string() + " is written"), std::string::npos) << text;
    EXPECT_NE(text.find(std::strerror(EINVAL)), std::string::npos) << text;
    EXPECT_NE(text.find("power loss"), std::string::npos) << text;
    EXPECT_EQ(writeIniKeys(file, {{u"Save", u"Slot2", u"x"}}), std::nullopt) << "a folder that syncs says nothing";
}

// Two copies of the program set keys of one file at once. The first has read the file and is about to replace it
// when the second asks for the folder's lock; the first then goes on. The second reads the file only once the
// first has replaced it, so both keys are kept (without the lock the second read the old file, and the last
// rename lost the first copy's key).
TEST_F(IniFileTest, TwoCopiesSettingKeysAtOnceEachKeepTheirs) {
    write("[Save]\r\nSlot0=Before the bridge\r\n");
    const std::filesystem::path signals = folder / "signals";
    std::filesystem::create_directories(signals);
    const auto mark = [&](const char* name) { test::writeFileBytes(signals / name, {}); };
    // Bounded by the hang limit, so that a fault ends the test rather than hanging it.
    const auto await = [&](const char* name) {
        return test::awaitTrue([&] { return std::filesystem::exists(signals / name); });
    };
    const auto copy = [&](FileCalls calls, const char16_t* key, const char16_t* value) {
        const pid_t child = fork();
        if (child != 0) return child;
        try {
            writeIniKeys(file, {{u"Save", key, value}}, calls);
        } catch (...) {
            _exit(1);
        }
        _exit(0);
    };
    FileCalls first = systemFileCalls();
    first.rename = [&, real = first.rename](const char* from, const char* to) {
        mark("first read");
        await("second locking");
        return real(from, to);
    };
    const pid_t one = copy(first, u"Slot1", u"Over the bridge");
    ASSERT_GT(one, 0);
    ASSERT_TRUE(await("first read"));
    FileCalls second = systemFileCalls();
    second.lock = [&, real = second.lock](int fd, int operation) {
        mark("second locking");
        return real(fd, operation);
    };
    const pid_t two = copy(second, u"Slot2", u"In the woods");
    ASSERT_GT(two, 0);
    for (const pid_t child : {one, two}) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(contents(), "[Save]\r\nSlot0=Before the bridge\r\nSlot1=Over the bridge\r\nSlot2=In the woods\r\n");
    std::filesystem::remove_all(signals);
    EXPECT_EQ(names(), std::vector<std::string>{"SETTINGS.INI"});
}

// A holder that never lets the folder's lock go (a copy the player stopped, another program) stalls no writer for
// good: the writer tries the lock for its patience's worth of retries at most, then writes its key as it would
// without the lock. A writer that tries on past them is stopped there (its try is refused), and the test fails
// at once instead of waiting with it.
TEST_F(IniFileTest, AFolderLockNobodyLetsGoStallsNoWriter) {
    write("[Save]\r\nSlot0=Before the bridge\r\n");
    const int held = open(folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    // "A few seconds at most": a patience of minutes would stall the game as much as no bound at all.
    EXPECT_LE(FolderLockPatience, std::chrono::seconds{10});
    const long mostTries = FolderLockPatience / FolderLockRetry + 1;
    long tries = 0;
    FileCalls calls = systemFileCalls();
    const auto lock = calls.lock;
    calls.lock = [&](int fd, int operation) {
        if (++tries > mostTries) {
            errno = ENOLCK;
            return -1;
        }
        return lock(fd, operation);
    };
    EXPECT_EQ(writeIniKeys(file, {{u"Save", u"Slot1", u"Over the bridge"}}, calls), std::nullopt);
    EXPECT_LE(tries, mostTries) << "the writer would have waited on past the lock's patience";
    close(held);
    EXPECT_EQ(contents(), "[Save]\r\nSlot0=Before the bridge\r\nSlot1=Over the bridge\r\n");
}

}  // namespace
}  // namespace yeb
