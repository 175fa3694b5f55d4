#pragma once
// Whole numbers read from the settings files with their ranges. A key that is absent takes its default
// without a word; a value with no number at its head, or a number outside its range, takes the default as
// well and says so in one line of the error log. So a hand-edited or damaged file never hands the devices a
// size, an index or a rate that cannot work.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "app/frontend/game_config.h"
#include "base/message_box.h"
#include "data/ini_file.h"
#include "game/error_log.h"

namespace yeb {

// Where a refused value is reported: one line each, naming the file, the key, the value and what is used.
using ValueReport = std::function<void(std::u16string_view line)>;

struct ValueRange {
    std::int32_t low = std::numeric_limits<std::int32_t>::min();
    std::int32_t high = std::numeric_limits<std::int32_t>::max();
};

// Any number at all: Booleans (non-zero is true), which only a text without a number can spoil.
inline constexpr ValueRange AnyNumber{};

// The number at the head of text (blanks, an optional sign, digits) within range, or defaultValue (reported
// as about where) when there is none or it lies outside. No text: the key is absent.
std::int32_t checkedValue(const std::optional<std::u16string>& text, std::int32_t defaultValue, ValueRange range,
                          std::u16string_view where, const ValueReport& report);

// A settings file of the player's (SETTINGS.INI, INPUT.INI, a replay's DATA.INI) as read once, the name its
// reports give, and whether it was read. A file that is there but cannot be read (no regular file, or one the
// system refuses) is read as absent, every key taking its default, and report says why in one line; an absent
// file is no fault and says nothing.
struct SettingsFile {
    std::u16string name;
    IniFile keys;
    bool read = false;
};
SettingsFile readSettingsFile(const std::filesystem::path& file, const ValueReport& report);

// The key of a settings file, checked.
std::int32_t readChecked(const SettingsFile& file, std::u16string_view section, std::u16string_view key,
                         std::int32_t defaultValue, ValueRange range, const ValueReport& report);
// The key of the game's DATA.INI ("Main Menu"), checked.
std::int32_t readChecked(const GameConfig& config, std::u16string_view key, std::int32_t defaultValue, ValueRange range,
                         const ValueReport& report);

// Where a settings file, or the error log that notes refused values, that cannot be written is told where no
// message log is at hand (the start menu, the start of a run): in a box ("Settings", a warning).
PostMessage settingsNotice(MessageBoxes& boxes);

// Reports into the error log, in its file only: a log that cannot be written loses the line, never the run.
ValueReport errorLogReport(ErrorLog& log);

}  // namespace yeb
