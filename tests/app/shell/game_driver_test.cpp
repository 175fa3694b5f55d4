// The game driver with recording stand-ins: new games, loaded games, failures, restarts, party defaults and
// typed text.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/shell/device_startup.h"
#include "app/shell/game_driver.h"
#include "base/error.h"
#include "support/recording_message_boxes.h"
#include "support/recording_shell.h"

namespace yeb {
namespace {

// The shell's window layouts go into the driver's order of calls.
struct DriverShell final : test::RecordingShell {
    // Keeps a reference to the fixture's list, so window layouts fall between the driver's steps
    // in the order they happened; the list has to be constructed before the shell and outlive it.
    explicit DriverShell(std::vector<std::string>& calls) : calls(calls) {}
    void initBuiltinWindows(bool fill) override { calls.push_back(fill ? "windows filled" : "windows"); }
    std::vector<std::string>& calls;
};

// The fixture is the driver's steps: each goes into the order of calls, with the result the test chose.
struct Driver : ::testing::Test, DriverSteps {
    GameState state;
    View view;
    test::RecordingMessageBoxes boxes;
    std::vector<std::string> calls;
    DriverShell services{calls};
    bool devicesOk = true;
    bool informationOk = true;
    std::int32_t resourcesResult = 0;
    std::int32_t loadResult = 0;
    int partySize = 1;
    std::function<void()> duringLoop;
    bool framesEnd = true;                     // false: an error ends the frames
    std::optional<std::u16string> mapRefusal;  // the last map load refused, as the program keeps it

    std::uint32_t tickCount() override { return 5u; }
    bool initDevices() override {
        calls.push_back("devices");
        return devicesOk;
    }
    // Adds one player whose party stands on map -1, and gives each character leftovers: held
    // items, a command queue top of 3, a vehicle, a turret and a path. The party defaults test
    // needs these values to show that they are cleared. With informationOk false it raises the
    // end-of-input error before adding anything.
    void readGameInformation(bool keep) override {
        EXPECT_FALSE(keep);
        calls.push_back("information");
        if (!informationOk) raise(err::InputPastEnd);
        Player& player = state.players.emplace_back();
        player.mapIndex = -1;
        for (int i = 0; i < partySize; ++i) {
            player.party.emplace_back().character = i;
            Character& character = state.maps[-1].characters.emplace_back();
            InventoryEntry held;
            held.itemType = 4;
            character.equipment.assign(2, held);
            character.commandQueueTop = 3;
            character.vehicleIndex = 2;
            character.turretIndex = 1;
            character.movePath = {1, 2};
        }
    }
    // Hands the refusal out once and clears it, so a refusal taken by one call is not reported
    // again by the next.
    std::optional<std::u16string> takeMapRefusal() override { return std::exchange(mapRefusal, std::nullopt); }
    std::int32_t initResources(bool reloadOnly) override {
        EXPECT_FALSE(reloadOnly);
        calls.push_back("resources");
        return resourcesResult;
    }
    // Records the screen number at entry and returns without looking at quitRequested. A "loop0"
    // entry therefore means that the driver called the loop, not that a frame would have run;
    // tests of failed starts look at the quit request or the PlayEnd instead.
    bool mainLoop() override {
        calls.push_back("loop" + std::to_string(state.currentScreen));
        if (duringLoop) duringLoop();
        return framesEnd;
    }
    void releaseGameData() override { calls.push_back("release data"); }
    void releaseGraphics() override { calls.push_back("release graphics"); }
    void showLoadedPopup() override { calls.push_back("popup"); }
    void closeWindow() override { calls.push_back("close"); }
    void showCursor(bool visible) override { calls.push_back(visible ? "cursor shown" : "cursor hidden"); }
    void resetInterfaceWindows() override {}

