// The start menu's flow against a recording host: set-up order, failures with their boxes and releases, the
// audio device and the voice at each showing, and what each button does.
#include "app/frontend/front_end.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "app/frontend/input_settings.h"
#include "base/paths.h"
#include "base/text.h"
#include "recording_host.h"
#include "support/recording_message_boxes.h"
#include "support/temp_folder.h"

namespace yeb {
namespace {

using Log = std::vector<std::string>;

// Drives the start menu through its public calls and compares what it asks of a host that records
// its calls as text, so that both the calls and their order are tested. A test builds a fixture,
// opens the front end, usually clears the log, then presses a button or closes a dialog and checks
// the log and the current form. Settings files and the error log are real files in a temporary
// folder, and they must be in place before the front end opens, because opening reads them. This
// list is the tail that the closing and failure tests expect.
const Log ReleaseOrder = {"releaseVoice",        "midiFontFree 0",   "audioFree", "closeGraphicsSystem",
                          "releaseInputDevices", "closeInputSystem", "stopVideo"};

// Holds what a front end works on, and must outlive it. The game's folder is a child of the
// temporary folder, which itself plays the program's folder: settings files go into the first, the
// error log and MULTI.TMP into the second. The folder is declared first because the error log's
// initialiser uses its path. The log's callback captures this, so a fixture must stay where it was
// made.
struct MenuFixture {
    explicit MenuFixture(std::string dataIni = "[Main Menu]\n") : config(std::move(dataIni)) {
        settings.gameFolder = folder.path() / "game";
        std::filesystem::create_directories(settings.gameFolder);
    }
    FrontEndContext context() { return {settings, config, host, boxes, folder.path(), errorLog}; }

