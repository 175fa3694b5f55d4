/*
 * Fills a Settings from the player's SETTINGS.INI, with the game's DATA.INI supplying some of the
 * defaults, and boils it down to what one game run takes. Values flow from readFirstSettings and
 * refreshScreenSettings, which fill different fields, through gameRunSettings; fitToDisplay then
 * adapts the result to a display. The other way, a dialog's OK turns the present settings and
 * those shown at its opening into two lists of key texts, from which writeDialogKeys picks what to
 * store. The same checks that report a bad value on reading also mark it for mending there.
 * gameFolder has to be set first, since settingsFile builds the path on it.
 */
#include "app/frontend/settings.h"

#include <charconv>
#include <optional>
#include <tuple>
#include <utility>

#include "base/error.h"
#include "base/text.h"
#include "data/ini_file.h"

namespace yeb {

namespace {

// Without a precision, to_chars gives the shortest text that reads back as the same float, with a
// point whatever the locale: 0.5f gives "0.5" and 0.0f gives "0". So two tempos differ in text
// exactly when they differ in value, which the comparison in writeDialogKeys relies on. Such a
// text is far shorter than 32 characters, and it has no terminator, so its length comes from
// result.ptr.
std::u16string shortestDecimal(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return fromUtf8(std::string_view(text, static_cast<size_t>(result.ptr - text)));
}

// Sizes a window or a screen can have: below, nothing of a game fits; above, no window can be made.
constexpr ValueRange WidthRange{MinimumScreenWidth, MaximumScreenSize};
constexpr ValueRange HeightRange{MinimumScreenHeight, MaximumScreenSize};

// The results serve as defaults for the screen's Width and Height, so this has to run before those
// are read. A size outside the range falls back to 800 or 600 for that side alone.
void readGameVideoSize(Settings& settings, const GameConfig& config, const ValueReport& report) {
    settings.gameVideoWidth = readChecked(config, u"Video Width", 800, WidthRange, report);
    settings.gameVideoHeight = readChecked(config, u"Video Height", 600, HeightRange, report);
}

}  // namespace

// The list has a gap: 27 and 28 lie between the accepted numbers but are refused, so a range check
// from 20 to 30 cannot replace it.
bool offeredFormat(std::int32_t format) {
    switch (format) {
        case 20:
        case 21:
        case 22:
        case 23:
        case 24:
        case 25:
        case 26:
        case 29:
        case 30:
            return true;
        default:
            return false;
    }
}

// With startFolder "/start", the container "games/a.dat" gives "/start/games" and "/games/a.dat"
// gives "/games". Only the path texts are worked on; whether the folder exists is not looked at.
std::filesystem::path chooseGameFolder(const std::filesystem::path& container, const std::filesystem::path& startFolder,
                                       const std::filesystem::path& programFolder) {
    if (container.empty()) return programFolder;
    if (!container.has_parent_path()) return startFolder;
    return (container.is_absolute() ? container : startFolder / container).parent_path();
}

namespace {

// Works on a file already loaded, so that the menu's read and readEverySetting share one set of
// keys and ranges. A key added here with its range is therefore also mended by a dialog's OK,
// provided that the dialog's key list holds it.
void readFirstSettings(Settings& settings, SettingsFile& file, const GameConfig& config, const ValueReport& report) {
    // Takes file by reference, so each refused key is noted in file.refused as well as reported.
    const auto read = [&](std::u16string_view section, std::u16string_view key, std::int32_t defaultValue,
                          ValueRange range) { return readChecked(file, section, key, defaultValue, range, report); };
    settings.renderAdapter = read(u"Render", u"Adapter", 0, {0, MaximumAdapter});
    settings.renderDeviceType = read(u"Render", u"Device", 1, {1, 2});
    // Booleans are read as full 32-bit numbers and then reduced by toBoolean. A bare cast to 16
    // bits would turn 65536 into 0, that is, into false; toBoolean makes it -1.
    settings.soundEnabled = toBoolean(read(u"Sound2", u"Enable", -1, AnyNumber));
    settings.soundVolume = read(u"Sound2", u"Volume", 100, {0, 100});
    // The game decides whether voice is on until the player's file has an Enable of its own:
    // Voice=1 in DATA.INI gives the default -1, and Enable=0 in SETTINGS.INI still turns it off.
    // Without either key voice is off.
    const std::int32_t voiceDefault = toBoolean(readChecked(config, u"Voice", 0, AnyNumber, report));
    settings.voiceEnabled = toBoolean(read(u"Voice", u"Enable", voiceDefault, AnyNumber));
    // An index past the installed voices is the start menu's to settle: it knows the list.
    settings.voiceIndex = read(u"Voice", u"Index", 0, {0, AnyNumber.high});
    settings.voiceRate = read(u"Voice", u"Rate", 0, {-10, 10});
    settings.voiceVolume = read(u"Voice", u"Volume", 100, {0, 100});
    settings.detailTranslucent = toBoolean(read(u"Detail", u"Translucent", -1, AnyNumber));
    settings.detailShade = toBoolean(read(u"Detail", u"Shade", -1, AnyNumber));
    settings.detailSpecular = toBoolean(read(u"Detail", u"Specular", -1, AnyNumber));
    settings.detailGamma = toBoolean(read(u"Detail", u"Gamma", -1, AnyNumber));
    settings.textInterval = read(u"Detail", u"TextInterval", 15, {1, 50});
}

// Like the first read, works on a loaded file for both the menu and readEverySetting. The order
// inside matters: the game's video size has to be known before the screen size is read.
void refreshScreenSettings(Settings& settings, SettingsFile& file, const GameConfig& config,
                           const ValueReport& report) {
    // Silences the line only: readChecked still notes the key, so a bad Width stands in
    // file.refused twice. That does no harm, as refuses asks only whether an entry exists.
    const ValueReport quiet = [](std::u16string_view) {};
    const auto read = [&](std::u16string_view key, std::int32_t defaultValue, ValueRange range, const ValueReport& to) {
        return readChecked(file, u"Render", key, defaultValue, range, to);
    };
    // Two checks follow each other. 99 fails the range, is reported here and becomes 23, which the
    // second check accepts, so there is one report. 27 passes the range and is refused only by
    // offeredFormat.
    settings.screenFormat = read(u"Format", 23, {20, 30}, report);
    if (!offeredFormat(settings.screenFormat)) {
        // Goes through refuseValue and not straight to report, so that the key is noted in
        // file.refused and the video dialog's OK replaces it even when the player left the format
        // alone.
        refuseValue(file, u"Render", u"Format",
                    u"SETTINGS.INI [Render] Format=" + toText(settings.screenFormat) +
                        u" is no format a screen is offered in; 23 is used instead.",
                    report);
        settings.screenFormat = 23;
    }
    settings.screenRefresh = read(u"Refresh", 0, {0, MaximumRefresh}, report);
    const std::int32_t fullscreen = readChecked(config, u"Fullscreen", -1, AnyNumber, report);
    // The two keys have opposite senses, so the default is inverted: Fullscreen=0 in DATA.INI
    // gives a window (-1), while any other number, or no key, gives full screen (0). A Windowed
    // key in SETTINGS.INI overrides either.
    settings.windowed = toBoolean(read(u"Windowed", fullscreen == 0 ? -1 : 0, AnyNumber, report));
    readGameVideoSize(settings, config, report);
    // For a game made for 640 x 480 and a file without Width and Height, the screen becomes 640 x
    // 480 while the full-screen switch below gets 800 x 600. With Width=1024 and Height=768 in the
    // file, both pairs become 1024 x 768.
    settings.screenWidth = read(u"Width", settings.gameVideoWidth, WidthRange, report);
    settings.screenHeight = read(u"Height", settings.gameVideoHeight, HeightRange, report);
    // The same keys once more, with the full-screen switch's own defaults; a bad value was reported above.
    settings.fullScreenWidth = read(u"Width", 800, WidthRange, quiet);
    settings.fullScreenHeight = read(u"Height", 600, HeightRange, quiet);
}

}  // namespace

// The loaded file lives only for this call, and its refused notes go with it; a later OK finds the
// refused keys anew through readEverySetting.
void readFirstSettings(Settings& settings, const GameConfig& config, const ValueReport& report) {
    SettingsFile file = readSettingsFile(settings.settingsFile(), report);
    readFirstSettings(settings, file, config, report);
}

// Opens the file again on each call, so a change made on disk since the first read takes effect
// for the screen fields, while the fields of the first read stay as they are in memory.
void refreshScreenSettings(Settings& settings, const GameConfig& config, const ValueReport& report) {
    // A file that cannot be read was told by the first read.
    SettingsFile file = readSettingsFile(settings.settingsFile(), [](std::u16string_view) {});
    refreshScreenSettings(settings, file, config, report);
}

GameRunSettings headlessRunSettings(const std::filesystem::path& folder, const GameConfig& config,
                                    const ValueReport& report) {
    Settings settings;
    // SETTINGS.INI is not opened on this branch. What is not set here keeps the initial values of
    // Settings, among them 800 x 600 for the full-screen switch.
    if (folder.empty()) {
        readGameVideoSize(settings, config, report);
        // Needed because a fresh Settings has windowed at 0, which means full screen.
        settings.windowed = -1;
        settings.screenWidth = settings.gameVideoWidth;
        settings.screenHeight = settings.gameVideoHeight;
    } else {
        // Has to come before the two reads below, which find SETTINGS.INI through gameFolder.
        settings.gameFolder = folder;
        // The folder's own DATA.INI, when it has one, stands in for the game's.
        SettingsFile dataIni = readSettingsFile(folder / "DATA.INI", report);
        // One configuration replaces the other whole; they are not merged. If the folder's
        // DATA.INI lacks Video Width, the width falls back to 800 and not to the value in config.
        // A file that is absent or cannot be read leaves read false, and config is used.
        const GameConfig own = dataIni.read ? GameConfig(std::move(dataIni.keys)) : config;
        readFirstSettings(settings, own, report);
        refreshScreenSettings(settings, own, report);
    }
    GameRunSettings chosen = gameRunSettings(settings);
    chosen.sound.voiceEnabled = 0;  // a headless run has no voice to speak with
    return chosen;
}

namespace {

// The full-screen size the display can show for width x height: the size itself when a mode has it, else the
// largest mode within it, else the smallest mode there is.
std::pair<std::int32_t, std::int32_t> fittingMode(std::int32_t width, std::int32_t height,
                                                  const std::vector<DisplayMode>& modes) {
    // Widens before multiplying, so that the product of two large sides is not cut to 32 bits.
    const auto area = [](const DisplayMode& mode) { return std::uint64_t{mode.width} * mode.height; };
    const DisplayMode* within = nullptr;
    const DisplayMode* smallest = nullptr;
    // One pass keeps both candidates, since an exact match may still come later in the list and
    // ends the search whatever was found before it.
    for (const DisplayMode& mode : modes) {
        const auto w = static_cast<std::int32_t>(mode.width);
        const auto h = static_cast<std::int32_t>(mode.height);
        if (w == width && h == height) return {width, height};
        // Both sides have to fit, not just the area: for 1024 x 768, a mode of 1280 x 600 has
        // fewer pixels but is too wide. From 640 x 480, 800 x 600 and 1280 x 600 the choice is 800
        // x 600. Of modes with equal area the first listed stays.
        if (w <= width && h <= height && (within == nullptr || area(mode) > area(*within))) within = &mode;
        // Used only when nothing fits within the wish: 320 x 240 on a display whose modes start at
        // 640 x 480 gives 640 x 480, larger than asked.
        if (smallest == nullptr || area(mode) < area(*smallest)) smallest = &mode;
    }
    const DisplayMode* chosen = within != nullptr ? within : smallest;
    // An empty mode list says nothing about the display, so the size asked for is handed back and
    // the caller sees no change to report.
    if (chosen == nullptr) return {width, height};
    return {static_cast<std::int32_t>(chosen->width), static_cast<std::int32_t>(chosen->height)};
}

std::u16string sizeText(std::int32_t width, std::int32_t height) {
    return toText(width) + u" x " + toText(height);
}

}  // namespace

// Works on its own copy, so the caller's settings, and what a dialog would later write, keep the
// player's wish. Adapters count from 0: with adapterCount 2, adapter 2 is already past the end. A
// count of 0 skips that check.
GameRunSettings fitToDisplay(GameRunSettings settings, const DisplayLimits& limits, const ValueReport& report) {
    if (limits.adapterCount > 0 && settings.render.renderAdapter >= limits.adapterCount) {
        report(u"Display adapter " + toText(settings.render.renderAdapter) + u" does not exist; adapter 0 is used.");
        settings.render.renderAdapter = 0;
    }
    if (settings.windowed != 0) {
        std::int32_t width = settings.screenWidth;
        std::int32_t height = settings.screenHeight;
        // Each side is cut by itself, without keeping the proportions: 1600 x 1200 in a usable
        // area of 1920 x 1040 becomes 1600 x 1040. A limit of 0 is unknown and cuts nothing.
        if (limits.usableWidth > 0 && width > limits.usableWidth) width = limits.usableWidth;
        if (limits.usableHeight > 0 && height > limits.usableHeight) height = limits.usableHeight;
        if (width != settings.screenWidth || height != settings.screenHeight) {
            report(u"A window of " + sizeText(settings.screenWidth, settings.screenHeight) +
                   u" does not fit the display; " + sizeText(width, height) + u" is used.");
            settings.screenWidth = width;
            settings.screenHeight = height;
        }
    } else {
        // Width and height are replaced as a pair from one mode; cutting them singly, as for a
        // window, could give a size that no mode has.
        const auto [width, height] = fittingMode(settings.screenWidth, settings.screenHeight, limits.modes);
        if (width != settings.screenWidth || height != settings.screenHeight) {
            report(u"The display has no mode of " + sizeText(settings.screenWidth, settings.screenHeight) + u"; " +
                   sizeText(width, height) + u" is used.");
            settings.screenWidth = width;
            settings.screenHeight = height;
        }
    }
    // The switch to full screen during play takes its own size; it is fitted quietly, once reported above or
    // not, since the player may never switch.
    std::tie(settings.fullScreenWidth, settings.fullScreenHeight) =
        fittingMode(settings.fullScreenWidth, settings.fullScreenHeight, limits.modes);
    return settings;
}

// Names and order are fixed by the table, so equal settings give equal text. A field added to
// GameRunSettings shows up only once it is entered here too.
std::string describeGameRunSettings(const GameRunSettings& settings) {
    // long long takes the signed and the unsigned 32-bit fields alike without changing their
    // values.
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

// The casts to unsigned rely on the reads, which keep the format within 20 to 30 and the refresh
// rate within 0 to 1000. Detail flags turn from -1 and 0 into true and false, while windowed and
// the sound fields keep their numbers. detailGamma and soundTempo are not passed on to the run.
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

namespace {

// Section and key have to be spelled as the readers spell them, or a refused value would not be
// matched and mended. Width and Height come from the screen size; the full-screen pair has no keys
// of its own and picks up the new values at the next refreshScreenSettings.
std::vector<IniKey> videoKeys(const Settings& settings) {
    return {{u"Render", u"Adapter", toText(settings.renderAdapter)},
            {u"Render", u"Device", toText(settings.renderDeviceType)},
            {u"Render", u"Width", toText(settings.screenWidth)},
            {u"Render", u"Height", toText(settings.screenHeight)},
            {u"Render", u"Format", toText(settings.screenFormat)},
            {u"Render", u"Refresh", toText(settings.screenRefresh)},
            {u"Render", u"Windowed", toText(toBoolean(settings.windowed))}};
}

// toBoolean brings flags to one spelling, so 1 and -1 both give "-1" and do not count as a change.
std::vector<IniKey> detailKeys(const Settings& settings) {
    return {{u"Detail", u"Translucent", toText(toBoolean(settings.detailTranslucent))},
            {u"Detail", u"Shade", toText(toBoolean(settings.detailShade))},
            {u"Detail", u"Specular", toText(toBoolean(settings.detailSpecular))},
            {u"Detail", u"Gamma", toText(toBoolean(settings.detailGamma))},
            {u"Detail", u"TextInterval", toText(settings.textInterval)}};
}

// Tempo stands in [Sound], the other two in [Sound2]. The readers here do not read Tempo, so it
// cannot be refused and is written only when its text differs from the one shown.
std::vector<IniKey> soundKeys(const Settings& settings) {
    return {{u"Sound2", u"Enable", toText(toBoolean(settings.soundEnabled))},
            {u"Sound", u"Tempo", shortestDecimal(settings.soundTempo)},
            {u"Sound2", u"Volume", toText(settings.soundVolume)}};
}

// An absent Enable is not a refused one, so an OK that leaves voice alone does not add the key,
// and DATA.INI goes on supplying its default.
std::vector<IniKey> voiceKeys(const Settings& settings) {
    return {{u"Voice", u"Enable", toText(toBoolean(settings.voiceEnabled))},
            {u"Voice", u"Index", toText(settings.voiceIndex)},
            {u"Voice", u"Rate", toText(settings.voiceRate)},
            {u"Voice", u"Volume", toText(settings.voiceVolume)}};
}

// SETTINGS.INI as both of the menu's reads take it, so that OK mends exactly the values the start reports. The
// game's DATA.INI is left out: it only gives defaults, and a value is refused whatever its default.
void readEverySetting(SettingsFile& file) {
    const ValueReport quiet = [](std::u16string_view) {};
    // The values read are thrown away; the result is the list of refused keys left in file.
    Settings scratch;
    readFirstSettings(scratch, file, GameConfig(), quiet);
    refreshScreenSettings(scratch, file, GameConfig(), quiet);
}

// A dialog's OK over the keys of its section (keysOf), as writeDialogKeys sets them; a write that fails, or one
// in place that may not last, is told to the settings' failures, and the run keeps the values in memory.
bool writeSettingsKeys(const Settings& settings, const Settings& shown,
                       std::vector<IniKey> (*keysOf)(const Settings&)) {
    const std::filesystem::path file = settings.settingsFile();
    try {
        // Both lists come from the same keysOf, so they hold the same keys in the same format and
        // a difference in text means a changed setting.
        const std::optional<std::u16string> notice =
            writeDialogKeys(file, keysOf(settings), keysOf(shown), readEverySetting);
        if (notice && settings.writeFailures != nullptr) settings.writeFailures->reportUnsynced(file, *notice);
        return true;
    } catch (const Error& e) {
        if (settings.writeFailures != nullptr) settings.writeFailures->report(file, e.description());
        return false;
    }
}

}  // namespace

// In this and the three functions below, shown has to be a copy taken before the dialog changed
// the fields. Passing the same settings twice would leave only refused values to write.
bool writeVideoSettings(const Settings& settings, const Settings& shown) {
    return writeSettingsKeys(settings, shown, videoKeys);
}

bool writeDetailSettings(const Settings& settings, const Settings& shown) {
    return writeSettingsKeys(settings, shown, detailKeys);
}

bool writeSoundSettings(const Settings& settings, const Settings& shown) {
    return writeSettingsKeys(settings, shown, soundKeys);
}

bool writeVoiceSettings(const Settings& settings, const Settings& shown) {
    return writeSettingsKeys(settings, shown, voiceKeys);
}

// Keys count from 0 and the names offered from 1: without a key Slot0 the first slot is called
// "Slot 1".
std::array<std::u16string, SaveSlotCount> saveSlotNames(const Settings& settings) {
    const IniFile file = IniFile::read(settings.settingsFile());
    std::array<std::u16string, SaveSlotCount> names;
    for (std::int32_t slot = 0; slot < SaveSlotCount; ++slot) {
        // A name saved empty is stored as one blank, which the reader trims away.
        std::u16string name = file.readString(u"Save", u"Slot" + toText(slot), u"Slot " + toText(slot + 1));
        names[static_cast<std::size_t>(slot)] = name.empty() ? u" " : std::move(name);
    }
    return names;
}

// The file number counts from 0 like the key, so the slot named "Slot 1" by default is saved in
// SAVE0.YSV.
std::filesystem::path saveSlotFile(const Settings& settings, std::int32_t slot) {
    return settings.gameFolder / ("SAVE" + std::to_string(slot) + ".YSV");
}

}  // namespace yeb