    // Installs the script and load hooks afresh on each call and lends the fixture itself as the
    // steps. The script hook also checks that a new game runs the system script with owner index 0
    // and event 0. A test that wants its own onScript has to set it after this call.
    GameDriver driver() {
        services.onScript = [this](const ScriptRun& run) {
            EXPECT_EQ(run, (ScriptRun{.ownerKind = ScriptOwnerKind::system, .ownerIndex = 0, .event = 0}));
            calls.push_back("new game");
        };
        services.loadResult = [this](const std::filesystem::path&) {
            calls.push_back("load game");
            return loadResult;
        };
        return {.state = state,
                .view = view,
                .boxes = boxes,
                .services = services,
                .steps = *this,
                .container = "/games/GAME.YRC"};
    }
};

// An empty save path asks for a new game. The expected list also fixes the end of play: game data
// goes before the graphics, and the window closes last.
TEST_F(Driver, ANewGameRunsTheNewGameScriptOnce) {
    std::filesystem::path save;
    EXPECT_EQ(start(driver(), save), PlayEnd::Played);
    EXPECT_EQ(calls, (std::vector<std::string>{"devices", "information", "windows filled", "resources", "new game",
                                               "loop0", "release data", "release graphics", "close"}));
    EXPECT_TRUE(boxes.shown.empty());
}

// Loading lays out the windows a second time, then opens the popup, and the loop starts on screen
// 21 where a new game starts on 0. The path is emptied once used, which keeps a restart from
// loading the same file again.
TEST_F(Driver, AGoodLoadOpensTheLoadedPopupAndNoNewGame) {
    std::filesystem::path save = "slot1.sav";
    start(driver(), save);
    EXPECT_EQ(calls, (std::vector<std::string>{"devices", "information", "windows filled", "resources", "load game",
                                               "windows filled", "popup", "loop21", "release data", "release graphics",
                                               "close"}));
    EXPECT_TRUE(save.empty());
}

TEST_F(Driver, AFailedLoadRunsNoFrameAndTellsAfterTheClose) {
    loadResult = 62;
    duringLoop = [this] { EXPECT_EQ(state.quitRequested, -1); };
    std::filesystem::path save = "broken.sav";
    EXPECT_EQ(start(driver(), save), PlayEnd::NeverBegan);
    EXPECT_EQ(calls.back(), "close");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, u"Game file does not exsist or couldn't be read properly.");
    EXPECT_EQ(boxes.shown[0].icon, MessageIcon::None);
}

// The read fails before there is any game data, so "release data" is absent, while the graphics
// are still released after the devices step. The text joins the container path and the error's own
// description.
TEST_F(Driver, UnreadableInformationShowsTheStateErrorAndEnds) {
    informationOk = false;
    std::filesystem::path save;
    EXPECT_EQ(start(driver(), save), PlayEnd::NeverBegan);
    EXPECT_EQ(calls, (std::vector<std::string>{"devices", "information", "release graphics", "close"}));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, u"State Error");
    EXPECT_EQ(boxes.shown[0].text,
              u"Cannot load game information from file:\r\n/games/GAME.YRC\r\n(Input past end of file)");
}

// A new game's script that asked for a map that was refused and left the party on no map cannot be played: the
// start ends with the refusal in the "State Error" box, before any frame, as for game information that cannot be
// read. A refusal that leaves the party on a map (one it did not go on to), and one of an earlier run, end nothing.
TEST_F(Driver, ANewGameLeftOnNoMapByARefusedMapEndsWithTheStateError) {
    const struct {
        const char* what;
        bool refusedBefore;
        bool refusedDuring;
        std::int32_t partyMap;
        bool ends;
    } cases[] = {
        {"refused, on no map", false, true, -1, true},
        {"refused, on a map", false, true, 0, false},
        {"refused in an earlier run", true, false, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        boxes.shown.clear();
        mapRefusal.reset();
        // The old refusal is in place before the start, so the third case passes only if the start
        // does not count it against the new game, although the party is on map -1 there too.
        if (c.refusedBefore) mapRefusal = u"An earlier refusal";
        GameDriver run = driver();
        // Replaces the hook that driver() has just set, so it has to follow that call. This script
        // decides where the party ends up and whether a map was refused on the way.
        services.onScript = [&](const ScriptRun&) {
            calls.push_back("new game");
            state.players[0].mapIndex = c.partyMap;
            if (c.refusedDuring) mapRefusal = u"town.ymp: fogStart is out of range at offset 5.";
        };
        std::filesystem::path save;
        EXPECT_EQ(start(run, save), c.ends ? PlayEnd::NeverBegan : PlayEnd::Played);
        if (!c.ends) {
            EXPECT_TRUE(boxes.shown.empty());
            continue;
        }
        EXPECT_EQ(calls, (std::vector<std::string>{"devices", "information", "windows filled", "resources", "new game",
                                                   "loop0", "release data", "release graphics", "close"}));
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].caption, u"State Error");
        EXPECT_EQ(boxes.shown[0].text,
                  u"Cannot load map from file:\r\n/games/GAME.YRC\r\n(town.ymp: fogStart is out "
                  u"of range at offset 5.)");
    }
}

