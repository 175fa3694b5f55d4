/*
 * Turns the texts of INI keys into whole numbers within a range, and picks which keys a dialog's
 * OK stores. The readChecked functions fetch a text, checkedValue parses and judges it, and a
 * refusal yields the default and one report line; for a SettingsFile, refuseValue also notes the
 * key in it. writeDialogKeys uses those notes: it runs a reader over the file as it stands and
 * chooses the keys that the player changed or the reader refused.
 */
#include "app/frontend/settings_values.h"

#include <algorithm>

#include "base/error.h"
#include "base/paths.h"
#include "base/text.h"

namespace yeb {
namespace {

// No file holds this text: the 8-bit code page has no character for it.
constexpr std::u16string_view Absent = u"\uFFFF";

// Skips blanks, takes one sign and the digits after it, and ignores what follows: " -12abc" gives
// -12. An empty text, a lone "-" and "abc" give nothing.
std::optional<std::int32_t> leadingNumber(std::u16string_view text) {
    std::size_t at = 0;
    while (at < text.size() && text[at] == u' ') ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+')) negative = text[at++] == u'-';
    const std::size_t digits = at;
    std::int64_t value = 0;
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
        value = value * 10 + (text[at] - u'0');
        // Lets the magnitude reach 2147483648, one more than the largest positive number, because
        // -2147483648 needs it. Stopping here also keeps a long row of digits from overflowing the
        // 64-bit value.
        if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return std::nullopt;
    }
    if (at == digits) return std::nullopt;
    if (negative) value = -value;
    // The sign is known by now, so 2147483648 is dropped here while -2147483648 passes.
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

// Tells a missing key from one that is there but empty: only the first takes its default silently.
std::optional<std::u16string> present(std::u16string text) {
    if (text == Absent) return std::nullopt;
    return text;
}

}  // namespace

std::int32_t checkedValue(const std::optional<std::u16string>& text, std::int32_t defaultValue, ValueRange range,
                          std::u16string_view where, const ValueReport& report) {
    if (!text) return defaultValue;
    const std::optional<std::int32_t> value = leadingNumber(*text);
    // Both ends belong to the range. A number outside it is not moved to the nearest end: a volume
    // of -5 with the range 0 to 100 and the default 100 becomes 100, not 0.
    if (value && *value >= range.low && *value <= range.high) return *value;
    std::u16string line = std::u16string(where) + u"=" + *text;
    if (range.low == AnyNumber.low && range.high == AnyNumber.high) {
        line += u" is not a number";
    } else {
        line += u" is not a number from " + toText(range.low) + u" to " + toText(range.high);
    }
    line += u"; " + toText(defaultValue) + u" is used instead.";
    report(line);
    return defaultValue;
}

SettingsFile readSettingsFile(const std::filesystem::path& file, const ValueReport& report) {
    SettingsFile settings{.name = fromPath(file.filename()), .keys = IniFile(), .read = false, .refused = {}};
    try {
        settings.keys = IniFile::load(file);
        // Reached only when load did not raise, so after a failure read stays false and the empty
        // keys make the readers use their defaults.
        settings.read = true;
    } catch (const Error& e) {
        if (e.number() != err::FileNotFound) report(e.description() + u"; it is not read.");
    }
    return settings;
}

bool SettingsFile::refuses(std::u16string_view section, std::u16string_view key) const {
    return std::any_of(refused.begin(), refused.end(),
                       [&](const auto& entry) { return entry.first == section && entry.second == key; });
}

std::int32_t readChecked(SettingsFile& file, std::u16string_view section, std::u16string_view key,
                         std::int32_t defaultValue, ValueRange range, const ValueReport& report) {
    const std::u16string where = file.name + u" [" + std::u16string(section) + u"] " + std::u16string(key);
    // Puts the note in file.refused ahead of the caller's report, so a refusal is remembered even
    // when that report is a silent one.
    const ValueReport refuse = [&](std::u16string_view line) { refuseValue(file, section, key, line, report); };
    return checkedValue(present(file.keys.readString(section, key, Absent)), defaultValue, range, where, refuse);
}

std::int32_t readChecked(const GameConfig& config, std::u16string_view key, std::int32_t defaultValue, ValueRange range,
                         const ValueReport& report) {
    const std::u16string where = u"DATA.INI [Main Menu] " + std::u16string(key);
    return checkedValue(present(config.readString(key, Absent)), defaultValue, range, where, report);
}

void refuseValue(SettingsFile& file, std::u16string_view section, std::u16string_view key, std::u16string_view line,
                 const ValueReport& report) {
    file.refused.emplace_back(section, key);
    report(line);
}

std::optional<std::u16string> writeDialogKeys(const std::filesystem::path& file, const std::vector<IniKey>& keys,
                                              const std::vector<IniKey>& shown, const SettingsReader& read) {
    // Compares texts, not numbers; a key missing from shown counts as changed.
    const auto changed = [&shown](const IniKey& key) {
        return std::none_of(shown.begin(), shown.end(), [&](const IniKey& old) {
            return old.section == key.section && old.key == key.key && old.value == key.value;
        });
    };
    const IniKeyChoice choose = [&](const IniFile& current) {
        SettingsFile standing{.name = fromPath(file.filename()), .keys = current, .read = true, .refused = {}};
        read(standing);
        std::vector<IniKey> chosen;
        for (const IniKey& key : keys) {
            // Say the player moves Volume from 100 to 80: it is written. Rate was left alone but
            // the file holds "abc": it is refused and gets the dialog's value. Index was left
            // alone and the file now holds 3: it stays 3.
            if (changed(key) || standing.refuses(key.section, key.key)) chosen.push_back(key);
        }
        return chosen;
    };
    // An OK that changed nothing looks at the file without the lock first: with nothing to mend there, it neither
    // waits for another copy's lock nor fails on a file it would leave alone. One that changed something writes in
    // any case, and reads the file once, under the lock.
    if (std::none_of(keys.begin(), keys.end(), changed) && choose(IniFile::read(file)).empty()) return std::nullopt;
    // Passes the rule and not a finished list, so the choice is made from the file's content at
    // the time of writing.
    return writeChosenIniKeys(file, choose);
}

// The returned function keeps a reference, so boxes has to outlive it; the same holds for log in
// errorLogReport.
PostMessage settingsNotice(MessageBoxes& boxes) {
    return [&boxes](std::u16string_view text) {
        boxes.show({std::u16string(text), u"Settings", MessageIcon::Warning});
    };
}

ValueReport errorLogReport(ErrorLog& log) {
    return [&log](std::u16string_view line) { log.write(line, ErrorShown::InFileOnly); };
}

}  // namespace yeb