    test::TempFolder folder;
    Settings settings;
    GameConfig config;
    test::RecordingHost host;
    test::RecordingMessageBoxes boxes;
    std::vector<std::u16string> logTold;  // what the error log told the player
    ErrorLog errorLog{folder.path(), [this](std::u16string_view text) { logTold.emplace_back(text); }};
};

// Captions for a full menu with the voice on. The "#" footer is read as no footer, and the network
// caption is given to show that a caption alone does not make that button appear.
constexpr const char* StartMenuCaptions =
    "[Main Menu]\nCaption Title=The Brass Key\nFooter=#\nStart New Game=&Start New Game\nVideo Options=&Video\n"
    "Detail Options=Detail\nInput Options=Input\nSound Options=Sound\nVoice Options=Voice\nWebsite=Web\n"
    "Quit=&Quit\nStart Multiplayer Game=Network\nVoice=1\n";

TEST(StartMenuTest, FirstShowingSetsUpDevicesThenAudioThenVoice) {
    MenuFixture f(StartMenuCaptions);
    FrontEnd frontEnd(f.context());
    ASSERT_TRUE(frontEnd.open());
    // The whole log is compared, so an extra call fails as surely as a missing or misplaced one.
    // Audio comes up before the voice is made, and the voice is selected and given its rate and
    // volume before it speaks.
    EXPECT_EQ(f.host.log, (Log{"startVideo", "openInputSystem", "buildActionMap", "openGraphicsSystem",
                               "audioInit -1 44100 4", "loadMidiFont", "createVoice", "getVoices", "selectVoice 0",
                               "setVoiceRate 0", "setVoiceVolume 100", "speak \"Main Menu\" 3"}));
    EXPECT_EQ(f.host.fontFolder, f.folder.path()) << "the font is looked for beside the program";
    EXPECT_EQ(frontEnd.menu().audioInitFlags(), AudioDeviceThreeD);
    EXPECT_EQ(frontEnd.menu().title(), u"The Brass Key");
    EXPECT_EQ(frontEnd.menu().footer(), u"");
    EXPECT_FALSE(frontEnd.menu().buttons()[MultiplayerButton].shown);  // network play is absent
    EXPECT_TRUE(f.boxes.shown.empty());

    // A dialog's close shows the menu again: no second set-up, no second audio device or font.
    f.host.log.clear();
    // Clearing the log first leaves only what the dialog and the second showing do: the voice is
    // set again from the settings, but neither it nor the audio device is made anew.
    frontEnd.pressMenuButton(DetailOptionsButton);
    EXPECT_EQ(frontEnd.form(), FrontEndForm::DetailOptions);
    frontEnd.closeDialog(false);
    EXPECT_EQ(frontEnd.form(), FrontEndForm::Menu);
    EXPECT_EQ(f.host.log, (Log{"speak \"Deetail Options\" 3", "selectVoice 0", "setVoiceRate 0", "setVoiceVolume 100",
                               "speak \"Main Menu\" 3"}));
}

TEST(StartMenuTest, ASetUpFailureShowsItsBoxThenReleasesEverythingInOrder) {
    struct FailureCase {
        // A pointer to the host's result member lets one loop make a different set-up step fail in
        // each case.
        int test::RecordingHost::*result;
        const char16_t* caption;
        Log before;
    };
    const FailureCase cases[] = {
        {&test::RecordingHost::startVideoResult, u"DirectX 8 Initialization Error 5", {"startVideo"}},
        {&test::RecordingHost::directInputResult,
         u"DirectX 8 : DirectInput 8 Initialization Error 5",
         {"startVideo", "openInputSystem"}},
        {&test::RecordingHost::openGraphicsSystemResult,
         u"DirectX 8 : Direct3D 8 Initialization Error 5",
         {"startVideo", "openInputSystem", "buildActionMap", "openGraphicsSystem"}},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(std::string(c.before.back()));
        MenuFixture f;
        // The failing step returns 5, and that number must come back at the end of the box's
        // caption.
        f.host.*c.result = 5;
        FrontEnd frontEnd(f.context());
        EXPECT_FALSE(frontEnd.open());
        EXPECT_EQ(frontEnd.form(), FrontEndForm::Closed);
        ASSERT_EQ(f.boxes.shown.size(), 1u);
        EXPECT_EQ(f.boxes.shown[0].caption, c.caption);
        EXPECT_EQ(f.boxes.shown[0].icon, MessageIcon::Error);
        // Set-up stops at the failing call, yet the whole release list follows, also for what was
        // never opened. A failing startVideo gives 1 + 7 = 8 entries, a failing openGraphicsSystem
        // 4 + 7 = 11. The font is freed as 0 because none was loaded yet.
        Log expected = c.before;
        expected.insert(expected.end(), ReleaseOrder.begin(), ReleaseOrder.end());
        EXPECT_EQ(f.host.log, expected);
    }
}

// Without a device the player is told once, however often the menu shows and tries again.
TEST(StartMenuTest, AudioTriesPositionalThenPlainAndWithoutADeviceDisablesSoundOptionsAndSaysSo) {
    struct AudioCase {
        int succeeding;
        Log audio;
        bool soundOn;
    };
    const Log none = {"audioInit -1 44100 4", "audioInit -1 44100 0"};
    // With 2 the positional attempt fails and the plain one (flags 0) succeeds, so the second
    // showing has nothing left to try. With 0 both attempts fail at both showings, but the message
    // comes only after the first pair.
    const AudioCase cases[] = {
        {2, {"audioInit -1 44100 4", "audioInit -1 44100 0", "loadMidiFont"}, true},
        {0, {none[0], none[1], "tellWithoutSound", none[0], none[1]}, false},
    };
    for (const AudioCase& c : cases) {
        SCOPED_TRACE(c.succeeding);
        MenuFixture f("[Main Menu]\nSound Options=Sound\n");
        f.host.audioInitsThatSucceed = c.succeeding;
        FrontEnd frontEnd(f.context());
        ASSERT_TRUE(frontEnd.open());
        frontEnd.pressMenuButton(LoadSavedGameButton);
        frontEnd.closeDialog(false);  // the menu shows again
        Log audio;
        for (const std::string& entry : f.host.log) {
            // rfind with position 0 tests only the start of the entry, so this keeps the audio,
            // font and "without sound" calls and drops the video, input and voice ones.
            if (entry.rfind("audio", 0) == 0 || entry.rfind("midi", 0) == 0 || entry.rfind("loadMidi", 0) == 0 ||
                entry.rfind("tell", 0) == 0) {
                audio.push_back(entry);
            }
        }
        EXPECT_EQ(audio, c.audio);
        EXPECT_EQ(f.settings.soundEnabled != 0, c.soundOn);
        EXPECT_EQ(frontEnd.menu().withoutSound(), !c.soundOn);
        EXPECT_EQ(frontEnd.menu().buttons()[SoundOptionsButton].enabled, c.soundOn);
        // The disabled button must also refuse the press: without a device the form stays on the
        // menu.
        frontEnd.pressMenuButton(SoundOptionsButton);
        EXPECT_EQ(frontEnd.form(), c.soundOn ? FrontEndForm::SoundOptions : FrontEndForm::Menu);
    }
}

TEST(StartMenuTest, TheVoiceFallsBackWhenItCannotSpeakAsStored) {
    struct VoiceCase {
        const char* name;
        bool creates;
        int count, storedIndex;
        bool enabledAfter, buttonEnabled;
        int indexAfter;
    };
    // Without a synthesiser both the voice and its options button go off. With a synthesiser but
    // no voices the speech goes off while the button stays usable. A stored index must lie below
    // the count: 5 of 3 voices falls back to 0, 2 of 3 is kept.
    const VoiceCase cases[] = {
        {"no synthesiser", false, 2, 0, false, false, 0},
        {"no voice installed", true, 0, 0, false, true, 0},
        {"stored voice beyond the list", true, 3, 5, true, true, 0},
        {"stored voice present", true, 3, 2, true, true, 2},
    };
    for (const VoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        MenuFixture f("[Main Menu]\nVoice=1\nVoice Options=Voice\n");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the front end reads the file.
        std::ofstream(f.settings.gameFolder / "SETTINGS.INI") << "[Voice]\nIndex=" << c.storedIndex << "\n";
        f.host.voiceCreates = c.creates;
        f.host.voiceCount = c.count;
        FrontEnd frontEnd(f.context());
        ASSERT_TRUE(frontEnd.open());
        EXPECT_EQ(f.settings.voiceEnabled != 0, c.enabledAfter);
        EXPECT_EQ(f.settings.voiceIndex, c.indexAfter);
        EXPECT_EQ(frontEnd.menu().buttons()[VoiceOptionsButton].enabled, c.buttonEnabled);
        // The search text leaves out the number that ends the entry; from gives the log from the
        // match on, and nothing when there is no match.
        const bool spoke = !f.host.from("speak \"Main Menu\"").empty();
        EXPECT_EQ(spoke, c.enabledAfter);
        if (c.enabledAfter) {
            EXPECT_EQ(f.host.from("selectVoice")[0], "selectVoice " + std::to_string(c.indexAfter));
        }
    }
}

TEST(StartMenuTest, StartNewGameSpeaksOrReleasesTheVoiceThenPlaysAndComesBack) {
    for (const bool voiceOn : {true, false}) {
        SCOPED_TRACE(voiceOn);
        std::string captions = StartMenuCaptions;
        // Seven characters are replaced by seven, so the rest of the captions stays as it was.
        if (!voiceOn) captions.replace(captions.find("Voice=1"), 7, "Voice=0");
        MenuFixture f(captions);
        std::ofstream(f.folder / "MULTI.TMP") << "x";
        FrontEnd frontEnd(f.context());
        ASSERT_TRUE(frontEnd.open());
        f.host.log.clear();
        frontEnd.pressMenuButton(StartNewGameButton);
        EXPECT_FALSE(std::filesystem::exists(f.folder / "MULTI.TMP"));
        EXPECT_EQ(frontEnd.form(), FrontEndForm::Menu);
        // A voice in use is kept through the game and only set again on return. An unused one is
        // released before the game and made and listed again afterwards, with nothing selected or
        // spoken.
        const Log expected =
            voiceOn ? Log{"speak \"Start New Game\" 2", "startGame \"\"",       "selectVoice 0", "setVoiceRate 0",
                          "setVoiceVolume 100",         "speak \"Main Menu\" 3"}
                    : Log{"releaseVoice", "startGame \"\"", "createVoice", "getVoices"};
        EXPECT_EQ(f.host.log, expected);
    }
}

// A game that a signal ended ends the program: the menu's objects are released as on Quit, the menu is not
// loaded or shown again.
TEST(StartMenuTest, AGameThatEndsTheProgramDoesNotBringTheMenuBack) {
    MenuFixture f(StartMenuCaptions);
    FrontEnd frontEnd(f.context());
    ASSERT_TRUE(frontEnd.open());
    f.host.log.clear();
    // Set only after the menu has opened, so that the game's return is the first moment the host
    // reports the end.
    f.host.keepRunning = false;
    frontEnd.pressMenuButton(StartNewGameButton);
    EXPECT_EQ(frontEnd.form(), FrontEndForm::Closed);
    const Log after = f.host.from("startGame");
    ASSERT_FALSE(after.empty());
    // Exactly one stopVideo after the game shows that the release ran, and ran once.
    EXPECT_EQ(std::count(after.begin(), after.end(), "stopVideo"), 1) << ::testing::PrintToString(after);
    EXPECT_TRUE(f.host.from("speak \"Main Menu\"").empty());
    EXPECT_TRUE(f.host.from("createVoice").empty());
}

TEST(StartMenuTest, WebsiteOpensOnlyWebAddresses) {
    struct WebsiteCase {
        const char* url;
        bool opened;
    };
    // The scheme is matched without regard to case, something must follow the "//", and a space
    // refuses the whole text, so that no further word can ride along with the address.
    const WebsiteCase cases[] = {
        {"https://example.org/brass-key", true},
        {"HTTP://example.org", true},
        {"about:blank", false},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"https://example.org --new-window", false},
        {"https://", false},
    };
    for (const WebsiteCase& c : cases) {
        SCOPED_TRACE(c.url);
        MenuFixture f(std::string("[Main Menu]\nVoice=1\nWebsite=Web\nWebsite URL=") + c.url + "\n");
        FrontEnd frontEnd(f.context());
        ASSERT_TRUE(frontEnd.open());
        f.host.log.clear();
        frontEnd.pressMenuButton(WebsiteButton);
        Log expected;
        if (c.opened) expected.push_back(std::string("openWebAddress ") + c.url);
        // The menu speaks after the attempt, and does so for a refused address too; only the
        // openWebAddress entry tells the two apart.
        expected.push_back("speak \"Loading website.\" 2");
        EXPECT_EQ(f.host.log, expected);
        EXPECT_EQ(frontEnd.form(), FrontEndForm::Menu);
    }
}

TEST(StartMenuTest, QuitAndTheCloseCommandSpeakThenReleaseInOrder) {
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox);
        MenuFixture f(StartMenuCaptions);
        FrontEnd frontEnd(f.context());
        ASSERT_TRUE(frontEnd.open());
        f.host.log.clear();
        if (closeBox) {
            frontEnd.closeMenu();
        } else {
            frontEnd.pressMenuButton(QuitButton);
        }
        Log expected{"speak \"Quit\" 2"};
        expected.insert(expected.end(), ReleaseOrder.begin(), ReleaseOrder.end());
        // The spoken entry moved the release list down by one, so index 2 is the font's entry.
        // This menu did load a font, and it is freed under its own number, 7, instead of the 0 of
        // a failed set-up.
        expected[2] = "midiFontFree 7";
        EXPECT_EQ(f.host.log, expected);
        EXPECT_EQ(frontEnd.form(), FrontEndForm::Closed);
    }
}