TEST_F(Driver, FailedDevicesOrResourcesEndWithoutAFrame) {
    // The calls stop at the step that failed. Without devices no information was read and there is
    // no data to release. A nonzero resources result comes after the read, so "release data"
    // appears there, but neither a new game nor the loop.
    devicesOk = false;
    std::filesystem::path save;
    EXPECT_EQ(start(driver(), save), PlayEnd::NeverBegan);
    EXPECT_EQ(calls, (std::vector<std::string>{"devices", "release graphics", "close"}));

    calls.clear();
    devicesOk = true;
    resourcesResult = 7;
    EXPECT_EQ(start(driver(), save), PlayEnd::NeverBegan);
    EXPECT_EQ(calls, (std::vector<std::string>{"devices", "information", "windows filled", "resources", "release data",
                                               "release graphics", "close"}));
}

// Frames an error ended still release the game and close the window, and the start says how play ended.
TEST_F(Driver, FramesAnErrorEndedEndPlayByError) {
    framesEnd = false;
    std::filesystem::path save;
    EXPECT_EQ(start(driver(), save), PlayEnd::EndedByError);
    EXPECT_EQ(calls, (std::vector<std::string>{"devices", "information", "windows filled", "resources", "new game",
                                               "loop0", "release data", "release graphics", "close"}));
}

TEST_F(Driver, ARestartAfterALoadBeginsANewGame) {
    int runs = 0;
    duringLoop = [&] {
        // The quit request ends the run and the restart request sends start round again. The count
        // limits this to the first run; otherwise the restarts would not end.
        if (++runs == 1) state.restartRequested = state.quitRequested = -1;
    };
    std::filesystem::path save = "slot.sav";
    start(driver(), save);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "load game"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "new game"), 1);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(state.restartRequested, 0);
}

TEST_F(Driver, PartyDefaultsLetEveryMemberButTheFirstFollow) {
    for (int size : {1, 3}) {
        // readGameInformation appends to the players and characters, so the state starts empty for
        // each size and the character count matches partySize.
        state = GameState();
        partySize = size;
        ASSERT_TRUE(loadIntro(driver(), false));
        const auto& characters = state.maps[-1].characters;
        ASSERT_EQ(characters.size(), static_cast<std::size_t>(size));
        for (int i = 0; i < size; ++i) {
            SCOPED_TRACE(i);
            const Character& c = characters[static_cast<std::size_t>(i)];
            EXPECT_EQ(c.canMove, 1);
            EXPECT_EQ(c.equipment, std::vector<InventoryEntry>(2, InventoryEntry{}));
            EXPECT_EQ(c.commandQueueTop, -1);
            EXPECT_EQ(c.vehicleIndex, -1);
            EXPECT_EQ(c.turretIndex, -1);
            EXPECT_TRUE(c.movePath.empty());
            // With three members, characters 1 and 2 get the follow style and the AI, while
            // character 0 has both at 0. A party of one leaves nobody following.
            EXPECT_EQ(c.autoMoveStyle, i > 0 ? 65539 : 0);
            EXPECT_EQ(c.aiEnabled, i > 0 ? 1 : 0);
        }
    }
}

}  // namespace
}  // namespace yeb

namespace yeb {
namespace {

// Each attempt's fraction of input devices in turn (all of them once the list runs out), and a device made
// with the chosen result.
struct Startup final : DeviceStartup {
    std::vector<float> fractions;
    std::size_t attempts = 0;
    int builds = 0;
    std::int32_t deviceResult = 0;
    bool deviceMade = false;
    std::optional<GammaRamp> gamma;

