// The settings files: what the menu's first load and each showing read, with the game's configuration from the
// container, and what each dialog's OK writes.
#include "app/frontend/settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <vector>

#include "base/paths.h"
#include "base/text.h"
#include "support/container_writer.h"
#include "support/temp_folder.h"

namespace yeb {
namespace {

// Binary mode keeps "\r\n" as written, which the test of the written file compares exactly. A file
// that cannot be opened reads as an empty string.
std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const std::filesystem::path& path, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the code under test opens the file. Existing content is replaced.
    std::ofstream(path, std::ios::binary) << text;
}

// The game's configuration as the menu gets it: through a container the test-side writer makes.
GameConfig configFromContainer(const std::optional<std::string>& dataIni) {
    test::ContainerSpec plan;
    // This entry is there in every case, so a container without DATA.INI is still not an empty
    // one.
    plan.entries.emplace_back("INTRO.yst", test::textBytes("x"));
    if (dataIni) plan.entries.emplace_back("DATA.INI", test::textBytes(*dataIni));
    Resources resources;
    resources.assign(parseResourceContainer(test::writeContainer(plan), u"DATA.YRC", 50, 1u << 20));
    return GameConfig::fromResources(resources);
}

// What the menu's first load and a showing read from the game folder's SETTINGS.INI (nothing: no file) and the
// container's DATA.INI (nothing: no entry); what they reported is added to reports.
Settings firstLoadAndShowing(const std::optional<std::string>& settingsIni, const std::optional<std::string>& dataIni,
                             std::vector<std::u16string>& reports) {
    // The folder object ends with this call, so callers may inspect the returned settings but not
    // read or write files through their gameFolder.
    test::TempFolder folder;
    if (settingsIni) writeText(folder / "SETTINGS.INI", *settingsIni);
    Settings settings;
    settings.gameFolder = folder.path();
    const GameConfig config = configFromContainer(dataIni);
    // Copies each line into a string of its own, because the view is only sure to be valid during
    // the call.
    const ValueReport report = [&](std::u16string_view line) { reports.emplace_back(line); };
    // Both reads fill the same Settings and the same report list, in the order the menu makes
    // them. The range test counts one report over the two calls together, so a bad value must not
    // be told twice.
    readFirstSettings(settings, config, report);
    refreshScreenSettings(settings, config, report);
    return settings;
}

// One pair of input files and the checks on what they turn into. An absent file and an empty one
// are different inputs, hence the optionals.
struct SettingsCase {
    const char* name;
    std::optional<std::string> settingsIni;  // nothing: no file
    std::optional<std::string> dataIni;      // nothing: no entry in the container
    std::function<void(const Settings&)> check;
};

TEST(SettingsTest, FirstLoadAndShowingReadTheFilesAsPlayersAndEditorsWriteThem) {
    const std::string banner = "// Made by the editor\n// banner line\n";
    const SettingsCase cases[] = {
        {"no file and no configuration: every default", std::nullopt, std::nullopt,
         [](const Settings& s) {
             EXPECT_EQ(s.renderAdapter, 0);
             EXPECT_EQ(s.renderDeviceType, 1);
             // Flags use -1 for true and 0 for false, so without any files sound is on and voice
             // is off.
             EXPECT_EQ(s.soundEnabled, -1);
             EXPECT_EQ(s.soundVolume, 100);
             EXPECT_EQ(s.voiceEnabled, 0);
             EXPECT_EQ(s.voiceVolume, 100);
             EXPECT_EQ(s.detailGamma, -1);
             EXPECT_EQ(s.textInterval, 15);
             EXPECT_EQ(s.screenFormat, 23);
             EXPECT_EQ(s.screenRefresh, 0);
             EXPECT_EQ(s.windowed, 0);
             EXPECT_EQ(s.screenWidth, 800);
             EXPECT_EQ(s.screenHeight, 600);
         }},
        {"Fullscreen=0 and no Windowed key: windowed; the game's video size is the screen default", std::nullopt,
         banner + "[Main Menu]\nFullscreen=0\nVideo Width=640\nVideo Height=480\nVoice=1\n",
         [](const Settings& s) {
             // The flag is turned around on its way: Fullscreen=0 in DATA.INI becomes windowed -1,
             // while the case above, with no key at all, ends at 0.
             EXPECT_EQ(s.windowed, -1);
             EXPECT_EQ(s.gameVideoWidth, 640);
             EXPECT_EQ(s.screenWidth, 640);
             EXPECT_EQ(s.screenHeight, 480);
             EXPECT_EQ(s.voiceEnabled, -1);  // the game's Voice is the default of the player's
         }},
        {"mixed case names, \"1\" Booleans and leading digits",
         "[render]\nWIDTH=912abc\nwindowed=1\n[SOUND2]\nenable=0\n"
         "[Detail]\nGamma=0\nShade=1\nTextInterval=7ms\n",
         "[Main Menu]\nFullscreen=1\n",
         [](const Settings& s) {
             // Section and key names match in any mix of case, and a number ends at its first
             // character that is not a digit, so "912abc" gives 912.
             EXPECT_EQ(s.screenWidth, 912);
             // The file says 1 but memory holds -1, the one form of true. The player's key also
             // beats Fullscreen=1, which alone would have given 0.
             EXPECT_EQ(s.windowed, -1);
             EXPECT_EQ(s.soundEnabled, 0);
             EXPECT_EQ(s.detailGamma, 0);
             EXPECT_EQ(s.detailShade, -1);
             EXPECT_EQ(s.textInterval, 7);
         }},
        {"the player's keys win over the game's defaults",
         "[Voice]\nEnable=0\nIndex=3\nRate=-10\n[Render]\nWindowed=0\n", "[Main Menu]\nVoice=-1\nFullscreen=0\n",
         [](const Settings& s) {
             // DATA.INI has Voice=-1, which would turn the voice on if the player's Enable=0 did
             // not come first.
             EXPECT_EQ(s.voiceEnabled, 0);
             EXPECT_EQ(s.voiceIndex, 3);
             EXPECT_EQ(s.voiceRate, -10);
             // Without the player's Windowed=0, Fullscreen=0 would have made this -1.
             EXPECT_EQ(s.windowed, 0);
         }},
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::u16string> reports;
        c.check(firstLoadAndShowing(c.settingsIni, c.dataIni, reports));
        // The message part is evaluated only when the check fails, so front() is never called on
        // an empty list.
        EXPECT_TRUE(reports.empty()) << toUtf8(reports.front());
    }
}

// Values a player's editor, a damaged file or an attacker may leave: each takes its default, with one line in
// the report that names the file, the key and the value.
TEST(SettingsTest, ValuesOutOfTheirRangeTakeTheirDefaultsWithOneReportEach) {
    // The reported text is a fragment that has to occur in the single report. Where a case spells
    // out the whole sentence, it also pins the accepted range or the value used instead.
    struct RangeCase {
        const char* name;
        std::string settingsIni;
        std::string dataIni;
        std::function<void(const Settings&)> check;
        const char16_t* reported;
    };
    const RangeCase cases[] = {
        {"a height past any window", "[Render]\nHeight=99999999999\n", "[Main Menu]\nVideo Height=768\n",
         [](const Settings& s) {
             // The number is larger than 32 bits can hold, so this covers overflow as well as
             // range. The replacement is the game's own 768, not the built-in 600.
             EXPECT_EQ(s.screenHeight, 768);
             // The game's Video Height changes only the screen height; the full screen height
             // keeps its own default.
             EXPECT_EQ(s.fullScreenHeight, 600);
         },
         u"SETTINGS.INI [Render] Height=99999999999 is not a number from 240 to 16384; 768 is used instead."},
        {"a negative width", "[Render]\nWidth=-800\n", "", [](const Settings& s) { EXPECT_EQ(s.screenWidth, 800); },
         u"SETTINGS.INI [Render] Width=-800"},
        {"an adapter index past any list", "[Render]\nAdapter=4000\n", "",
         [](const Settings& s) { EXPECT_EQ(s.renderAdapter, 0); }, u"[Render] Adapter=4000"},
        {"a device type that does not exist", "[Render]\nDevice=7\n", "",
         [](const Settings& s) { EXPECT_EQ(s.renderDeviceType, 1); }, u"[Render] Device=7"},
        {"a format no mode is offered in", "[Render]\nFormat=27\n", "",
         [](const Settings& s) { EXPECT_EQ(s.screenFormat, 23); }, u"[Render] Format=27"},
        {"a word for a flag", "[Render]\nWindowed=banana\n", "[Main Menu]\nFullscreen=0\n",
         [](const Settings& s) { EXPECT_EQ(s.windowed, -1); },
         u"SETTINGS.INI [Render] Windowed=banana is not a number; -1 is used instead."},
        {"a text interval past the slider", "[Detail]\nTextInterval=0\n", "",
         [](const Settings& s) { EXPECT_EQ(s.textInterval, 15); }, u"[Detail] TextInterval=0"},
        {"a rate past the slider", "[Voice]\nRate=11\n", "", [](const Settings& s) { EXPECT_EQ(s.voiceRate, 0); },
         u"[Voice] Rate=11"},
        {"a volume past the slider", "[Sound2]\nVolume=101\n", "",
         [](const Settings& s) { EXPECT_EQ(s.soundVolume, 100); }, u"[Sound2] Volume=101"},
        {"the game's design size too small", "", "[Main Menu]\nVideo Width=10\n",
         [](const Settings& s) {
             // Here the game's own file holds the bad value. The 10 is replaced by 800 before it
             // serves as the default of the screen width, so the fault is reported once and does
             // not travel on.
             EXPECT_EQ(s.gameVideoWidth, 800);
             EXPECT_EQ(s.screenWidth, 800);
         },
         u"DATA.INI [Main Menu] Video Width=10"},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::u16string> reports;
        c.check(firstLoadAndShowing(c.settingsIni, c.dataIni, reports));
        // Has to be an ASSERT, since the next line reads reports[0]. A failure ends the whole
        // test, so the cases after it do not run.
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_NE(reports[0].find(c.reported), std::u16string::npos) << toUtf8(reports[0]);
    }
}

TEST(SettingsTest, ASizeTheDisplayCannotOpenFallsBackToTheLargestThatFits) {
    // The usable area is less tall than the 1280 by 1024 mode, so a window and a full screen mode
    // are held to different limits.
    const DisplayLimits limits{.adapterCount = 1,
                               .usableWidth = 1280,
                               .usableHeight = 1000,
                               .modes = {{640, 480, 60, 22}, {1024, 768, 60, 22}, {1280, 1024, 60, 22}}};
    // Holds the requested mode and size, the size expected after fitting, and whether the player
    // is told of a change.
    struct FitCase {
        const char* name;
        std::int16_t windowed;
        std::int32_t width, height, adapter;
        std::int32_t fittedWidth, fittedHeight;
        bool reported;
    };
    // The same 1100 by 800 gives two answers. In full screen it must be a listed mode, so 1280 is
    // too wide and 1024 by 768 is the largest left; as a window it stays as it is. A window of
    // 1600 by 1200 is cut on each side to 1280 by 1000.
    const FitCase cases[] = {
        {"a mode the display has", 0, 1024, 768, 0, 1024, 768, false},
        {"no such mode: the largest within it", 0, 1100, 800, 0, 1024, 768, true},
        {"nothing within it: the smallest mode", 0, 320, 240, 0, 640, 480, true},
        {"a window that fits", -1, 1100, 800, 0, 1100, 800, false},
        {"a window past the usable area", -1, 1600, 1200, 0, 1280, 1000, true},
        {"an adapter past the list", -1, 800, 600, 2, 800, 600, true},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameRunSettings settings;
        settings.windowed = c.windowed;
        settings.screenWidth = c.width;
        settings.screenHeight = c.height;
        // No listed mode is 1100 by 900, so this size needs replacing in each case, including the
        // windowed ones.
        settings.fullScreenWidth = 1100;
        settings.fullScreenHeight = 900;
        settings.render.renderAdapter = c.adapter;
        std::vector<std::u16string> reports;
        const GameRunSettings fitted =
            fitToDisplay(settings, limits, [&](std::u16string_view line) { reports.emplace_back(line); });
        EXPECT_EQ(fitted.screenWidth, c.fittedWidth);
        EXPECT_EQ(fitted.screenHeight, c.fittedHeight);
        // With one adapter, 0 is the only valid index. The last case asks for 2 and comes back to
        // 0 with its window size unchanged.
        EXPECT_EQ(fitted.render.renderAdapter, 0);
        // Replacing the full screen size is not reported by itself: the first case expects no
        // line, although its 1100 by 900 becomes 1024 by 768.
        EXPECT_EQ(reports.size(), c.reported ? 1u : 0u);
        // The switch to full screen during play gets a mode the display has.
        EXPECT_EQ(fitted.fullScreenWidth, 1024);
        EXPECT_EQ(fitted.fullScreenHeight, 768);
    }
}

TEST(SettingsTest, ConfigurationTextsKeepAtMost254Characters) {
    test::TempFolder folder;
    // A text of 300 characters is cut to its first 254, not refused or replaced.
    const GameConfig config = configFromContainer("[Main Menu]\nFooter=" + std::string(300, 'f') + "\n");
    EXPECT_EQ(config.readString(u"Footer", u"#"), std::u16string(254, u'f'));
}

// Only the keys changed from what the dialog showed are written, each section's in its key order.
TEST(SettingsTest, EachOkWritesItsChangedKeysInItsKeyOrder) {
    test::TempFolder folder;
    // Stands for what the dialog showed, here all defaults. Device and Format are left equal to
    // it, which is why they are missing from the expected file.
    const Settings shown;
    Settings settings;
    settings.gameFolder = folder.path();
    settings.renderAdapter = 1;
    settings.screenWidth = 1024;
    settings.screenHeight = 768;
    settings.screenRefresh = 75;
    settings.windowed = 1;  // any true value is written as -1
    // Gamma starts as -1, so turning it off is a change and is written as 0.
    settings.detailGamma = 0;
    settings.textInterval = 50;
    // A whole number is written without decimals, as "6". Tempo goes to [Sound] while the volume
    // goes to [Sound2], both from the one sound call.
    settings.soundTempo = 6.0f;
    settings.soundVolume = 40;
    settings.voiceRate = -3;
    // The four calls add to the same file, and its sections follow the order of the calls, so
    // reordering these lines changes the text expected below.
    ASSERT_TRUE(writeVideoSettings(settings, shown));
    ASSERT_TRUE(writeDetailSettings(settings, shown));
    ASSERT_TRUE(writeSoundSettings(settings, shown));
    ASSERT_TRUE(writeVoiceSettings(settings, shown));
    EXPECT_EQ(readText(folder / "SETTINGS.INI"),
              "[Render]\r\nAdapter=1\r\nWidth=1024\r\nHeight=768\r\nRefresh=75\r\nWindowed=-1\r\n"
              "[Detail]\r\nGamma=0\r\nTextInterval=50\r\n[Sound]\r\nTempo=6\r\n[Sound2]\r\nVolume=40\r\n"
              "[Voice]\r\nRate=-3\r\n");
    // Tempo is never read back.
    Settings again;
    again.gameFolder = folder.path();
    // The callback fails the test on any line, so what the writers produce must read back without
    // a complaint.
    readFirstSettings(again, {}, [](std::u16string_view line) { FAIL() << toUtf8(line); });
    EXPECT_EQ(again.soundTempo, 0.0f);
    EXPECT_EQ(again.textInterval, 50);
}

TEST(SettingsTest, AWriteThatFailsIsQuietAndMemoryKeepsTheValue) {
    test::TempFolder folder;
    writeText(folder / "game", "a file where the game folder should be");  // fails for every user, root too
    Settings settings;
    // The game folder's path now names a plain file, so SETTINGS.INI cannot be created beneath it.
    settings.gameFolder = folder / "game";
    settings.textInterval = 33;
    // Failure is told only through the return value here, because this test sets no writeFailures.
    EXPECT_FALSE(writeDetailSettings(settings, Settings{}));
    EXPECT_EQ(settings.textInterval, 33);
    // The file in the way must survive the failed write unchanged.
    EXPECT_EQ(readText(folder / "game"), "a file where the game folder should be");
}

TEST(SettingsTest, AFileThatCannotBeWrittenIsToldOnceWithItsNameAndReason) {
    test::TempFolder folder;
    std::filesystem::create_directory(folder / "SETTINGS.INI");  // a folder where the file should be
    std::vector<std::u16string> told;
    // Declared before settings, which keeps only a pointer to it, so it is destroyed after
    // settings.
    WriteFailures failures{[&](std::u16string_view text) { told.emplace_back(text); }};
    Settings settings;
    settings.gameFolder = folder.path();
    settings.writeFailures = &failures;
    settings.textInterval = 33;
    settings.screenWidth = 1024;
    EXPECT_FALSE(writeDetailSettings(settings, Settings{}));
    // The second write fails on the same file. It still returns false, but adds no second message,
    // because both calls share one WriteFailures object.
    EXPECT_FALSE(writeVideoSettings(settings, Settings{}));
    // Stops the test here if nothing was told, since the next lines read told[0].
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(fromPath(folder / "SETTINGS.INI")), std::u16string::npos) << toUtf8(told[0]);
    // Looks only for the opening bracket, as the wording of the reason can differ between systems.
    EXPECT_NE(told[0].find(u"("), std::u16string::npos) << "the reason is given: " << toUtf8(told[0]);
}

