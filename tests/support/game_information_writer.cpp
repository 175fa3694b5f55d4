/*
 * Turns a GameInformationSpec into bytes, either as a new game's file or as the global block of a
 * saved game. Both entry points write the version, then their own leading fields, then the tables
 * through the same two helpers. The fromSave flag travels down to scripts, players and members,
 * where the two forms differ. The order of the calls is the layout itself, so moving a line
 * changes the format. Lists are announced by their highest index rather than their size, which
 * makes an empty list -1.
 */
#include "support/game_information_writer.h"

#include "support/script_writer.h"

namespace yeb::test {

namespace {

// The slots are written in the order given, with no count before them, so the caller's list has to
// match the layout exactly.
void writeScripts(BufferWriter& out, const GameInformationSpec& plan, std::initializer_list<int> slots, bool fromSave) {
    for (int slot : slots)
        writeStoredScript(out, plan.systemScripts[static_cast<std::size_t>(slot)], {.fromSave = fromSave});
}

void writeMember(BufferWriter& out, const MemberSpec& member, bool fromSave) {
    out.int32(member.character).string(member.name);
    out.int32(member.level).int32(member.minimumLevel).int32(member.maximumLevel);
    out.int32(member.experience).int32(member.experienceBase).int32(member.experienceStep);
    out.upperBound(static_cast<std::int32_t>(member.stats.size()) - 1);
    for (const StoredStatSpec& stat : member.stats) {
        out.identifier(stat.id);
        // The number of values is not stored, so each stat must hold as many as the member's
        // levels call for; one too few shifts everything after it.
        for (std::int32_t value : stat.values) out.int32(value);
    }
    out.upperBound(static_cast<std::int32_t>(member.valueList.size()) - 1);
    for (std::int32_t value : member.valueList) out.int32(value);
    // The record goes in as raw bytes, so the caller must have built it for plan.version already.
    if (!fromSave) out.bytes(member.characterRecord);
}

void writePlayer(BufferWriter& out, const PlayerSpec& player, bool fromSave) {
    out.currency(player.money);
    out.upperBound(static_cast<std::int32_t>(player.inventory.size()) - 1);
    for (const PlayerItemSpec& item : player.inventory) out.identifier(item.itemId).int32(item.count);
    out.int32(player.controlledMember);
    out.upperBound(static_cast<std::int32_t>(player.party.size()) - 1);
    for (const MemberSpec& member : player.party) writeMember(out, member, fromSave);
    if (fromSave) out.int32(player.mapIndex);
}

// Rows 4 to 8: areas, system scripts, players.
void writeAreasScriptsPlayers(BufferWriter& out, const GameInformationSpec& plan, bool fromSave) {
    // areasUpper can contradict the list: with 5 and two areas, the bound says six entries but
    // only two follow.
    out.upperBound(plan.areasUpper.value_or(static_cast<std::int32_t>(plan.areas.size()) - 1));
    for (const AreaSpec& area : plan.areas) out.identifier(area.id).blob(area.icon).string(area.name);
    // Slots 1 to 4 are not stored in either form, so scripts placed there leave no trace in the
    // output.
    writeScripts(out, plan, {0, 8, 9, 10}, fromSave);
    // The comparison is strict: 100408 still lacks these three and 100409 has them.
    if (plan.version > 100408) writeScripts(out, plan, {5, 6, 7}, fromSave);
    out.upperBound(static_cast<std::int32_t>(plan.players.size()) - 1);
    for (const PlayerSpec& player : plan.players) writePlayer(out, player, fromSave);
}

// Rows 9 to 11: variables, switches, teams.
void writeVariablesSwitchesTeams(BufferWriter& out, const GameInformationSpec& plan) {
    out.upperBound(static_cast<std::int32_t>(plan.variables.size()) - 1);
    for (const VariableSpec& variable : plan.variables) {
        out.string(variable.name);
        if (plan.version >= 100406) {
            out.variantLong(variable.value);
        } else {
            // Widening char by char is enough here, because the text holds only ASCII digits and
            // perhaps a minus sign: -12 becomes u"-12".
            const std::string digits = std::to_string(variable.value);
            out.string(std::u16string(digits.begin(), digits.end()));
        }
    }
    out.upperBound(static_cast<std::int32_t>(plan.switches.size()) - 1);
    for (const SwitchSpec& flag : plan.switches) out.string(flag.name).int16(flag.value);
    out.upperBound(static_cast<std::int32_t>(plan.teams.size()) - 1);
    for (const TeamSpec& team : plan.teams) {
        out.string(team.name);
        // No count precedes the relations; with three teams, each team must bring three.
        for (std::int32_t relation : team.relations) out.int32(relation);
    }
}

}  // namespace

Bytes writeGameInformation(const GameInformationSpec& plan) {
    BufferWriter out;
    out.int32(plan.version);
    for (std::int16_t flag : plan.displaySwitches) out.int16(flag);
    for (std::int32_t colour : plan.interfaceColours) out.int32(colour);
    writeAreasScriptsPlayers(out, plan, false);
    writeVariablesSwitchesTeams(out, plan);
    if (plan.version < 100423) {
        // A bound of -1 is still written and no record follows; 1 gives two records, 64 bytes of
        // filler.
        out.int32(plan.unusedTableUpper);
        for (std::int32_t i = 0; i <= plan.unusedTableUpper; ++i) out.bytes(Bytes(32, 0x5A));
    }
    return out.data();
}

Bytes writeSavedGlobalBlock(const GameInformationSpec& plan, const RunningGameSpec& running) {
    BufferWriter out;
    out.int32(plan.version);
    out.int32(running.gameClockMs).int32(running.saveCount).int32(running.stepsWalked);
    if (plan.version >= 100443) {
        out.byte(running.hudWanted);
    } else {
        // A hudWanted of 1 gives 0x7701.
        out.int32(0x7700 | running.hudWanted);  // only the low byte counts
    }
    out.byte(running.cameraPanActive);
    if (plan.version > 100415) out.byte(running.freeCamera);
    for (std::int32_t value : running.pan) out.int32(value);
    for (std::int32_t value : running.follow) out.int32(value);
    out.byte(running.saveDisabled).int32(running.fadeColour).byte(running.fadeMode);
    out.int32(running.fadeKind).int32(running.fadeElapsed).int32(running.fadeDuration);
    if (plan.version >= 100418) out.float32(running.cameraAngle).float32(running.cameraDistance);
    if (plan.version >= 100405) {
        out.identifier(running.musicId);
    } else {
        out.string(running.musicName);
    }
    writeAreasScriptsPlayers(out, plan, true);
    // In a save the extra integer sits between the players and the variables, whereas a new game's
    // file has its extra table after the teams.
    if (plan.version < 100423) out.int32(0x11223344);
    writeVariablesSwitchesTeams(out, plan);
    return out.data();
}

}  // namespace yeb::test
