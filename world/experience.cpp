#include "world/experience.h"

#include <vector>

#include "data/held_sums.h"
#include "game/screen_opening.h"
#include "world/combat_access.h"
#include "world/death.h"
#include "world/stat_change_text.h"

namespace yeb {

namespace {

constexpr std::int32_t LevelReachedScript = 7;

bool tableHas(const PartyMember& m, std::int32_t level) {
    return level >= m.statTable.firstLevel() && level <= m.statTable.lastLevel();
}

// One level step when the experience calls for one and the member's range and table allow it; the new
// level, or the old one when there is no step.
std::int32_t stepLevel(PartyMember& m) {
    const std::int32_t from = m.level;
    if (!tableHas(m, from)) return from;
    if (m.experience < 0) {
        if (from <= m.minimumLevel || !tableHas(m, from - 1)) return from;
        m.level = from - 1;
        m.experience = wholeSum(m.experience, experienceThreshold(m, m.level));
        return m.level;
    }
    const std::int32_t t = experienceThreshold(m, from);
    if (m.experience <= t || from >= m.maximumLevel || !tableHas(m, from + 1)) return from;
    m.experience = wholeDifference(m.experience, t);
    m.level = from + 1;
    return m.level;
}

}  // namespace

void showStatChange(const WorldContext& world) {
    // Shown already, the message grows by the new lines; another screen open keeps it waiting in its text.
    if (world.state.currentScreen != StatChangeScreen && !openScreen(world.state, StatChangeScreen)) return;
    InterfaceWindows& windows = world.windows;
    InterfaceWindow& window = windows[InterfaceWindowId::statChange];
    window.shown = -1;
    window.revealClock = 0;
    window.firstLine = 0;
    window.scrollPx = 0.0f;
    window.waitingForAction = 0;
    // The frame is sized first, so the text wraps at the width it is shown in.
    window.cols = world.view.viewLastCellX - 2;
    LaidOutText laid =
        layOutStatChange(world.services, windows.statChangeText, wholeProduct(window.cols, CellSize), window.textRows);
    window.glyphs = std::move(laid.glyphs);
    window.lineCount = laid.lineCount;
}

std::int32_t experienceThreshold(const PartyMember& m, std::int32_t level) {
    return wholeSum(m.experienceBase, wholeProduct(m.experienceStep, level));
}

namespace {

// One level step when the experience calls for one: the statistics from the table, the level event, the step's
// lines. False when there is no step.
bool stepAndTell(const WorldContext& world, std::int32_t player, std::int32_t member) {
    PartyMember& m = element(playerOf(world, player).party, member);
    const std::int32_t from = m.level;
    const std::int32_t to = stepLevel(m);
    if (to == from) return false;

    const std::int32_t mapIndex = playerOf(world, player).mapIndex;
    const std::int32_t memberCharacterIndex = m.character;
    Character& c = characterOf(world, mapIndex, memberCharacterIndex);
    std::vector<std::int32_t> changes(static_cast<std::size_t>(statCount(world)));
    for (std::int32_t i = 0; i < statCount(world); ++i) {
        StatValue& stat = element(c.stats, i);
        const std::int32_t difference = wholeDifference(m.statTable.at(to, i), m.statTable.at(from, i));
        const std::int32_t maximum = wholeSum(stat.maximum, difference);
        changes[static_cast<std::size_t>(i)] = wholeDifference(maximum, stat.maximum);
        stat.maximum = maximum;
    }
    for (std::int32_t i = 0; i < statCount(world); ++i)
        c.stats[static_cast<std::size_t>(i)].current = c.stats[static_cast<std::size_t>(i)].maximum;
    settleHitPoints(world, mapIndex, memberCharacterIndex);

    raiseEvent(world, {.ownerKind = ScriptOwnerKind::system,
                       .ownerIndex = LevelReachedScript,
                       .event = memberCharacterIndex,
                       .map = mapIndex});
    writeLevelLines(world.windows.statChangeText, world.data.statDefinitions,
                    element(playerOf(world, player).party, member), changes);
    return true;
}

}  // namespace

void addExperience(const WorldContext& world, std::int32_t player, std::int32_t member, std::int32_t amount) {
    {
        PartyMember& m = element(playerOf(world, player).party, member);
        m.experience = wholeSum(m.experience, amount);
    }
    // The message is shown once, as the gain ends, however it ends (a level's script may take the member away, and
    // the next step's look-up raises): shown at each step, a gain would lay it out the square of its steps.
    bool stepped = false;
    try {
        while (stepAndTell(world, player, member)) stepped = true;
    } catch (...) {
        if (stepped) showStatChange(world);
        throw;
    }
    if (stepped) showStatChange(world);
}

}  // namespace yeb
