#pragma once
// The player's options for the whole run and the two moments SETTINGS.INI is read (the menu's first load, and
// each showing for the screen part), and the four sections the option dialogs write. After the first load the
// fields in memory are authoritative: a write that fails keeps the values for the rest of the run.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/audio/audio_settings.h"
#include "app/frontend/game_config.h"
#include "app/frontend/settings_values.h"
#include "game/error_log.h"
#include "render/device/graphics.h"
#include "render/device/standing_states.h"

namespace yeb {

struct Settings {
    std::int32_t renderAdapter = 0;
    std::int32_t renderDeviceType = 1;  // 1 hardware, 2 reference
    std::int32_t screenWidth = 800, screenHeight = 600;
    std::int32_t screenFormat = 23;  // display format number, 23 is 16-bit R5G6B5
    std::int32_t screenRefresh = 0;  // 0: the adapter's default rate
    std::int16_t windowed = 0;
    std::int16_t voiceEnabled = 0;
    std::int32_t voiceIndex = 0;
    std::int32_t voiceRate = 0;
    std::int32_t voiceVolume = 100;
    std::int16_t detailTranslucent = -1, detailShade = -1, detailSpecular = -1;
    std::int16_t detailGamma = -1;  // shown and stored only
    std::int32_t textInterval = 15;
    std::int16_t soundEnabled = -1;
    std::int32_t soundVolume = 100;
    float soundTempo = 0.0f;  // written only; 0 until the Sound Options dialog's first OK

    std::int32_t gameVideoWidth = 800, gameVideoHeight = 600;  // the screen size the game was made for
    // [Render] Width and Height as the game window's own switch to full screen takes them: 800 x 600 when
    // absent, whatever size the game was made for.
    std::int32_t fullScreenWidth = 800, fullScreenHeight = 600;
    std::int16_t settingsLoaded = 0;
    std::filesystem::path gameFolder;
    // Where a settings file that cannot be written is told (once per file); none: the run keeps the values in
    // memory without a word. The refused values' error log tells its own failure (FrontEndContext::errorLog).
    WriteFailures* writeFailures = nullptr;

    std::filesystem::path settingsFile() const { return gameFolder / "SETTINGS.INI"; }
    RenderSettings renderSettings() const { return {renderAdapter, renderDeviceType}; }
};

// What one game run takes from the settings: the size the game was made for and everything the player chose.
// The game gets it whole when it starts and never reads the settings files itself; the start menu is hidden
// while the game plays, so nothing changes it under the game.
struct GameRunSettings {
    std::int32_t gameVideoWidth = 800, gameVideoHeight = 600;
    std::int16_t windowed = -1;
    std::int32_t screenWidth = 800, screenHeight = 600;
    std::int32_t fullScreenWidth = 800, fullScreenHeight = 600;
    std::uint32_t screenFormat = 0, screenRefresh = 0;
    RenderSettings render;  // the display adapter and the device type
    DetailSettings detail;
    std::int32_t textInterval = 15;  // ms per revealed character
    AudioSettings sound;             // sound and voice
};

// The ranges the settings files are read with.
inline constexpr std::int32_t MinimumScreenWidth = 320, MinimumScreenHeight = 240;
inline constexpr std::int32_t MaximumScreenSize = 16384;  // the largest window the system makes
inline constexpr std::int32_t MaximumAdapter = 63;
inline constexpr std::int32_t MaximumRefresh = 1000;

// -1 for any non-zero number, else 0.
inline std::int16_t toBoolean(std::int32_t value) {
    return value != 0 ? std::int16_t{-1} : std::int16_t{0};
}

// Whether a screen is offered in the display format: the 24-bit 20, the 32-bit 21 and 22, and the 16-bit 23 to 26,
// 29 and 30.
bool offeredFormat(std::int32_t format);

// The folder of the container path, made absolute against startFolder; startFolder itself when the path has no
// folder part; programFolder when there is no path.
std::filesystem::path chooseGameFolder(const std::filesystem::path& container, const std::filesystem::path& startFolder,
                                       const std::filesystem::path& programFolder);

// The menu's first load: adapter, device, sound, voice (DATA.INI Voice as the default of its Enable) and detail.
// Every value is checked against its range; one out of range takes its default and is reported.
void readFirstSettings(Settings& settings, const GameConfig& config, const ValueReport& report);
// Each showing: format, refresh, windowed, the game's video size and the screen size, checked the same way.
void refreshScreenSettings(Settings& settings, const GameConfig& config, const ValueReport& report);

// The one place a game run's settings are taken from the player's.
GameRunSettings gameRunSettings(const Settings& settings);

// A headless run's settings. With a folder: its SETTINGS.INI read as the start menu reads it, and its DATA.INI in
// place of the game's own (config) when the folder has one. Without: the game's design size in a window, and
// every choice of the player at its default, so that runs of one game agree wherever they are started. No voice
// speaks in either.
GameRunSettings headlessRunSettings(const std::filesystem::path& folder, const GameConfig& config,
                                    const ValueReport& report);

// What the display offers a game run: how many adapters, the area a window may fill on the chosen one, and
// its full-screen modes (none known: any size is tried).
struct DisplayLimits {
    std::int32_t adapterCount = 1;
    std::int32_t usableWidth = 0, usableHeight = 0;  // 0: no limit known
    std::vector<DisplayMode> modes;
};

// The settings made to fit the display before the game makes its window: an adapter past the list becomes
// the first, a window larger than the usable area is made as large as the area, and a full-screen size no
// mode has becomes the largest mode within it (the smallest mode when none is). Each change is reported.
GameRunSettings fitToDisplay(GameRunSettings settings, const DisplayLimits& limits, const ValueReport& report);

// The settings as one line of text, "options name=value ...", for a headless run's digest.
std::string describeGameRunSettings(const GameRunSettings& settings);

// Each dialog's OK, after the fields are set: the keys of its section that the player changed from shown (the
// settings as the dialog opened), and those the file holds in a value the menu's reads refuse, in a fixed key
// order, set into the file as it stands (writeDialogKeys); a key left alone that the file holds readably keeps
// whatever the file says, another copy's choice among it. False when the file could not be written (the fields
// keep their values).
bool writeVideoSettings(const Settings& settings, const Settings& shown);
bool writeDetailSettings(const Settings& settings, const Settings& shown);
bool writeSoundSettings(const Settings& settings, const Settings& shown);
bool writeVoiceSettings(const Settings& settings, const Settings& shown);

inline constexpr int SaveSlotCount = 4;

// The names of the save slots as the player gave them ("Slot n+1" without one, " " for an empty one), and the
// path of slot 0..3's saved game.
std::array<std::u16string, SaveSlotCount> saveSlotNames(const Settings& settings);
std::filesystem::path saveSlotFile(const Settings& settings, std::int32_t slot);

}  // namespace yeb
