#include "world/stat_change_text.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "base/text.h"
#include "data/held_sums.h"

namespace yeb {
namespace {

// Appends the parts while the text has room; the part that does not fit is cut at the bound and ends its line,
// and nothing is written after it: a name of millions of characters costs the room left, not its length.
void append(StatChangeText& text, std::initializer_list<std::u16string_view> parts) {
    for (const std::u16string_view part : parts) {
        if (text.cut) return;
        const std::size_t room = StatChangeTextBound - text.lines.size();
        if (part.size() <= room) {
            text.lines += part;
            continue;
        }
        text.lines += part.substr(0, room);
        text.lines += u'¶';
        text.cut = true;
    }
}

std::u16string levelsInAll(std::int32_t levels) {
    return u"... and so on: " + toText(levels) + (levels == 1 ? u" level" : u" levels") + u" in all.¶";
}

}  // namespace

void writeLevelLines(StatChangeText& text, const std::vector<StatDefinition>& statistics, const PartyMember& member,
                     const std::vector<std::int32_t>& changes) {
    text.levels = wholeSum(text.levels, 1);
    if (text.lines.empty()) append(text, {u"Congratulations!¶"});
    append(text, {member.name, u" is now at level ", toText(member.level), u".¶"});
    for (std::size_t i = 0; i < changes.size() && !text.cut; ++i) {
        const std::int64_t d = changes[i];
        if (d == 0) continue;
        append(text, {statistics[i].name, d > 0 ? u" has increased by " : u" has decreased by ", toText(d > 0 ? d : -d),
                      u".¶"});
    }
}

LaidOutText layOutStatChange(WorldServices& services, const StatChangeText& text, std::int32_t wrapWidth,
                             std::int32_t textRows) {
    LaidOutText laid = services.layoutText(0, text.lines, wrapWidth);
    const std::int64_t most = static_cast<std::int64_t>(StatChangePages) * std::max(textRows, 1) + 1;
    if (!text.cut && laid.lineCount <= most) return laid;

    // The lines that fit before the closing line's, each with the break that ends it.
    const LaidOutText closing = services.layoutText(0, levelsInAll(text.levels), wrapWidth);
    const std::int64_t keep = most - closing.lineCount;
    std::size_t end = 0;
    std::int64_t kept = 0;
    for (std::size_t i = 0; i < laid.glyphs.size() && kept < keep; ++i) {
        if (laid.glyphs[i] != LineBreakCode) continue;
        end = i + 1;
        ++kept;
    }
    laid.glyphs.resize(end);
    laid.glyphs.insert(laid.glyphs.end(), closing.glyphs.begin(), closing.glyphs.end());
    laid.lineCount = static_cast<std::int32_t>(kept) + closing.lineCount;
    return laid;
}

}  // namespace yeb
