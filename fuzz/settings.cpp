// Hostile settings text: the player's SETTINGS.INI and INPUT.INI and the game's DATA.INI through every reader
// of the start menu and the game, and the rewriting of a damaged file when the player presses OK. The input
// is a mode byte, then the three files' texts in that order, parted by zero bytes. Any text ends in values
// (defaults where it holds none), never a crash, a hang or a huge allocation.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "app/frontend/game_config.h"
#include "app/frontend/input_settings.h"
#include "app/frontend/settings.h"

namespace {

using namespace yeb;

// Where the scratch folder goes: in memory where the system has a folder there, since a settings write syncs
// its file and folder, and syncs to a disk would spend the fuzzing time waiting.
std::filesystem::path scratchRoot() {
    std::error_code failed;
    if (std::filesystem::is_directory("/dev/shm", failed)) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

// The game's folder of this process, removed when the process ends: the settings readers take files, not texts.
class ScratchFolder {
  public:
    ScratchFolder() : path_(scratchRoot() / ("fuzz_settings." + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

const std::filesystem::path& gameFolder() {
    static const ScratchFolder folder;
    return folder.path();
}

void writeText(const std::filesystem::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// The next part of text up to a zero byte (or its end), removed from text.
std::string_view takePart(std::string_view& text) {
    const size_t end = text.find('\0');
    const std::string_view part = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return part;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::uint8_t mode = data[0];
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string_view settingsText = takePart(text);
    const std::string_view inputText = takePart(text);
    const std::string_view dataIni = takePart(text);

    Settings settings;
    settings.gameFolder = gameFolder();
    writeText(settings.settingsFile(), settingsText);
    writeText(settings.gameFolder / InputSettingsName, inputText);
    const GameConfig config{std::string(dataIni)};
    // Refused values are only reported: the reader's fallbacks are what is under test.
    const ValueReport report = [](std::u16string_view) {};
    readFirstSettings(settings, config, report);
    refreshScreenSettings(settings, config, report);
    saveSlotNames(settings);
    config.readString(u"Caption Title", u"Title");
    ActionBindings bindings = readInputSettings(settings.gameFolder, report);
    // A dialog's OK writes the keys changed from the defaults, and mends those the file holds unreadably, into
    // whatever the file holds; the next showing reads them back.
    if (mode & 1) {
        writeVideoSettings(settings, Settings{});
        writeDetailSettings(settings, Settings{});
        refreshScreenSettings(settings, config, report);
    }
    if (mode & 2) {
        writeInputSettings(settings.gameFolder, bindings, defaultBindings());
        bindings = readInputSettings(settings.gameFolder, report);
    }
    return 0;
}
