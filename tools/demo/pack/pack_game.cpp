/*
 * Turns game.json into one GameInformationSpec and adds it to the packed entries. The order of the
 * steps matters: areas and teams are declared before the party is built, because a member's
 * character may name both. Each member is run through characterSpec and kept as written bytes
 * inside its own record. The work runs in inFile, which puts the file name before field and JSON
 * errors, and the entry is added last, so a failure leaves the packed entries as they were.
 */
#include "pack_game.h"

#include "pack_characters.h"
#include "support/game_information_writer.h"

namespace yeb::demo {
namespace {

using namespace test;

const std::string File = "game.json";

// The interface colours in their stored order; a tint modulates an entry's icon and frame, and the entry
// colours' tint is also the colour of every entry frame (opaque black would hide the entries' text).
constexpr const char* ColourRoles[14] = {
    "windowFill",   "windowFrame", "textTop",     "textBottom", "textShadow",  "disabledTop",    "disabledBottom",
    "disabledTint", "entryTop",    "entryBottom", "entryTint",  "selectedTop", "selectedBottom", "selectedTint"};

// Throws a plain SourceError, which inFile passes on unchanged, so the message has to name the
// file itself.
std::int32_t relationValue(const std::string& word) {
    if (word == "friendly") return 1;
    if (word == "neutral") return 0;
    if (word == "hostile") return -1;
    throw SourceError(File + ": a relation is friendly, neutral or hostile, not " + word);
}

// One member: its level table grows each statistic from its first-level value by a step per level.
MemberSpec member(const DemoSources& sources, const Json& record, std::int32_t index) {
    MemberSpec plan;
    plan.character = index;
    plan.name = utf16(required<std::string>(record, "name"));
    // Without "levels" the member has the single level 1. Equal ends are allowed and give one
    // value per statistic.
    const auto levels = field(record, "levels", std::vector<std::int32_t>{1, 1});
    if (levels.size() != 2 || levels[0] > levels[1])
        throw SourceError(File + ": levels are the lowest and the highest");
    plan.minimumLevel = levels[0];
    plan.maximumLevel = levels[1];
    plan.level = field(record, "level", plan.minimumLevel);
    plan.experienceBase = field(record, "experienceBase", 0);
    plan.experienceStep = field(record, "experienceStep", 0);
    // A copy, because its "stats" are replaced below before characterSpec reads them.
    Json character = field(record, "character", Json::object());
    Json firstLevel = Json::object();
    for (const auto& [stat, growth] : objectField(record, "stats").items()) {
        StoredStatSpec stored{sources.idOf("stat", stat, File), {}};
        const auto first = required<std::int32_t>(growth, "first");
        // A statistic without "perLevel" stays at its first value on every level.
        const auto step = field(growth, "perLevel", 0);
        // Both ends are included, so there are maximum - minimum + 1 values. Levels 1 to 4 with
        // first 20 and perLevel 3 give 20, 23, 26, 29; with levels 5 to 6 the table still starts
        // at 20.
        for (std::int32_t level = plan.minimumLevel; level <= plan.maximumLevel; ++level)
            stored.values.push_back(first + (level - plan.minimumLevel) * step);
        plan.stats.push_back(stored);
        firstLevel[stat] = first;
    }
    // Replaces any "stats" written in the character itself, so the record and the level table
    // cannot disagree about the first level.
    character["stats"] = firstLevel;
    BufferWriter out;
    // The character is written into a buffer of its own, and the finished bytes become a field of
    // the member.
    writeCharacterEntry(out, characterSpec(sources, character, File), {GameInformationVersion, false});
    plan.characterRecord = out.data();
    return plan;
}

}  // namespace

void packGameInformation(DemoSources& sources, PackedEntries& out) {
    inFile(File, [&] {
        const Json game = sources.document(File);
        GameInformationSpec plan;
        const Json& display = objectField(game, "display");
        // Switches are stored as 16-bit values with -1 for on and 0 for off; one missing from the
        // file is off.
        plan.displaySwitches = {static_cast<std::int16_t>(field(display, "markers", false) ? -1 : 0),
                                static_cast<std::int16_t>(field(display, "dials", false) ? -1 : 0),
                                static_cast<std::int16_t>(field(display, "numbers", false) ? -1 : 0),
                                static_cast<std::int16_t>(field(display, "shadows", false) ? -1 : 0)};
        const Json& colours = objectField(game, "interfaceColours");
        // The position in ColourRoles is the position in the stored array, so the two must keep
        // the same order. A role left out becomes opaque white.
        for (std::size_t i = 0; i < plan.interfaceColours.size(); ++i)
            plan.interfaceColours[i] = colourValue(field<std::string>(colours, ColourRoles[i], "#FFFFFF"), File);
        for (const Json& area : field(game, "equipmentAreas", Json::array())) {
            const auto name = required<std::string>(area, "name");
            // Declared before use so that idOf accepts the area when a party member's equipment
            // names it.
            sources.declare("area", name, File);
            plan.areas.push_back(
                {recordId("area", name), sources.asset(field<std::string>(area, "icon", "")), utf16(name)});
        }
        for (const auto& [word, path] : objectField(game, "scripts").items()) {
            const int slot = eventNumber("system", word, File);
            // Leaves slots 0 and 5 to 10. The words "statChange" and "damage" are known to
            // eventNumber but give 2 and 3, so they are refused here.
            if (slot < 0 || slot > 10 || slot == 1 || slot == 2 || slot == 3 || slot == 4)
                throw SourceError(File + ": system script " + word + " is not stored with the game");
            plan.systemScripts[static_cast<std::size_t>(slot)] = sources.script(path.get<std::string>());
        }
        const Json teams = field(game, "teams", Json::array());
        // All teams are declared in a pass of their own, so a relation may name a team that comes
        // later in the list.
        for (const Json& team : teams) sources.declare("team", required<std::string>(team, "name"), File);
        for (const Json& team : teams) {
            // Starts with 0, neutral, towards every team, itself included. With three teams, a
            // first team hostile to the third gets 0, 0, -1. The relation is set on this side
            // only; the other team has to state its own.
            TeamSpec teamPlan{utf16(required<std::string>(team, "name")), std::vector<std::int32_t>(teams.size(), 0)};
            for (const auto& [other, relation] : objectField(team, "relations").items()) {
                teamPlan.relations[static_cast<std::size_t>(sources.indexOf("team", other, File))] =
                    relationValue(relation.get<std::string>());
            }
            plan.teams.push_back(teamPlan);
        }
        // The player and its party must be present, while the inventory may be left out.
        const Json player = required<Json>(game, "player");
        PlayerSpec playerPlan;
        playerPlan.money = currencyField(player, "money");
        for (const Json& entry : field(player, "inventory", Json::array()))
            playerPlan.inventory.push_back(
                {sources.idOf("item", required<std::string>(entry, "item"), File), field(entry, "count", 1)});
        // Members are numbered from 0 in the order of the party list, and the number is stored in
        // each one.
        std::int32_t index = 0;
        for (const Json& record : required<Json>(player, "party"))
            playerPlan.party.push_back(member(sources, record, index++));
        plan.players.push_back(playerPlan);
        for (const auto& name : field(game, "variables", std::vector<std::string>{}))
            plan.variables.push_back({utf16(name), 0});
        // Switches use the same -1 and 0 as the display settings and start off unless "value" is
        // true.
        for (const Json& entry : field(game, "switches", Json::array()))
            plan.switches.push_back({utf16(required<std::string>(entry, "name")),
                                     static_cast<std::int16_t>(field(entry, "value", false) ? -1 : 0)});
        out.add("INTRO.yst", writeGameInformation(plan));
    });
}

}  // namespace yeb::demo