TEST(StartMenuTest, InputOptionsEditsUnlessTheGameForbidsItAndReturnsToTheLoadedMenu) {
    // The empty string stands for a game that says nothing about input changes, which allows them;
    // *change is therefore false exactly when editing is allowed.
    for (const char* change : {"", "Input Change=0\n"}) {
        SCOPED_TRACE(change);
        MenuFixture f(std::string("[Main Menu]\nInput Options=Input\n") + change);
        FrontEnd frontEnd(f.context());
        ASSERT_TRUE(frontEnd.open());
        f.host.log.clear();
        frontEnd.pressMenuButton(InputOptionsButton);
        ASSERT_EQ(frontEnd.form(), FrontEndForm::InputOptions);
        InputOptions& dialog = *frontEnd.inputOptions();
        EXPECT_EQ(dialog.editable(), !*change);
        dialog.choose(29);  // Action's key
        // pressed tells whether the key was taken. A refused press must leave the binding alone,
        // which the read at the end confirms: 0x39 when editing is allowed, the default 0x1C when
        // it is not.
        EXPECT_EQ(dialog.pressed(KeyboardKey | 0x39), !*change);
        frontEnd.closeDialog(true);
        EXPECT_EQ(frontEnd.form(), FrontEndForm::Menu);
        // Closing this dialog rebuilds the action map even when nothing could be edited.
        EXPECT_EQ(f.host.log, Log{"buildActionMap"}) << "the menu is not loaded again";
        EXPECT_EQ(readInputSettings(f.settings.gameFolder, [](std::u16string_view) {}).keys[29], *change ? 0x1C : 0x39);
    }
}

