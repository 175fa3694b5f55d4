#include "app/frontend/settings.h"

#include <charconv>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <utility>

#include "base/error.h"
#include "base/text.h"
#include "data/ini_file.h"

namespace yeb {

namespace {

struct KeyValue {
    std::u16string_view section;
    std::u16string_view key;
    std::u16string value;
};

// Writes the keys in order; the first that fails ends the write, and the run keeps the values in memory.
bool writeKeys(const std::filesystem::path& file, std::initializer_list<KeyValue> keys) {
    try {
        for (const KeyValue& entry : keys) iniWrite(file, entry.section, entry.key, entry.value);
        return true;
    } catch (const Error&) {
        return false;
    }
}

std::u16string shortestDecimal(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return fromUtf8(std::string_view(text, static_cast<size_t>(result.ptr - text)));
}

void readGameVideoSize(Settings& settings, const GameConfig& config) {
    settings.gameVideoWidth = config.readInt(u"Video Width", 800);
    settings.gameVideoHeight = config.readInt(u"Video Height", 600);
}

}  // namespace

std::filesystem::path chooseGameFolder(const std::filesystem::path& container, const std::filesystem::path& startFolder,
                                       const std::filesystem::path& programFolder) {
    if (container.empty()) return programFolder;
    if (!container.has_parent_path()) return startFolder;
    return (container.is_absolute() ? container : startFolder / container).parent_path();
}

void readFirstSettings(Settings& settings, const GameConfig& config) {
    const std::filesystem::path file = settings.settingsFile();
    settings.renderAdapter = iniReadInt(file, u"Render", u"Adapter", 0);
    settings.renderDeviceType = iniReadInt(file, u"Render", u"Device", 1);
    settings.soundEnabled = toBoolean(iniReadInt(file, u"Sound2", u"Enable", -1));
    settings.soundVolume = iniReadInt(file, u"Sound2", u"Volume", 100);
    const std::int32_t voiceDefault = toBoolean(config.readInt(u"Voice", 0));
    settings.voiceEnabled = toBoolean(iniReadInt(file, u"Voice", u"Enable", voiceDefault));
    settings.voiceIndex = iniReadInt(file, u"Voice", u"Index", 0);
    settings.voiceRate = iniReadInt(file, u"Voice", u"Rate", 0);
    settings.voiceVolume = iniReadInt(file, u"Voice", u"Volume", 100);
    settings.detailTranslucent = toBoolean(iniReadInt(file, u"Detail", u"Translucent", -1));
    settings.detailShade = toBoolean(iniReadInt(file, u"Detail", u"Shade", -1));
    settings.detailSpecular = toBoolean(iniReadInt(file, u"Detail", u"Specular", -1));
    settings.detailGamma = toBoolean(iniReadInt(file, u"Detail", u"Gamma", -1));
    settings.textInterval = iniReadInt(file, u"Detail", u"TextInterval", 15);
}

void refreshScreenSettings(Settings& settings, const GameConfig& config) {
    const std::filesystem::path file = settings.settingsFile();
    settings.screenFormat = iniReadInt(file, u"Render", u"Format", 23);
    settings.screenRefresh = iniReadInt(file, u"Render", u"Refresh", 0);
    const std::int32_t fullscreen = config.readInt(u"Fullscreen", -1);
    settings.windowed = toBoolean(iniReadInt(file, u"Render", u"Windowed", fullscreen == 0 ? -1 : 0));
    readGameVideoSize(settings, config);
    settings.screenWidth = iniReadInt(file, u"Render", u"Width", settings.gameVideoWidth);
    settings.screenHeight = iniReadInt(file, u"Render", u"Height", settings.gameVideoHeight);
    settings.fullScreenWidth = iniReadInt(file, u"Render", u"Width", 800);
    settings.fullScreenHeight = iniReadInt(file, u"Render", u"Height", 600);
}

GameRunSettings headlessRunSettings(const std::filesystem::path& folder, const GameConfig& config) {
    Settings settings;
    if (folder.empty()) {
        readGameVideoSize(settings, config);
        settings.windowed = -1;
        settings.screenWidth = settings.gameVideoWidth;
        settings.screenHeight = settings.gameVideoHeight;
    } else {
        settings.gameFolder = folder;
        GameConfig own = config;
        std::ifstream file(folder / "DATA.INI", std::ios::binary);
        if (file) own = GameConfig(std::string(std::istreambuf_iterator<char>(file), {}));
        readFirstSettings(settings, own);
        refreshScreenSettings(settings, own);
    }
    GameRunSettings chosen = gameRunSettings(settings);
    chosen.sound.voiceEnabled = 0;  // a headless run has no voice to speak with
    return chosen;
}

std::string describeGameRunSettings(const GameRunSettings& settings) {
    const std::pair<const char*, long long> fields[] = {
        {"gameVideoWidth", settings.gameVideoWidth},
        {"gameVideoHeight", settings.gameVideoHeight},
        {"windowed", settings.windowed},
        {"screenWidth", settings.screenWidth},
        {"screenHeight", settings.screenHeight},
        {"fullScreenWidth", settings.fullScreenWidth},
        {"fullScreenHeight", settings.fullScreenHeight},
        {"screenFormat", settings.screenFormat},
        {"screenRefresh", settings.screenRefresh},
        {"adapter", settings.render.renderAdapter},
        {"deviceType", settings.render.renderDeviceType},
        {"detailShade", settings.detail.detailShade},
        {"detailTranslucent", settings.detail.detailTranslucent},
        {"detailSpecular", settings.detail.detailSpecular},
        {"textInterval", settings.textInterval},
        {"soundEnabled", settings.sound.soundEnabled},
        {"soundVolume", settings.sound.soundVolume},
        {"voiceEnabled", settings.sound.voiceEnabled},
        {"voiceIndex", settings.sound.voiceIndex},
        {"voiceRate", settings.sound.voiceRate},
        {"voiceVolume", settings.sound.voiceVolume},
    };
    std::string text = "options";
    for (const auto& [name, value] : fields) text += std::string(" ") + name + '=' + std::to_string(value);
    return text + '\n';
}

GameRunSettings gameRunSettings(const Settings& settings) {
    return {.gameVideoWidth = settings.gameVideoWidth,
            .gameVideoHeight = settings.gameVideoHeight,
            .windowed = settings.windowed,
            .screenWidth = settings.screenWidth,
            .screenHeight = settings.screenHeight,
            .fullScreenWidth = settings.fullScreenWidth,
            .fullScreenHeight = settings.fullScreenHeight,
            .screenFormat = static_cast<std::uint32_t>(settings.screenFormat),
            .screenRefresh = static_cast<std::uint32_t>(settings.screenRefresh),
            .render = settings.renderSettings(),
            .detail = {.detailShade = settings.detailShade != 0,
                       .detailTranslucent = settings.detailTranslucent != 0,
                       .detailSpecular = settings.detailSpecular != 0},
            .textInterval = settings.textInterval,
            .sound = {.soundEnabled = settings.soundEnabled,
                      .soundVolume = settings.soundVolume,
                      .voiceEnabled = settings.voiceEnabled,
                      .voiceIndex = settings.voiceIndex,
                      .voiceRate = settings.voiceRate,
                      .voiceVolume = settings.voiceVolume}};
}

bool writeVideoSettings(const Settings& settings) {
    return writeKeys(settings.settingsFile(), {{u"Render", u"Adapter", toText(settings.renderAdapter)},
                                               {u"Render", u"Device", toText(settings.renderDeviceType)},
                                               {u"Render", u"Width", toText(settings.screenWidth)},
                                               {u"Render", u"Height", toText(settings.screenHeight)},
                                               {u"Render", u"Format", toText(settings.screenFormat)},
                                               {u"Render", u"Refresh", toText(settings.screenRefresh)},
                                               {u"Render", u"Windowed", toText(toBoolean(settings.windowed))}});
}

bool writeDetailSettings(const Settings& settings) {
    return writeKeys(settings.settingsFile(),
                     {{u"Detail", u"Translucent", toText(toBoolean(settings.detailTranslucent))},
                      {u"Detail", u"Shade", toText(toBoolean(settings.detailShade))},
                      {u"Detail", u"Specular", toText(toBoolean(settings.detailSpecular))},
                      {u"Detail", u"Gamma", toText(toBoolean(settings.detailGamma))},
                      {u"Detail", u"TextInterval", toText(settings.textInterval)}});
}

bool writeSoundSettings(const Settings& settings) {
    return writeKeys(settings.settingsFile(), {{u"Sound2", u"Enable", toText(toBoolean(settings.soundEnabled))},
                                               {u"Sound", u"Tempo", shortestDecimal(settings.soundTempo)},
                                               {u"Sound2", u"Volume", toText(settings.soundVolume)}});
}

bool writeVoiceSettings(const Settings& settings) {
    return writeKeys(settings.settingsFile(), {{u"Voice", u"Enable", toText(toBoolean(settings.voiceEnabled))},
                                               {u"Voice", u"Index", toText(settings.voiceIndex)},
                                               {u"Voice", u"Rate", toText(settings.voiceRate)},
                                               {u"Voice", u"Volume", toText(settings.voiceVolume)}});
}

std::u16string saveSlotName(const Settings& settings, std::int32_t slot) {
    // A name saved empty is stored as one blank, which the reader trims away.
    std::u16string name =
        iniReadString(settings.settingsFile(), u"Save", u"Slot" + toText(slot), u"Slot " + toText(slot + 1));
    return name.empty() ? u" " : name;
}

std::filesystem::path saveSlotFile(const Settings& settings, std::int32_t slot) {
    return settings.gameFolder / ("SAVE" + std::to_string(slot) + ".YSV");
}

}  // namespace yeb
