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
#include <utility>
#include <vector>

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
    // The keys (section, key) whose values the readers refused so far, each then taking its default.
    std::vector<std::pair<std::u16string, std::u16string>> refused;

    bool refuses(std::u16string_view section, std::u16string_view key) const;
};
SettingsFile readSettingsFile(const std::filesystem::path& file, const ValueReport& report);

// The key of a settings file, checked; a value refused is noted in file.refused.
std::int32_t readChecked(SettingsFile& file, std::u16string_view section, std::u16string_view key,
                         std::int32_t defaultValue, ValueRange range, const ValueReport& report);
// A value of the file's key that a reader refuses on grounds of its own: noted in file.refused, and line reported.
void refuseValue(SettingsFile& file, std::u16string_view section, std::u16string_view key, std::u16string_view line,
                 const ValueReport& report);
// The key of the game's DATA.INI ("Main Menu"), checked.
std::int32_t readChecked(const GameConfig& config, std::u16string_view key, std::int32_t defaultValue, ValueRange range,
                         const ValueReport& report);

// A file's reader, run over the file as read: it notes the values it refuses (readChecked, refuseValue).
using SettingsReader = std::function<void(SettingsFile& file)>;

// A dialog's OK over its keys (as OK leaves them; shown: the same keys as the dialog opened): sets into the file
// as it stands (writeChosenIniKeys) those whose text the player changed, and those the file holds in a value read
// refuses, so that OK mends what the start would report at every run. A key left alone that the file holds
// readably is not written: whatever the file says there, another copy's choice among it, stays. Nothing to set
// writes nothing. Raises and returns as writeIniKeys does.
std::optional<std::u16string> writeDialogKeys(const std::filesystem::path& file, const std::vector<IniKey>& keys,
                                              const std::vector<IniKey>& shown, const SettingsReader& read);

// Where a settings file, or the error log that notes refused values, that cannot be written is told where no
// message log is at hand (the start menu, the start of a run): in a box ("Settings", a warning).
PostMessage settingsNotice(MessageBoxes& boxes);

// Reports into the error log, in its file only: a log that cannot be written loses the line, never the run.
ValueReport errorLogReport(ErrorLog& log);

}  // namespace yeb