// What the game folder sees of the menu through inotify: how often a file of it was opened and how often a new
// file took its name.
class FolderWatch {
  public:
    // Non-blocking, so that a read of an empty queue fails at once and ends the loop in since
    // instead of waiting for the next event.
    explicit FolderWatch(const std::filesystem::path& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        // Closes are watched too: two opens in a row with nothing between would be told as one.
        inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_CLOSE_NOWRITE | IN_MOVED_TO);
    }
    ~FolderWatch() { close(fd_); }
    // A copy would close the same descriptor a second time.
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    struct Touches {
        int opened = 0, replaced = 0;
        bool operator==(const Touches&) const = default;
    };
    // What happened to name since the last call.
    Touches since(const std::string& name) {
        // Each call empties the whole queue, so events of other files that were waiting are
        // dropped too. Asking about SETTINGS.INI therefore also resets the count for INPUT.INI,
        // which the order of the calls in the test below relies on.
        Touches touches;
        // The bytes are read in place as inotify_event, so the buffer needs that type's alignment.
        alignas(inotify_event) char buffer[4096];
        for (ssize_t size; (size = read(fd_, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // An event about the watched folder itself carries no name and has len 0.
                if (event->len > 0 && name == event->name) {
                    if ((event->mask & IN_OPEN) != 0) ++touches.opened;
                    // A file renamed into place arrives as a move to its final name, without an
                    // open under that name, so a replacement does not add to the opens.
                    if ((event->mask & IN_MOVED_TO) != 0) ++touches.replaced;
                }
                // Events vary in size: the fixed header is followed by len bytes, which include
                // the name's padding.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return touches;
    }

  private:
    int fd_;
};

// A large settings file is read once for each of the menu's reads, and each dialog's OK that changed something
// writes its file once (reading what it holds once first), however many keys it sets.
TEST(StartMenuTest, EachReadAndEachOkTouchesItsSettingsFileOnce) {
    MenuFixture f("[Main Menu]\nVideo Options=Video\nInput Options=Input\n");
    f.host.modes = {{1024, 768, 60, 22}};
    std::ofstream(f.settings.gameFolder / "SETTINGS.INI") << "[Render]\nWidth=1024\n";
    std::ofstream(f.settings.gameFolder / InputSettingsName) << "[DIActionMapYeb-09]\nKey0=200\n";
    // Made after both files are written, or the test's own writes would count as opens.
    FolderWatch watch(f.settings.gameFolder);
    FrontEnd frontEnd(f.context());
    ASSERT_TRUE(frontEnd.open());
    using Touches = FolderWatch::Touches;
    EXPECT_EQ(watch.since("SETTINGS.INI"), (Touches{.opened = 2})) << "the first load and the showing";

    frontEnd.pressMenuButton(VideoOptionsButton);
    ASSERT_EQ(frontEnd.form(), FrontEndForm::VideoOptions);
    frontEnd.closeDialog(true);
    ASSERT_EQ(frontEnd.form(), FrontEndForm::Menu);
    // The two opens are the read before the write and the menu's new showing; the single
    // replacement is the write itself.
    EXPECT_EQ(watch.since("SETTINGS.INI"), (Touches{.opened = 2, .replaced = 1})) << "OK's write and the showing";

    frontEnd.pressMenuButton(InputOptionsButton);
    ASSERT_EQ(frontEnd.form(), FrontEndForm::InputOptions);
    EXPECT_EQ(watch.since(InputSettingsName), (Touches{.opened = 1}));
    frontEnd.inputOptions()->choose(38);                   // Jump
    frontEnd.inputOptions()->pressed(KeyboardKey | 0x24);  // J
    frontEnd.closeDialog(true);
    // One open fewer than for the video dialog, because closing this one does not load the menu
    // again.
    EXPECT_EQ(watch.since(InputSettingsName), (Touches{.opened = 1, .replaced = 1}));
    // A key the player did not touch must survive the write: Key0 was 200 in the file and still
    // is. This read opens the file as well, so it comes after the last count.
    EXPECT_EQ(readInputSettings(f.settings.gameFolder, [](std::u16string_view) {}).keys[0], 200);
}

// Values the menu refuses while the error log beside the program cannot be written (a folder in its place,
// which fails for every user, root too): the menu says once which file could not be written and why.
TEST(StartMenuTest, RefusedValuesWhoseLogCannotBeWrittenAreToldOnce) {
    MenuFixture f;
    std::filesystem::create_directory(f.folder / "ERROR.LOG");
    // Adapter 99 and Height 5 are refused and replaced by 0 and 600. Although more than one value
    // is refused, the failure to log them is told a single time.
    std::ofstream(f.settings.gameFolder / "SETTINGS.INI") << "[Render]\nAdapter=99\nHeight=5\n[Voice]\nRate=50\n";
    FrontEnd frontEnd(f.context());
    ASSERT_TRUE(frontEnd.open());
    EXPECT_EQ(f.settings.renderAdapter, 0);
    EXPECT_EQ(f.settings.screenHeight, 600);
    ASSERT_EQ(f.logTold.size(), 1u);
    // Only the path and the opening bracket are compared; the reason after them is left open.
    EXPECT_NE(f.logTold[0].find(fromPath(f.folder / "ERROR.LOG") + u" ("), std::u16string::npos)
        << toUtf8(f.logTold[0]);
}

TEST(StartMenuTest, HiddenAndDisabledButtonsDoNothing) {
    MenuFixture f;
    FrontEnd frontEnd(f.context());
    ASSERT_TRUE(frontEnd.open());
    f.host.log.clear();
    // This fixture gives no captions, so the three named buttons are hidden; -1 and 10 lie just
    // outside the ten buttons and must be turned away before they index anything. The unary plus
    // makes the enumerators plain ints, so that the list has one element type.
    for (const int index : {-1, +MultiplayerButton, +VideoOptionsButton, +WebsiteButton, 10}) {
        frontEnd.pressMenuButton(index);
        EXPECT_EQ(frontEnd.form(), FrontEndForm::Menu);
    }
    EXPECT_TRUE(f.host.log.empty());
}

TEST(StartMenuTest, AccessMarkersAreNotSpoken) {
    EXPECT_EQ(withoutAccessMarkers(u"&Start New Game"), u"Start New Game");
    // A doubled marker stands for one real ampersand, while a single one is dropped, even at the
    // very end of the text where no letter follows it.
    EXPECT_EQ(withoutAccessMarkers(u"Salt && &Pepper&"), u"Salt & Pepper");
}

}  // namespace
}  // namespace yeb
