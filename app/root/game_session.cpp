#include "app/root/game_session.h"

#include <algorithm>

#include "app/audio/audio_release.h"
#include "app/frontend/input_settings.h"
#include "app/platforms/sdl_frame_host.h"
#include "app/root/game_sound.h"
#include "app/root/program_devices.h"
#include "app/root/program_driver_steps.h"
#include "app/root/program_frame_services.h"
#include "app/root/program_frame_steps.h"
#include "app/root/program_loading_screen.h"
#include "app/root/program_loading_text.h"
#include "app/root/program_map_load_services.h"
#include "app/root/program_map_services.h"
#include "app/root/program_played_game.h"
#include "app/root/program_player_input.h"
#include "app/root/program_resources.h"
#include "app/root/program_saved_games.h"
#include "app/root/program_script_services.h"
#include "app/root/program_shell.h"
#include "app/root/program_sound_loading.h"
#include "app/root/program_world_services.h"
#include "app/root/program_world_stages.h"
#include "app/shell/device_startup.h"
#include "app/shell/frame_loop.h"
#include "app/shell/game_driver.h"
#include "app/shell/input_reading.h"
#include "app/shell/resource_init.h"
#include "app/shell/view_camera.h"
#include "app/shell/world_update.h"
#include "base/error.h"
#include "base/paths.h"
#include "base/random_source.h"
#include "base/text.h"
#include "game/error_log.h"
#include "game/game_data.h"
#include "interface/builtin_windows.h"
#include "interface/device_painter.h"
#include "interface/interface_namespaces.h"
#include "interface/menu_screens/game_menu_screens.h"
#include "interface/portrait.h"
#include "interface/typed_text.h"
#include "interface/window_drawing.h"
#include "mathlib/binding/math_library.h"
#include "members/script_engine.h"
#include "platform/input/action_map.h"
#include "render/device/standing_states.h"
#include "render/frame/render_frame.h"
#include "render/objects/weather.h"
#include "render/text/message_log_view.h"
#include "render/text/text_drawing.h"
#include "save/saved_games.h"
#include "script/compiler.h"
#include "world/tile_grid.h"

namespace yeb {

// The new game's script: system script 0, run once as a new game starts.
constexpr std::int32_t NewGameScript = 0;

// The loading pictures are known once the resources are made.
constexpr std::int32_t NoWaitScreens = -1;

// Built in the order declared, and each member names only members declared before it. The world's services run
// its events in the script engine and recalculate its view through the shell, and both of those depend on the
// world: they are built after it, and the shell hands both to the world's services as it is built.
struct GameSession::Parts {
    const Resources& resources;
    SessionOptions options;
    SessionPlatform& platform;
    MessageBoxes& boxes;
    RandomSource& random;  // the program's, seeded once at its start: every game of a run draws on from it
    // The drawing's own draws (the canopy's sway): a stream apart from the game's, seeded from it so that a
    // seeded run draws alike.
    RandomSource swayRandom;
    GameData data;
    GameState state;
    View view;
    DisplayConfig display;
    DetailSettings detail;
    // The game's faults, in the log beside the program and, where their caller asks, on the message log. A
    // folder the player cannot write is told once on the message log; the game goes on without its log.
    ErrorLog errorLog{options.programFolder, [this](std::u16string_view text) { post(text); }};
    Graphics graphics;  // before the loading text, which draws with it
    ProgramLoadingText loadingText{graphics, data};
    LoadingScreen loadingScreen{loadingText};
    std::vector<std::u16string> loadNotices;
    MathLibrary math{MathLibrary::besideProgram()};
    AudioRelease sounds;
    GameSound sound;

    SdlCursor cursor;
    std::unique_ptr<Window> window;
    SdlInput input;
    InputDevices devices;
    std::unique_ptr<SdlFrameHost> host;
    ProgramDevices devicesStartup{{.input = input,
                                   .devices = devices,
                                   .graphics = graphics,
                                   .window = window,
                                   .host = host,
                                   .display = display,
                                   .view = view,
                                   .render = options.settings.render,
                                   .boxes = boxes}};

    ProgramWorldServices worldServices{
        {.random = random, .sound = sound, .data = data, .state = state, .view = view, .errorLog = errorLog}};

    // The in-game windows live beside the game's state for a game run; the world reaches them through its
    // context, the shell through the services bound below.
    InterfaceWindows windows;

    // The loading screen as map and saved-game loads show it.
    ProgramLoadingScreen loadingCalls{{.screen = loadingScreen, .graphics = graphics, .view = view, .data = data}};
    // The map loader with the program's services, for whoever loads maps (the script engine, saved games).
    ProgramMapServices mapReaders{data.glyphTables};
    ProgramMapLoadServices mapLoads{
        {.data = data, .random = random, .loadingScreen = loadingCalls, .world = worldServices}};
    MapLoader mapLoader{.resources = resources,
                        .world = {data, state, math, worldServices, view, windows},
                        .readers = mapReaders,
                        .services = mapLoads,
                        .waitScreenCount = NoWaitScreens};
    // The world's own updates, as the frame head runs them.
    ProgramWorldStages stages{mapLoader.world, view};

