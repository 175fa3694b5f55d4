#include "data/ini_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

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

    test::TempFolder folder;
    std::filesystem::path file = folder / "SETTINGS.INI";
};

TEST_F(IniFileTest, ReadsWithProfileRules) {
    write(
        "; players' options\r\n[Render]\r\n  Width = 800 \r\nWindowed=-1\r\nTitle=\"  padded  \"\r\n"
        "Name=caf\xe9\n[sound]\nVolume=75%\nBad=abc\n[Render]\nWidth=1024\n");
    EXPECT_EQ(iniReadString(file, u"render", u"WIDTH", u"x"), u"800");
    EXPECT_EQ(iniReadString(file, u"Render", u"Title", u""), u"  padded  ");
    EXPECT_EQ(iniReadString(file, u"Render", u"Name", u""), u"caf\u00e9");
    EXPECT_EQ(iniReadInt(file, u"Render", u"Width", 0), 800);  // the first section of a name wins
    EXPECT_EQ(iniReadInt(file, u"Render", u"Windowed", 0), -1);
    EXPECT_EQ(iniReadInt(file, u"Sound", u"Volume", 0), 75);
    EXPECT_EQ(iniReadInt(file, u"Sound", u"Bad", 9), 0);
}

TEST_F(IniFileTest, AbsentFileSectionOrKeyGivesTheDefaultUnchanged) {
    EXPECT_EQ(iniReadString(file, u"Render", u"Width", u" 640 "), u" 640 ");
    EXPECT_EQ(iniReadInt(file, u"Render", u"Width", 640), 640);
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
    EXPECT_FALSE(std::filesystem::exists(folder / "SETTINGS.INI.tmp"));
}

TEST_F(IniFileTest, WriteInsertsNewKeyBeforeTheBlankLinesThatEndASection) {
    write("[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
    iniWrite(file, u"A", u"z", u"3");
    EXPECT_EQ(contents(), "[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n");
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
    EXPECT_FALSE(std::filesystem::exists(folder / "SETTINGS.INI.tmp"));

    const std::filesystem::path taken = folder / "TAKEN.INI";
    std::filesystem::create_directories(taken / "inside");  // a folder that no file can replace
    EXPECT_THROW(iniWrite(taken, u"Save", u"Slot0", u"x"), Error);
    EXPECT_FALSE(std::filesystem::exists(folder / "TAKEN.INI.tmp"));
    EXPECT_EQ(iniReadString(taken, u"Save", u"Slot0", u"none"), u"none") << "a folder reads as an empty file";
}

}  // namespace
}  // namespace yeb