    void buildActionMap() override { ++builds; }
    float acquireInputDevices() override {
        const std::size_t attempt = attempts++;
        return attempt < fractions.size() ? fractions[attempt] : 1.0f;
    }
    void prepareScreenVertices() override {}
    void placeWindow() override {}
    std::int32_t createDevice() override {
        deviceMade = true;
        return deviceResult;
    }
    void setGammaRamp(const GammaRamp& ramp) override { gamma = ramp; }
};

// The fraction chooses the box: part of the devices offers Abort, Retry and Ignore; none offers
// Retry and Cancel, without a way to go on; 1 or a negative value shows no box.
TEST(DeviceStartup, InputFractionsAndAnswers) {
    struct Case {
        const char* name;
        std::vector<float> fractions;  // one per attempt
        std::vector<MessageAnswer> answers;
        bool result;
        std::vector<MessageButtons> boxes;
    };
    using A = MessageAnswer;
    using B = MessageButtons;
    const Case cases[] = {
        {"all acquired", {1.0f}, {}, true, {}},
        {"partial, ignore", {0.5f}, {A::Ignore}, true, {B::AbortRetryIgnore}},
        {"partial, abort", {0.5f}, {A::Abort}, false, {B::AbortRetryIgnore}},
        {"partial, retry, then all", {0.5f, 1.0f}, {A::Retry}, true, {B::AbortRetryIgnore}},
        {"none, cancel", {0.0f}, {A::Cancel}, false, {B::RetryCancel}},
        {"none, retry, then all", {0.0f, 1.0f}, {A::Retry}, true, {B::RetryCancel}},
        {"negative goes on", {-1.0f}, {}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::RecordingMessageBoxes boxes;
        boxes.answers.assign(c.answers.begin(), c.answers.end());
        Startup startup;
        startup.fractions = c.fractions;
        EXPECT_EQ(initDevices(startup, boxes, true), c.result);
        // One action map is built per attempt: "partial, retry, then all" has two fractions, so
        // Retry has to rebuild the map as well as acquire again.
        EXPECT_EQ(startup.builds, static_cast<int>(c.fractions.size()));
        // The graphics device is made only after the input question is settled, so an abort or
        // cancel leaves it unmade.
        EXPECT_EQ(startup.deviceMade, c.result);
        std::vector<MessageButtons> shown;
        for (const auto& box : boxes.shown) shown.push_back(box.buttons);
        EXPECT_EQ(shown, c.boxes);
    }
}

TEST(DeviceStartup, AFailedDeviceTellsWhichModeFailedAndSetsNoGamma) {
    const std::u16string head =
        u"Direct3D 8 Device could not be initialized.  Please make sure you have enough video memory for the "
        u"selected resolution.  ";
    const std::u16string windowedAdvice =
        u"You might also try changing the colour depth to 16bit, 24bit or 32bit.  Some cards only support certain "
        u"colour depths in windowed mode.";
    const std::u16string fullScreenAdvice = u"Please also make sure the resolution is supported by your video card.";
    for (const bool windowed : {true, false}) {
        test::RecordingMessageBoxes boxes;
        Startup startup;
        // A nonzero result is a failure. The list of fractions is empty, so input acquisition
        // gives 1.0 and the one box is the device's.
        startup.deviceResult = 2156;
        EXPECT_FALSE(initDevices(startup, boxes, windowed));
        EXPECT_FALSE(startup.gamma);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].caption, u"Direct3D 8 Device Error");
        EXPECT_EQ(boxes.shown[0].text, head + (windowed ? windowedAdvice : fullScreenAdvice));
        EXPECT_EQ(boxes.shown[0].icon, MessageIcon::Error);
        EXPECT_EQ(boxes.shown[0].buttons, MessageButtons::Ok);
    }
}

TEST(DeviceStartup, TheGammaRampIsTheIdentity) {
    test::RecordingMessageBoxes boxes;
    Startup startup;
    ASSERT_TRUE(initDevices(startup, boxes, true));
    ASSERT_TRUE(startup.gamma);
    // The two samples are the index times 256: 1 * 256 = 256 and 255 * 256 = 65280, so the input
    // level sits in the high byte of the output.
    EXPECT_EQ(startup.gamma->red[1], 256);
    EXPECT_EQ(startup.gamma->blue[255], 65280);
}

}  // namespace
}  // namespace yeb
