/*
 * Builds a character's spec from JSON by resolving each name it uses through DemoSources, and maps
 * event words to script slots. The pieces, statistics, items, areas and teams a character names
 * must be declared before characterSpec runs, or the lookup throws. Scripts go through the
 * ownerScripts template, which calls eventNumber for the slot and checks it against the size of
 * the owner's array. Other packers reuse both functions for party members, spawns and map objects.
 */
#include "pack_characters.h"

#include "pack_types.h"
#include "script/value_words.h"
#include "world/command_word.h"

namespace yeb::demo {
namespace {

// Owner and word together form the key, since a word alone is ambiguous: "death" is 8 for the
// system but 3 for a character.
struct EventWord {
    const char* owner;
    const char* word;
    int event;
};

// The events the system raises, by the names the demo's sources give them.
constexpr EventWord EventWords[] = {
    {"system", "newGame", 0},        {"system", "statChange", 2},
    {"system", "damage", 3},         {"system", "hurt", 5},
    {"system", "vehicleHurt", 6},    {"system", "levelChange", 7},
    {"system", "death", 8},          {"system", "vehicleDestroyed", 9},
    {"system", "defeat", 10},        {"map", "arrival", 0},
    {"zone", "actionFacing", 0},     {"zone", "actionInside", 1},
    {"zone", "partyEnters", 2},      {"zone", "otherEnters", 3},
    {"zone", "partyLeaves", 4},      {"zone", "otherLeaves", 5},
    {"character", "action", 0},      {"character", "targetGained", 1},
    {"character", "targetLost", 2},  {"character", "death", 3},
    {"character", "actionDead", 4},  {"character", "touchedByParty", 5},
    {"character", "hurtByParty", 9}, {"door", "action", 0},
    {"door", "operated", 1},         {"door", "opened", 2},
    {"vehicle", "action", 0},        {"turret", "action", 0},
};

}  // namespace

// The table is searched first, then a word made only of digits is taken as the slot itself. That
// is the only way to name a slot for owners without table rows, such as "spawn". The number is not
// compared with the owner's slots here; callers check the range.
int eventNumber(const std::string& owner, const std::string& word, const std::string& file) {
    for (const EventWord& entry : EventWords)
        if (owner == entry.owner && word == entry.word) return entry.event;
    // The test for an empty word is needed because find_first_not_of finds nothing in it either,
    // and std::stoi throws on text without digits.
    if (!word.empty() && word.find_first_not_of("0123456789") == std::string::npos) return std::stoi(word);
    throw SourceError(file + ": \"" + word + "\" is no " + owner + " event");
}

test::CharacterSpec characterSpec(const DemoSources& sources, const Json& record, const std::string& file) {
    test::CharacterSpec plan;
    plan.name = utf16(field<std::string>(record, "name", ""));
    // The key does two jobs: pieceKindOf turns it into the slot in the array, and with " piece"
    // added it is the kind under which the name must have been declared.
    for (const auto& [kindWord, piece] : objectField(record, "pieces").items()) {
        plan.pieces[static_cast<std::size_t>(pieceKindOf(kindWord))] =
            test::refTo(sources.idOf(kindWord + " piece", piece.get<std::string>(), file));
    }
    plan.direction = parseDirection(utf16(field<std::string>(record, "direction", "south")), true);
    // Without a position the character is put at 0, 0. A spawn relies on this and sets x and y
    // afterwards.
    const auto position = field(record, "position", std::vector<float>{0.0f, 0.0f});
    if (position.size() != 2) throw SourceError(file + ": a position is x and y");
    plan.x = position[0];
    plan.y = position[1];
    plan.speed = field(record, "speed", 0.1f);
    // A team is stored as its index in declaration order, not as an identifier, so reordering the
    // teams changes this number.
    if (record.contains("team")) plan.team = sources.indexOf("team", record.at("team").get<std::string>(), file);
    plan.aiEnabled = field(record, "ai", false) ? 1 : 0;
    // A route: the cells it walks, one direction each, over and over.
    for (const Json& step : field(record, "route", Json::array()))
        plan.movePath.push_back(pathStepWord(parseDirection(utf16(step.get<std::string>()), true)));
    // Pieces untinted (a colour of 0 would draw them fully transparent) and a half-dark shadow.
    plan.pieceColors.fill(-1);
    plan.shadow = 1;
    // Alpha 0x80 of 0xFF over black. The cast keeps the bits, as the field is signed.
    plan.shadowColor = static_cast<std::int32_t>(0x80000000u);
    plan.moneyValue = currencyField(record, "money");
    plan.experienceValue = field(record, "experience", 0);
    // The value is written to both numbers of the entry, so 20 gives 20 and 20. The JSON library
    // keeps object keys sorted, so the entries come in order of name, not as written in the
    // source.
    for (const auto& [name, value] : objectField(record, "stats").items())
        plan.stats.push_back({sources.idOf("stat", name, file), value.get<std::int32_t>(), value.get<std::int32_t>()});
    for (const Json& entry : field(record, "inventory", Json::array()))
        plan.inventory.push_back({test::refTo(sources.idOf("item", required<std::string>(entry, "item"), file)),
                                  field(entry, "count", 1), byteField(entry, "dropChance", 100)});
    // Worn items are listed apart from the inventory: naming one here does not add it there, and
    // each entry needs both an area and an item.
    for (const Json& entry : field(record, "equipment", Json::array()))
        plan.equipment.push_back({sources.idOf("area", required<std::string>(entry, "area"), file),
                                  sources.idOf("item", required<std::string>(entry, "item"), file)});
    // Eleven slots, so numbers 0 to 10 are accepted.
    plan.scripts = ownerScripts<11>(sources, record, "character", file);
    return plan;
}

}  // namespace yeb::demo