    // The script engine runs every event script of the game with the program's random source and map loader.
    ProgramScriptServices scriptServices{{.random = random, .state = state, .sound = sound, .devices = devices}};
    ScriptEngine scripts{{data, state, state.scripts, mapLoader.world, mapLoader, errorLog, scriptServices}};

    // The running game's saves and loads, with the container's files read anew for each.
    ProgramSavedGames savedGames{{.files = gameFiles(),
                                  .data = data,
                                  .state = state,
                                  .mapLoader = mapLoader,
                                  .random = random,
                                  .graphics = graphics,
                                  .sound = sound,
                                  .errorLog = errorLog,
                                  .world = worldServices,
                                  .rawBound = options.savedGameBound}};
    GameMenuScreens menuScreens{savedGames};
    InterfaceContext interface {
        mapLoader.world, view, windows, options.gameFolder, options.settings.textInterval, menuScreens
    };
    ProgramFrameServices frameServices{
        {.mapLoader = mapLoader, .interface = interface, .graphics = graphics, .data = data, .swayRandom = swayRandom}};

    // The shell's services: what the frame head and the driver ask of the scripts, the interface, the saved
    // games, the drawing and the sound. The world's services reach the script engine and the shell from here on.
    ProgramShell services{{.scripts = scripts,
                           .math = math,
                           .graphics = graphics,
                           .data = data,
                           .state = state,
                           .view = view,
                           .interface = interface,
                           .sound = sound,
                           .savedGames = savedGames,
                           .frame = frameServices,
                           .errorLog = errorLog},
                          worldServices};

    // The game's textures on the device and its sounds in the mixer, for a game start and after a reset of the
    // device.
    ProgramSoundLoading soundLoading{sound};
    ProgramResources gameResources{{.init = {.graphics = graphics,
                                             .detail = detail,
                                             .data = data,
                                             .resources = resources,
                                             .view = view,
                                             .boxes = boxes,
                                             .screen = loadingScreen,
                                             .random = random,
                                             .sounds = soundLoading},
                                    .mapLoader = mapLoader}};
    // What each pass of play does, and what a change of the display asks.
    ProgramPlayerInput playerInput{state, devices};
    ProgramFrameSteps frameSteps{{.state = state,
                                  .view = view,
                                  .display = data.display,
                                  .shell = services,
                                  .stages = stages,
                                  .input = playerInput,
                                  .resources = gameResources,
                                  .fullScreenWidth = options.settings.fullScreenWidth,
                                  .fullScreenHeight = options.settings.fullScreenHeight}};

    // The game as the platform reads it.
    ProgramPlayedGame playedGame{{.data = data,
                                  .state = state,
                                  .view = view,
                                  .interface = interface,
                                  .random = random,
                                  .graphics = graphics,
                                  .settings = options.settings,
                                  .saves = savedGames}};

    // The driver's steps: the devices, the game information, the resources, the frames and the releases.
    ProgramDriverSteps driverSteps{{.platform = platform,
                                    .game = playedGame,
                                    .boxes = boxes,
                                    .files = gameFiles(),
                                    .data = data,
                                    .state = state,
                                    .view = view,
                                    .display = display,
                                    .devices = devicesStartup,
                                    .resources = gameResources,
                                    .frameSteps = frameSteps,
                                    .sounds = sounds,
                                    .graphics = graphics,
                                    .inputDevices = devices,
                                    .cursor = cursor,
                                    .windows = windows,
                                    .notices = worldServices,
                                    .mapLoads = mapLoads,
                                    .host = host,
                                    .window = window}};

    Parts(const Resources& resources, SessionOptions options, SessionPlatform& platform, audio::AudioSystem& audio,
          RandomSource& random, Voice* voice)
        : resources(resources),
          options(std::move(options)),
          platform(platform),
          boxes(platform.boxes()),
          random(random),
          swayRandom(static_cast<std::uint32_t>(random.state()) ^ 0x5A5A5A5Au),
          sounds(audio),
          sound{audio, voice, this->options.settings.sound, data, state} {
        const GameRunSettings& settings = this->options.settings;
        display.windowed = settings.windowed;
        display.screenFormat = settings.screenFormat;
        display.screenRefresh = settings.screenRefresh;
        view.screenWidth = settings.screenWidth;
        view.screenHeight = settings.screenHeight;
        view.gameVideoWidth = settings.gameVideoWidth;
        view.gameVideoHeight = settings.gameVideoHeight;
        detail = settings.detail;
        bindInterface();
    }

    void bindInterface() {
        registerMsgBoxNamespace(scripts, interface);
        registerScreenNamespace(scripts, view);
        registerMainNamespace(scripts, interface);
        registerInnNamespace(scripts, interface);
        registerShopNamespace(scripts, interface);
    }