TEST(SettingsTest, SaveSlotsHaveDefaultNamesAndFilesInTheGameFolder) {
    test::TempFolder folder;
    // Keys count from 0 while default names count from 1: Slot2 fills the third entry, and the
    // missing Slot0 and Slot3 become "Slot 1" and "Slot 4". Slot1 holds one blank, which counts as
    // a name and is kept.
    writeText(folder / "SETTINGS.INI", "[Save]\nSlot2=Before the bridge\nSlot1= \n");
    Settings settings;
    settings.gameFolder = folder.path();
    EXPECT_EQ(saveSlotNames(settings),
              (std::array<std::u16string, SaveSlotCount>{u"Slot 1", u" ", u"Before the bridge", u"Slot 4"}));
    // The file name uses the index as it is, so the slot shown as "Slot 4" is saved in SAVE3.YSV.
    EXPECT_EQ(saveSlotFile(settings, 3), folder.path() / "SAVE3.YSV");
}

TEST(SettingsTest, TheGameFolderIsAlwaysAnAbsoluteFolder) {
    const std::filesystem::path start = "/home/player/games";
    const std::filesystem::path program = "/opt/yeb";
    // An absolute container path decides alone; the start and program folders play no part.
    EXPECT_EQ(chooseGameFolder("/data/brass/DATA.YRC", start, program), "/data/brass");
    // A relative path is taken from the start folder, not from the program's.
    EXPECT_EQ(chooseGameFolder("brass/DATA.YRC", start, program), "/home/player/games/brass");
    // A bare file name has an empty parent path, so the start folder itself is the answer.
    EXPECT_EQ(chooseGameFolder("DATA.YRC", start, program), start);  // never the file system's root
    // With no container named at all, the program's folder is used instead of the start folder.
    EXPECT_EQ(chooseGameFolder("", start, program), program);
}

}  // namespace
}  // namespace yeb
