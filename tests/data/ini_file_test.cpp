#include "data/ini_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>

#include "base/error.h"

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
    iniWrite(file, u"Render", u"Width", u"800");
    EXPECT_EQ(contents(), "[Render]\r\nWidth=800\r\n");
    iniWrite(file, u"Render", u"Height", u"600");
    iniWrite(file, u"Save", u"Slot0", u"Dungeon \u00e9");
    iniWrite(file, u"RENDER", u"width", u"1024");
    EXPECT_EQ(contents(), "[Render]\r\nwidth=1024\r\nHeight=600\r\n[Save]\r\nSlot0=Dungeon \xe9\r\n");
    EXPECT_EQ(iniReadString(file, u"Save", u"Slot0", u""), u"Dungeon \u00e9");
    EXPECT_EQ(names(), std::vector<std::string>{"SETTINGS.INI"});
}

TEST_F(IniFileTest, WriteInsertsNewKeyBeforeTheBlankLinesThatEndASection) {
    write("[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
    iniWrite(file, u"A", u"z", u"3");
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
        for (const Key& k : keys) iniWrite(file, k.section, k.key, k.value);
        const std::string keyByKey = contents();
        IniFile ini(start);
        for (const Key& k : keys) ini.set(k.section, k.key, k.value);
        ini.write(file);
        EXPECT_EQ(contents(), keyByKey);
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
        iniWrite(file, u"Save", u"Slot1", u"A name the disk has no room for");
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
    EXPECT_THROW(iniWrite(taken, u"Save", u"Slot0", u"x"), Error);
    EXPECT_EQ(names(), (std::vector<std::string>{"SETTINGS.INI", "TAKEN.INI"}));
    EXPECT_EQ(iniReadString(taken, u"Save", u"Slot0", u"none"), u"none") << "a folder reads as an empty file";
}

}  // namespace
}  // namespace yeb