    GameFiles gameFiles() {
        return {.resources = resources, .container = options.container, .math = math, .notices = loadNotices};
    }

    // Every notice of the game goes to the message log.
    void post(std::u16string_view text) { postMessage(state.messageLog, data, view, text); }

    PlayEnd run() {
        if (startVideo(graphics) != 0 || openGraphicsSystem(graphics) != 0) {
            boxes.show({u"Could not start the graphics system.", u"Direct3D Device 8 Error", MessageIcon::Error});
            return PlayEnd::NeverBegan;
        }
        window = std::make_unique<Window>("EngineYeb", view.screenWidth, view.screenHeight);
        // The game's start clears the message log: a note the error log cannot take is told in a box.
        ErrorLog startLog{options.programFolder, settingsNotice(boxes)};
        input.setBindings(readInputSettings(options.gameFolder, errorLogReport(startLog)));
        PassObserver& passes = platform.open(*window, playedGame);
        host = std::make_unique<SdlFrameHost>(SdlFrameHost::Parts{.state = state,
                                                                  .graphics = graphics,
                                                                  .window = *window,
                                                                  .input = input,
                                                                  .windowed = display.windowed,
                                                                  .shell = services,
                                                                  .passes = passes});
        const GameDriver driver{.state = state,
                                .view = view,
                                .boxes = boxes,
                                .services = services,
                                .steps = driverSteps,
                                .container = options.container,
                                .windowed = display.windowed != 0};
        std::filesystem::path saveFile = options.saveFile;
        const PlayEnd end = start(driver, saveFile);
        closeGraphicsSystem(graphics);
        stopVideo(graphics);
        platform.playEnded(playedGame);
        return end;
    }
};

GameSession::GameSession(const Resources& resources, SessionOptions options, SessionPlatform& platform,
                         audio::AudioSystem& audio, RandomSource& random, Voice* voice)
    : parts_(std::make_unique<Parts>(resources, std::move(options), platform, audio, random, voice)) {}

GameSession::~GameSession() = default;

PlayEnd GameSession::run() {
    return parts_->run();
}

const std::u16string& GameSession::loadFailure() const {
    return parts_->savedGames.startFailure();
}

MemberLibrary& GameSession::members() {
    return parts_->scripts.members();
}

namespace {

// Whether the wait is one of the owner's script for the event: an owner on a map is told apart by its map too.
bool waitsFor(const WaitRecord& wait, const ScriptRun& owner) {
    const ScriptRun waiting = resumptionOf(wait);
    const bool onMap = owner.ownerKind != ScriptOwnerKind::system && owner.ownerKind != ScriptOwnerKind::item;
    return waiting.ownerKind == owner.ownerKind && waiting.ownerIndex == owner.ownerIndex &&
           waiting.event == owner.event && (!onMap || waiting.map == owner.map);
}

}  // namespace

bool GameSession::putScript(const ScriptRun& owner, std::u16string source) {
    // A wait of the script resumes at a line of its own source: the source stays until it has.
    const auto& waits = parts_->state.scripts.waitRecords;
    const bool waiting =
        std::any_of(waits.begin(), waits.end(), [&](const WaitRecord& wait) { return waitsFor(wait, owner); });
    if (waiting || !parts_->state.scripts.callFrames.empty()) return false;
    Script& script = *parts_->scripts.ownerScript(owner);
    // As the engine refuses a second start of such an owner's script.
    if (hasRunningFlag(owner.ownerKind) && script.running != 0) return false;
    Script replacement;
    replacement.source = std::move(source);
    compileScript(replacement);
    script = std::move(replacement);
    return true;
}

bool GameSession::runScript(std::u16string source) {
    const ScriptRun newGame{.ownerKind = ScriptOwnerKind::system, .ownerIndex = NewGameScript};
    if (!putScript(newGame, std::move(source))) return false;
    parts_->scripts.runScript(newGame);
    return true;
}

LoadResult GameSession::load(const std::filesystem::path& file) {
    LoadResult result = parts_->savedGames.load(file);
    if (result.number != 0) return result;
    // The game goes on from the save as one loaded at the start does: no window of the game before it stays open,
    // so that every load of one save plays alike.
    parts_->windows = InterfaceWindows{};
    parts_->worldServices.recalcView(true, false);
    return result;
}

const GameData& GameSession::data() const {
    return parts_->data;
}

void GameSession::putItemTypes(std::vector<ItemType> types) {
    // Lines change an item type's fields, never how many there are: the game's indices into them stay good.
    if (types.size() != parts_->data.itemTypes.size()) raise(err::Subscript);
    parts_->data.itemTypes = std::move(types);
}

const GameState& GameSession::state() const {
    return parts_->state;
}

const InterfaceWindows& GameSession::windows() const {
    return parts_->windows;
}

void GameSession::setRunBudget(std::int64_t units) {
    parts_->scripts.setRunBudget(units);
}

}  // namespace yeb
