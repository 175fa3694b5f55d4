// The option dialogs and the Load Saved Game dialog on a recording host: what they list and preselect, what OK
// stores in memory and in SETTINGS.INI, and the inputs OK refuses.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "app/frontend/front_end.h"
#include "app/frontend/input_settings.h"
#include "recording_host.h"
#include "support/recording_message_boxes.h"
#include "support/temp_folder.h"

namespace yeb {
namespace {

// Two actions of the controls table: their key slots.
constexpr int UseItemSlot = 31, JumpSlot = 38;

// Holds everything a dialog needs without any view. Tests build dialogs directly on context(), or
// drive a FrontEnd over it, then check the settings in memory and the text on disk.
struct DialogFixture {
    explicit DialogFixture(std::string dataIni = "[Main Menu]\n") : config(std::move(dataIni)) {
        settings.gameFolder = folder.path();
        // Each mode is width, height, refresh rate and format. The list is mixed on purpose:
        // 640x480, 1280x1024 and format 27 are filtered out by the video dialog, which leaves four
        // entries in this order.
        host.modes = {{640, 480, 60, 22},  {800, 600, 60, 22},  {800, 600, 75, 23},  {800, 600, 60, 27},
                      {1024, 768, 60, 22}, {1024, 768, 75, 20}, {1280, 1024, 60, 22}};
    }
    // Each call describes the same members, so dialogs made from separate calls share one set of
    // settings and one log. The fixture must outlive whatever is built on it.
    FrontEndContext context() { return {settings, config, host, boxes, folder.path(), errorLog}; }
    std::string settingsText() const {
        // Read in binary so that the carriage returns the writer puts at line ends can be
        // compared. A missing file gives an empty text, which lets a test search the result
        // without checking that the file exists.
        std::ifstream in(folder / "SETTINGS.INI", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    test::TempFolder folder;
    Settings settings;
    GameConfig config;
    test::RecordingHost host;
    test::RecordingMessageBoxes boxes;
    std::vector<std::u16string> logTold;  // what the error log told the player
    // The callback holds this fixture's address and appends to the list above, so the list is
    // declared first and the fixture must not be copied or moved.
    ErrorLog errorLog{folder.path(), [this](std::u16string_view text) { logTold.emplace_back(text); }};
};

// Two copies of the program on one game folder, each with the same dialog open: each OK writes what its player
// changed over what the other copy wrote meanwhile, and a key its player left alone keeps the other's choice.
TEST(OptionDialogsTest, TwoCopiesOnOneFolderKeepEachOthersChanges) {
    const std::string dataIni = "[Main Menu]\nDetail Options=Detail\nInput Options=Input\n";
    DialogFixture first(dataIni), second(dataIni);
    // Points the second copy at the first one's folder before its front end is made and opened, so
    // that both start from the same files.
    second.settings.gameFolder = first.folder.path();
    FrontEnd one(first.context());
    FrontEnd other(second.context());
    ASSERT_TRUE(one.open());
    ASSERT_TRUE(other.open());
    constexpr std::uint32_t J = KeyboardKey | 0x24, K = KeyboardKey | 0x25;

    // Both dialogs are open before either is closed with OK, so each holds the bindings as they
    // were before the other wrote.
    one.pressMenuButton(InputOptionsButton);
    other.pressMenuButton(InputOptionsButton);
    one.inputOptions()->choose(JumpSlot);
    ASSERT_TRUE(one.inputOptions()->pressed(J));
    other.inputOptions()->choose(UseItemSlot);
    ASSERT_TRUE(other.inputOptions()->pressed(K));
    one.closeDialog(true);
    // The second OK is the one that could do harm: writing its whole table would put Jump back to
    // the key it had when this dialog opened.
    other.closeDialog(true);
    // A new view-only dialog shows what the file holds, not what either copy has in memory.
    const InputOptions controls(first.folder.path(), false, [](std::u16string_view) {});
    EXPECT_EQ(controls.controlOf(JumpSlot), u"J");
    EXPECT_EQ(controls.controlOf(UseItemSlot), u"K");

    // The same race on SETTINGS.INI: one copy changes a check box and the other a slider of the
    // same section, and both values must survive.
    one.pressMenuButton(DetailOptionsButton);
    other.pressMenuButton(DetailOptionsButton);
    one.detail()->shade = false;
    other.detail()->textInterval.set(40);
    one.closeDialog(true);
    other.closeDialog(true);
    // Starts from fresh settings so that the values checked can only come from the file, not from
    // either player's memory.
    Settings stored;
    stored.gameFolder = first.folder.path();
    readFirstSettings(stored, first.config, [](std::u16string_view) {});
    EXPECT_EQ(stored.detailShade, 0);
    EXPECT_EQ(stored.textInterval, 40);
}

// A file holding a value its reader refuses (the dialog shows the default in its place): OK, with Defaults or
// without, writes the value shown over it, so the file reads cleanly at the next start; a key left alone that
// the file holds readably, however it is spelt, stays as it is.
TEST(OptionDialogsTest, OkMendsAValueItsFileHoldsUnreadably) {
    struct MendCase {
        int button;
        bool defaults;  // Defaults pressed before OK
        const char* file;
        const char* before;
        // The whole file as expected afterwards. Lines that went in with a bare newline come out
        // with a carriage return as well, even those whose value is kept.
        const char* after;
    };
    // Each file pairs a value that must be mended with one that must stay. Key1=00 and Volume=070
    // are oddly spelt but readable, so they keep their spelling, while TextInterval=99 lies above
    // the slider's 50 and becomes the default 15.
    const MendCase cases[] = {
        {InputOptionsButton, true, "INPUT.INI", "[DIActionMapYeb-09]\nKey1=00\nKey0=999\n",
         "[DIActionMapYeb-09]\r\nKey1=00\r\nKey0=0\r\n"},
        {InputOptionsButton, false, "INPUT.INI", "[DIActionMapYeb-09]\nControl8=20480\n",  // 0x5000: no such kind
         "[DIActionMapYeb-09]\r\nControl8=0\r\n"},
        {DetailOptionsButton, false, "SETTINGS.INI", "[Detail]\nShade=1\nTextInterval=99\n",
         "[Detail]\r\nShade=1\r\nTextInterval=15\r\n"},
        {SoundOptionsButton, false, "SETTINGS.INI", "[Sound2]\nEnable=1\nVolume=loud\n",
         "[Sound2]\r\nEnable=1\r\nVolume=100\r\n"},
        {VoiceOptionsButton, false, "SETTINGS.INI", "[Voice]\nVolume=070\nRate=-11\n",
         "[Voice]\r\nVolume=070\r\nRate=0\r\n"},
        {VideoOptionsButton, false, "SETTINGS.INI", "[Render]\nWindowed=1\nFormat=27\n",  // no format offered
         "[Render]\r\nWindowed=1\r\nFormat=23\r\n"},
    };
    for (const MendCase& c : cases) {
        SCOPED_TRACE(c.before);
        DialogFixture f(
            "[Main Menu]\nVideo Options=Video\nDetail Options=Detail\nInput Options=Input\nSound Options=Sound\n"
            "Voice Options=Voice\n");
        std::ofstream(f.folder / c.file) << c.before;
        // Reads the settings as a start would, into fresh objects, and collects a line for each
        // value refused. It runs once before the dialog and once after, so the two results compare
        // directly.
        const auto refusals = [&f] {
            std::vector<std::u16string> lines;
            const ValueReport report = [&](std::u16string_view line) { lines.emplace_back(line); };
            Settings read;
            read.gameFolder = f.folder.path();
            readFirstSettings(read, f.config, report);
            refreshScreenSettings(read, f.config, report);
            readInputSettings(f.folder.path(), report);
            return lines;
        };
        // Exactly one refusal beforehand shows that the bad value is really refused and that its
        // oddly spelt neighbour is not.
        ASSERT_EQ(refusals().size(), 1u);
        FrontEnd frontEnd(f.context());
        ASSERT_TRUE(frontEnd.open());
        frontEnd.pressMenuButton(c.button);
        ASSERT_NE(frontEnd.form(), FrontEndForm::Menu);
        // Only cases that open the controls dialog may set this flag, since the other dialogs
        // leave inputOptions() empty.
        if (c.defaults) frontEnd.inputOptions()->restoreDefaults();
        // The player has changed nothing here, yet OK must write: the value shown differs from
        // what the file can be read as.
        frontEnd.closeDialog(true);
        EXPECT_EQ(frontEnd.form(), FrontEndForm::Menu);
        // Opened only now, after the dialog has closed and the file has been written.
        std::ifstream in(f.folder / c.file, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.after);
        // Any line still reported fails the test with its own text, which names the value better
        // than a bare count would.
        for (const std::u16string& line : refusals()) ADD_FAILURE() << toUtf8(line);
    }
}

TEST(VideoOptionsTest, ModesAreFilteredByRangeFormatAndTheGamesSize) {
    struct FilterCase {
        const char* dataIni;
        std::vector<std::u16string> modes;
        // Whether the width and height boxes can be used, which follows from the game allowing the
        // resolution to change.
        bool sizeBoxes;
    };
    // From the seven modes of the fixture the first case keeps four. With the resolution fixed,
    // only those of the game's own size remain: two at the default 800x600. At 640x480 none do,
    // even though the host offers that size, because it is below the range the list accepts.
    const FilterCase cases[] = {
        {"[Main Menu]\n",
         {u"800x600x60Hz 32bit ID:22", u"800x600x75Hz 16bit ID:23", u"1024x768x60Hz 32bit ID:22",
          u"1024x768x75Hz 24bit ID:20"},
         true},
        {"[Main Menu]\nResolution Change=0\n", {u"800x600x60Hz 32bit ID:22", u"800x600x75Hz 16bit ID:23"}, false},
        {"[Main Menu]\nResolution Change=0\nVideo Width=640\nVideo Height=480\n", {}, false},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.dataIni);
        DialogFixture f(c.dataIni);
        VideoOptions video(f.context());
        ASSERT_TRUE(video.load());
        EXPECT_EQ(video.modes, c.modes);
        EXPECT_EQ(video.sizeBoxesEnabled, c.sizeBoxes);
        // Choosing between window and full screen is a separate permission, so it stays usable
        // even where the resolution is fixed.
        EXPECT_TRUE(video.windowCheckEnabled);
    }
}

TEST(VideoOptionsTest, TheStoredModeIsPreselectedOnlyByItsExactLabel) {
    struct PreselectCase {
        int width, height, refresh, format;
        // Index into the filtered list, not into the host's modes.
        int selected;
    };
    // The stored numbers are turned into a label and looked up whole. 800x600 at 75 Hz in format
    // 23 is entry 1; with format 22 no label matches, and the choice stays at 0 instead of going
    // to the nearest mode.
    const PreselectCase cases[] = {
        {800, 600, 75, 23, 1},
        {800, 600, 75, 22, 0},  // another format: the first entry stays
        {800, 600, 85, 23, 0},  // another rate
        {1024, 768, 75, 20, 3},
    };
    for (const PreselectCase& c : cases) {
        DialogFixture f;
        f.settings.screenWidth = c.width;
        f.settings.screenHeight = c.height;
        f.settings.screenRefresh = c.refresh;
        f.settings.screenFormat = c.format;
        VideoOptions video(f.context());
        ASSERT_TRUE(video.load());
        EXPECT_EQ(video.mode, c.selected) << c.width << "x" << c.height << "x" << c.refresh << " " << c.format;
    }
}

TEST(VideoOptionsTest, OkReadsTheModeBackFromItsLabelAndWritesTheKeysChanged) {
    // Forbidding the change between window and full screen disables the window check box.
    DialogFixture f("[Main Menu]\nFullscreen Change=0\n");
    // With the reference device available there is a second entry, Software Rendering. The stored
    // device type 2 selects it at index 1, so the list index and the stored type are different
    // numbers.
    f.host.referenceAvailable = true;
    f.host.adapterNames = {"First", "Second"};
    f.settings.renderAdapter = 1;
    f.settings.renderDeviceType = 2;
    // No listed mode runs at 85 Hz, so whichever mode is chosen, the refresh rate counts as
    // changed and has to appear in the file.
    f.settings.screenRefresh = 85;
    VideoOptions video(f.context());
    ASSERT_TRUE(video.load());
    EXPECT_FALSE(video.windowCheckEnabled);
    EXPECT_EQ(video.adapter, 1);
    ASSERT_EQ(video.devices.size(), 2u);
    EXPECT_EQ(video.devices[1].text, u"Software Rendering");
    EXPECT_EQ(video.device, 1);
    // OK takes the four numbers out of this entry's label, so the label's layout is a contract
    // between the code that builds the list and the code that stores the choice.
    video.mode = 2;  // 1024x768x60Hz 32bit ID:22
    ASSERT_TRUE(video.ok());
    EXPECT_EQ(f.settings.screenWidth, 1024);
    EXPECT_EQ(f.settings.screenHeight, 768);
    EXPECT_EQ(f.settings.screenRefresh, 60);
    EXPECT_EQ(f.settings.screenFormat, 22);
    EXPECT_EQ(f.settings.windowed, 0);
    // The adapter, the device and the window mode stay as they were: only the mode's keys are written.
    EXPECT_EQ(f.settingsText(), "[Render]\r\nWidth=1024\r\nHeight=768\r\nFormat=22\r\nRefresh=60\r\n");
}

TEST(VideoOptionsTest, WindowedOkNeedsWholeSizesWithinTheDesktopAndKeepsFormatAndRefresh) {
    struct SizeCase {
        const char16_t *width, *height;
        bool accepted;
    };
    // The smallest window is 320x240 and the largest is the desktop, here 1920x1080; 319 and 1921
    // are each one step outside. The text must be digits alone, so a sign, a leading space, a
    // trailing letter or an empty box is refused even where a number could be read.
    const SizeCase cases[] = {
        {u"640", u"480", true},   {u"320", u"240", true},   {u"1920", u"1080", true},  {u"319", u"480", false},
        {u"1921", u"480", false}, {u"0", u"0", false},      {u"64a", u"480", false},   {u"", u"480", false},
        {u"-640", u"480", false}, {u" 640", u"480", false}, {u"10000", u"480", false},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(toUtf8(std::u16string(c.width) + u"x" + c.height));
        DialogFixture f;
        // No entry of the mode list has format 24 or 70 Hz. If windowed OK copied these from the
        // list, the checks at the end would show it.
        f.settings.screenFormat = 24;
        f.settings.screenRefresh = 70;
        VideoOptions video(f.context());
        ASSERT_TRUE(video.load());
        video.setWindowed(true);
        video.widthText = c.width;
        video.heightText = c.height;
        EXPECT_EQ(video.okEnabled(), c.accepted);
        // ok() refuses on its own and does not rely on the button being disabled, so a caller that
        // skips okEnabled() still stores nothing.
        EXPECT_EQ(video.ok(), c.accepted);
        // A refused size must not leave even an empty settings file behind.
        EXPECT_EQ(std::filesystem::exists(f.folder / "SETTINGS.INI"), c.accepted);
        if (c.accepted) {
            // On is stored as -1 and off as 0, so code that compares the flag with 1 would go
            // wrong.
            EXPECT_EQ(f.settings.windowed, -1);
            EXPECT_EQ(f.settings.screenFormat, 24);
            EXPECT_EQ(f.settings.screenRefresh, 70);
        }
    }
}

// Settings that no longer fit (an adapter taken out, a window larger than the desktop) still open the dialog on
// choices OK can take.
TEST(VideoOptionsTest, StoredChoicesThatNoLongerFitOpenOnValidOnes) {
    DialogFixture f;
    // The stored adapter is not in the host's list, so the dialog falls back to the first one and
    // fills its devices and modes from there.
    f.settings.renderAdapter = 3;
    f.settings.screenWidth = 5000;
    f.settings.screenHeight = 4000;
    f.settings.windowed = -1;
    VideoOptions video(f.context());
    ASSERT_TRUE(video.load());
    EXPECT_EQ(video.adapter, 0);
    EXPECT_FALSE(video.devices.empty());
    EXPECT_FALSE(video.modes.empty());
    // Each side is cut to the desktop separately, 5000 to 1920 and 4000 to 1080, so the boxes open
    // on a size OK accepts.
    EXPECT_EQ(video.widthText, u"1920");
    EXPECT_EQ(video.heightText, u"1080");
    EXPECT_TRUE(video.okEnabled());
    // Switching to full screen makes OK depend on the mode list instead of the boxes, so both ways
    // of playing must have opened on something valid.
    video.setWindowed(false);
    EXPECT_TRUE(video.okEnabled());
}

TEST(VideoOptionsTest, NothingToChooseKeepsOkDisabledAndNoAdapterClosesWithABox) {
    DialogFixture empty("[Main Menu]\nResolution Change=0\nVideo Width=640\nVideo Height=480\n");
    VideoOptions noMode(empty.context());
    ASSERT_TRUE(noMode.load());
    // With no entries there is no index to point at, so -1 stands for no choice and OK has to
    // check for it before reading a label.
    EXPECT_EQ(noMode.mode, -1);
    EXPECT_FALSE(noMode.okEnabled());
    EXPECT_FALSE(noMode.ok());
    noMode.setWindowed(true);  // an empty list leaves windowed play
    noMode.widthText = u"800";
    noMode.heightText = u"600";
    EXPECT_TRUE(noMode.okEnabled());

    DialogFixture none;
    none.host.adapterNames.clear();
    FrontEnd frontEnd(none.context());
    // A missing adapter does not stop the menu from opening; it matters only when the video dialog
    // loads.
    ASSERT_TRUE(frontEnd.open());
    // The menu has no Video Options caption here; open the dialog itself as the menu would.
    VideoOptions video(none.context());
    // A false result means the player has already been told by a box, so the caller should drop
    // the dialog and add no message of its own.
    EXPECT_FALSE(video.load());
    ASSERT_EQ(none.boxes.shown.size(), 1u);
    EXPECT_EQ(none.boxes.shown[0].caption, u"DirectX 8 : Direct3D 8 General Error");
    EXPECT_EQ(none.boxes.shown[0].icon, MessageIcon::Information);
}

TEST(OptionDialogsTest, DetailShowsTheIntervalAndOkWritesTheKeysChanged) {
    DialogFixture f;
    // Voice has to be on before the dialog is made, since its constructor is what speaks the title
    // checked below.
    f.settings.voiceEnabled = -1;
    DetailOptions detail(f.context());
    EXPECT_EQ(detail.intervalLabel(), u"Text Interval : 15ms per character");
    EXPECT_EQ(f.host.log, (std::vector<std::string>{"speak \"Deetail Options\" 3"}));
    detail.textInterval.set(50);
    detail.gamma = false;
    // The label is worked out from the slider's present position, so it follows a change at once,
    // before OK.
    EXPECT_EQ(detail.intervalLabel(), u"Text Interval : 50ms per character");
    detail.ok();
    EXPECT_EQ(f.settings.detailGamma, 0);
    EXPECT_EQ(f.settings.textInterval, 50);
    // Shade was left alone and is absent: a key is written only when its value differs from the
    // one the dialog opened with.
    EXPECT_EQ(f.settingsText(), "[Detail]\r\nGamma=0\r\nTextInterval=50\r\n");
}

TEST(OptionDialogsTest, SlidersOpenClampedAndOkStoresTheClampedPositions) {
    DialogFixture f;
    // Each stored value lies outside its slider's range and opens at the nearest end: 900 at 50,
    // -5 at 0, 40 at 10 and 101 at 100.
    f.settings.textInterval = 900;
    f.settings.soundVolume = -5;
    f.settings.soundTempo = 0.0f;  // before the first OK
    f.settings.voiceRate = 40;
    f.settings.voiceVolume = 101;
    DetailOptions detail(f.context());
    SoundOptions sound(f.context());
    VoiceOptions voice(f.context());
    EXPECT_EQ(detail.textInterval.position, 50);
    EXPECT_EQ(sound.tempo.position, 1);
    EXPECT_EQ(sound.volume.position, 0);
    EXPECT_EQ(voice.rate.position, 10);
    EXPECT_EQ(voice.volume.position, 100);
    sound.ok();
    // The tempo goes from 0 to the slider's lowest position, 1, and is stored in memory as a
    // float.
    EXPECT_EQ(f.settings.soundTempo, 1.0f);
    // The hidden tempo, which no player moves, is no change.
    EXPECT_EQ(f.settingsText(), "[Sound2]\r\nVolume=0\r\n");
}

TEST(OptionDialogsTest, VoiceListsTheVoicesAndFallsBackToTheFirst) {
    struct VoiceListCase {
        int count, stored, selected;
    };
    // Index 5 is past the last of three voices and falls back to 0, and 2 is kept. With no voices
    // at all the selection is still 0, so the list must be checked for emptiness before it is
    // indexed.
    for (const VoiceListCase& c : {VoiceListCase{3, 5, 0}, VoiceListCase{3, 2, 2}, VoiceListCase{0, 1, 0}}) {
        SCOPED_TRACE(c.count);
        DialogFixture f;
        f.host.voiceCount = c.count;
        // The voice is made after the count is set and before the dialog, which lists the voices
        // as it is constructed.
        f.host.createVoice();
        f.settings.voiceIndex = c.stored;
        VoiceOptions voice(f.context());
        EXPECT_EQ(voice.voices.size(), static_cast<size_t>(c.count));
        if (c.count > 0) {
            EXPECT_EQ(voice.voices[0], u"voice 0");
        }
        EXPECT_EQ(voice.selected, c.selected);
        voice.ok();
        EXPECT_EQ(f.settings.voiceIndex, c.selected);
        // Written only when the fallback changed it.
        EXPECT_EQ(f.settingsText().find("Index=" + std::to_string(c.selected)) != std::string::npos,
                  c.selected != c.stored);
    }
}

TEST(OptionDialogsTest, CancelAndCloseChangeNothingAndBringTheMenuBack) {
    DialogFixture f("[Main Menu]\nDetail Options=Detail\nSound Options=Sound\nVoice Options=Voice\n");
    FrontEnd frontEnd(f.context());
    ASSERT_TRUE(frontEnd.open());
    for (const int button : {DetailOptionsButton, SoundOptionsButton, VoiceOptionsButton}) {
        frontEnd.pressMenuButton(button);
        ASSERT_NE(frontEnd.form(), FrontEndForm::Menu);
        // Only the open dialog's accessor holds anything, so one of these three lines acts in each
        // round. The change gives Cancel something to discard.
        if (frontEnd.detail()) frontEnd.detail()->textInterval.set(3);
        if (frontEnd.sound()) frontEnd.sound()->volume.set(3);
        if (frontEnd.voice()) frontEnd.voice()->volume.set(3);
        frontEnd.closeDialog(false);
        EXPECT_EQ(frontEnd.form(), FrontEndForm::Menu);
    }
    // These are the defaults, so a 3 here would mean that a cancelled dialog had reached the
    // settings.
    EXPECT_EQ(f.settings.textInterval, 15);
    EXPECT_EQ(f.settings.soundVolume, 100);
    EXPECT_EQ(f.settings.voiceVolume, 100);
    EXPECT_FALSE(std::filesystem::exists(f.folder / "SETTINGS.INI"));
}

// Links planted in the game folder under names of OK's temporary files (the one name all writers once shared,
// and the first this process takes), to a file elsewhere or to none yet: OK writes a file of its own, the
// links' target is neither written nor made, and the links, no file of this writer's, are left as they stand.
TEST(OptionDialogsTest, OkWritesThroughNoLinkPlantedInTheGameFolder) {
    struct LinkCase {
        int button;
        const char* file;
        bool targetExists;
    };
    const LinkCase cases[] = {{DetailOptionsButton, "SETTINGS.INI", true},
                              {DetailOptionsButton, "SETTINGS.INI", false},
                              {InputOptionsButton, "INPUT.INI", true},
                              {InputOptionsButton, "INPUT.INI", false}};
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.targetExists ? " to a file" : " to nothing"));
        DialogFixture f("[Main Menu]\nDetail Options=Detail\nInput Options=Input\n");
        const std::filesystem::path target = f.folder / "elsewhere" / "victim";
        // The target's folder must exist: otherwise a write through a link to nothing would fail
        // by itself, and the test would pass without proving anything.
        std::filesystem::create_directories(target.parent_path());
        if (c.targetExists) std::ofstream(target) << "kept";
        // For process 1234 the settings file gives SETTINGS.INI.tmp and SETTINGS.INI.1234.0.tmp.
        const std::filesystem::path temporaries[] = {
            f.folder / (std::string(c.file) + ".tmp"),
            f.folder / (std::string(c.file) + "." + std::to_string(getpid()) + ".0.tmp")};
        // A symbolic link may point at a file that does not exist, and opening it plainly for
        // writing would create that file.
        for (const std::filesystem::path& temporary : temporaries) std::filesystem::create_symlink(target, temporary);
        FrontEnd frontEnd(f.context());
        ASSERT_TRUE(frontEnd.open());
        frontEnd.pressMenuButton(c.button);
        ASSERT_NE(frontEnd.form(), FrontEndForm::Menu);
        // A change, without which OK writes nothing.
        if (c.button == DetailOptionsButton) {
            frontEnd.detail()->gamma = false;
        } else {
            frontEnd.inputOptions()->choose(JumpSlot);
            frontEnd.inputOptions()->pressed(KeyboardKey | 0x24);
        }
        frontEnd.closeDialog(true);
        // An existing target must keep its text, and a missing one must stay missing; each shows a
        // write through the link in its own way.
        if (c.targetExists) {
            std::ifstream in(target, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
        } else {
            EXPECT_FALSE(std::filesystem::exists(target));
        }
        // symlink_status looks at the name itself and does not follow it, so a settings file that
        // had become a link to a regular file would still fail.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(f.folder / c.file)));
        for (const std::filesystem::path& temporary : temporaries) {
            EXPECT_TRUE(std::filesystem::is_symlink(temporary)) << temporary;
        }
    }
}

TEST(LoadSavedGameTest, SlotsNameTheirGamesAndOnlyPresentOnesStart) {
    DialogFixture f("[Main Menu]\nVoice=0\n");
    // Keys and file names count slots from zero, so Slot2 names slots[2]. The fallback caption
    // counts from one for the player, which is why slots[0] reads Slot 1.
    std::ofstream(f.folder / "SETTINGS.INI") << "[Save]\nSlot2=At the well\n";
    std::ofstream(f.folder / "SAVE1.YSV") << "saved";
    std::ofstream(f.folder / ".hidden") << "x";
    std::ofstream(f.folder / "SAVE3.YSV") << "saved";
    chmod((f.folder / "SAVE3.YSV").c_str(), 0444);                // read-only games count
    std::filesystem::create_directories(f.folder / "SAVE2.YSV");  // a folder is no saved game
    FrontEnd frontEnd(f.context());
    ASSERT_TRUE(frontEnd.open());
    frontEnd.pressMenuButton(LoadSavedGameButton);
    ASSERT_EQ(frontEnd.form(), FrontEndForm::LoadSavedGame);
    // Refers into the open dialog, so it is read only before a slot starts a game and the form
    // changes.
    const auto& slots = frontEnd.loadSavedGame()->slots;
    EXPECT_EQ(slots[0].caption, u"Slot 1");
    EXPECT_EQ(slots[2].caption, u"At the well");
    EXPECT_EQ((std::array<bool, 4>{slots[0].enabled, slots[1].enabled, slots[2].enabled, slots[3].enabled}),
              (std::array<bool, 4>{false, true, false, true}));
    // Opening the menu may have logged entries; clearing them lets the checks below count from the
    // first thing a slot press does.
    f.host.log.clear();
    // The model ignores a disabled slot by itself and does not rely on the view to block the
    // press.
    frontEnd.pressSlot(0);
    EXPECT_TRUE(f.host.log.empty());
    frontEnd.pressSlot(3);
    ASSERT_GE(f.host.log.size(), 2u);
    // The voice is let go before the game starts, and the order in the log is the point of this
    // check. The game then receives the full path of the save, not the slot number.
    EXPECT_EQ(f.host.log[0], "releaseVoice");
    EXPECT_EQ(f.host.log[1], "startGame \"" + (f.folder / "SAVE3.YSV").string() + "\"");
    EXPECT_EQ(frontEnd.form(), FrontEndForm::Menu);
    chmod((f.folder / "SAVE3.YSV").c_str(), 0644);
}

TEST(LoadSavedGameTest, NoSavedGameDisablesEverySlotAndClosingReturnsToTheMenu) {
    DialogFixture f;
    FrontEnd frontEnd(f.context());
    ASSERT_TRUE(frontEnd.open());
    frontEnd.pressMenuButton(LoadSavedGameButton);
    // The dialog opens even with nothing to load, so the player sees the empty slots and needs a
    // way back to the menu.
    for (const SlotButton& slot : frontEnd.loadSavedGame()->slots) EXPECT_FALSE(slot.enabled);
    frontEnd.closeDialog(false);
    EXPECT_EQ(frontEnd.form(), FrontEndForm::Menu);
}

}  // namespace
}  // namespace yeb
