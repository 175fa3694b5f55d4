#pragma once
// The player's options for the whole run and the two moments SETTINGS.INI is read (the menu's first load, and
// each showing for the screen part), and the four sections the option dialogs write. After the first load the
// fields in memory are authoritative: a write that fails keeps the values for the rest of the run.
#include <cstdint>
#include <filesystem>

#include "app/frontend/game_config.h"
#include "render/device/graphics.h"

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
    std::int16_t settingsLoaded = 0;
    std::filesystem::path gameFolder;

    std::filesystem::path settingsFile() const { return gameFolder / "SETTINGS.INI"; }
    RenderSettings renderSettings() const { return {renderAdapter, renderDeviceType}; }
};

// -1 for any non-zero number, else 0.
inline std::int16_t toBoolean(std::int32_t value) {
    return value != 0 ? std::int16_t{-1} : std::int16_t{0};
}

// The folder of the container path, made absolute against startFolder; startFolder itself when the path has no
// folder part; programFolder when there is no path.
std::filesystem::path chooseGameFolder(const std::filesystem::path& container, const std::filesystem::path& startFolder,
                                       const std::filesystem::path& programFolder);

// The menu's first load: adapter, device, sound, voice (DATA.INI Voice as the default of its Enable) and detail.
void readFirstSettings(Settings& settings, const GameConfig& config);
// Each showing: format, refresh, windowed, the game's video size and the screen size.
void refreshScreenSettings(Settings& settings, const GameConfig& config);

// Each dialog's OK, after the fields are set: its whole section in a fixed key order. False when the file
// could not be written (the fields keep their values).
bool writeVideoSettings(const Settings& settings);
bool writeDetailSettings(const Settings& settings);
bool writeSoundSettings(const Settings& settings);
bool writeVoiceSettings(const Settings& settings);

// The name of save slot 0..3 as the player gave it ("Slot n+1" without one, " " for an empty one), and its
// saved game's path.
std::u16string saveSlotName(const Settings& settings, std::int32_t slot);
std::filesystem::path saveSlotFile(const Settings& settings, std::int32_t slot);

}  // namespace yeb
