// Numbers no frame could work with, as a game author writes them into one line of the demo's new game, are
// refused at that line and play goes on; what the world moves stays within its range. The walk tries every
// numeric input the program's member tables declare, the cases beside it are the ones players met.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/random_source.h"
#include "base/text.h"
#include "data/quantities.h"
#include "demo_digest.h"
#include "demo_testing.h"

namespace yeb::test {
namespace {

// The new game's script starts the party in the woods, by the cart and the crossbow post.
const std::string InTheWoods = R"(Position("woods", 224, 32, 0, "north"))";

// A copy of the demo whose new game, after placing the party at placement, runs line; with what the run wrote
// to the error log beside the program.
struct LinePlayed {
    DemoRun run;
    std::string errorLog;
};
LinePlayed playWithLine(const std::string& placement, const std::string& line, std::vector<std::int64_t> passes,
                        const std::function<void(GameSession&)>& prepare = {}) {
    const DemoSourcesCopy copy;
    EXPECT_TRUE(copy.replace("scripts/new_game.txt", "Char(\"P0\")." + NewGamePlacement,
                             "Char(\"P0\")." + placement + "\n" + line));
    DemoGame game;
    game.pack(copy.path);
    LinePlayed played{game.play("", std::move(passes), {}, prepare), ""};
    std::ifstream log(game.folder / "ERROR.LOG", std::ios::binary);
    played.errorLog.assign(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
    return played;
}

// What a frame of each case's run must show: the run went on to its last pass, and the field of the named
// entry holds a finite number: for a refused line, the one the same game shows without the line.
struct Case {
    const std::string& placement;  // NewGamePlacement or InTheWoods
    std::string line;
    const char* fault;  // the error the log tells of a refused line; null for a line taken
    const char* entry;  // the digest path prefix of the entry ("map[0].vehicle[") or a whole path ("game")
    const char* name;   // the entry's name, or "" for a whole path
    const char* field;
};

std::optional<std::string> fieldOf(const std::string& state, const Case& c) {
    const std::optional<std::string> path =
        *c.name != '\0' ? digestPathNamed(state, c.entry, c.name) : std::optional<std::string>(c.entry);
    if (!path) return std::nullopt;
    return digestValue(state, *path, c.field);
}

// The first whole number past the kind's bound, as a script writes it: no line can make NaN or an infinity (the
// operators and the math members refuse what would give one), so these are the numbers at the edge a line can
// reach. Huge is within no kind's range.
std::string justPast(Quantity kind) {
    return std::to_string(static_cast<std::int64_t>(std::floor(quantityBound(kind))) + 1);
}
const std::string Huge = "1E+300";

// The entries of the map's list of shots and effects in the digest.
int projectilesOn(const std::string& state, const std::string& map) {
    int count = 0;
    std::istringstream lines(state);
    for (std::string line; std::getline(lines, line);) count += line.starts_with(map + ".projectile[") ? 1 : 0;
    return count;
}

TEST(DemoQuantities, NumbersBeyondTheirKindAreRefusedAtTheLineAndPlayGoesOn) {
    const std::string effect = "Map(\"woods\").PlayEffect(\"Sling stone\", 300, 300, 0, 1, 1, 1, ";
    const std::string speed = justPast(Quantity::Speed), angle = justPast(Quantity::Angle);
    const std::string size = justPast(Quantity::Size), amount = justPast(Quantity::Amount);
    const Case cases[] = {
        {InTheWoods, "SET Vehicle(\"Hand cart\").Velocity = " + speed, "Overflow", "map[0].vehicle[", "Hand cart", "y"},
        {InTheWoods, "SET Vehicle(\"Hand cart\").Velocity = -" + speed, "Overflow", "map[0].vehicle[", "Hand cart",
         "y"},
        {InTheWoods, "Vehicle(\"Hand cart\").Position(\"woods\", 344, 120, " + angle + ")", "Overflow",
         "map[0].vehicle[", "Hand cart", "angle"},
        {InTheWoods, "Vehicle(\"Hand cart\").Position2(\"woods\", 344, 120, \"yes\", 0, " + Huge + ")", "Overflow",
         "map[0].vehicle[", "Hand cart", "angle"},
        {InTheWoods, "SET Vehicle(\"Hand cart\").Gas = " + amount, "Overflow", "map[0].vehicle[", "Hand cart", "gas"},
        {InTheWoods, "SET Turret(\"Crossbow post\").Direction = 1E+30", "Overflow", "map[0].turret[", "Crossbow post",
         "direction"},
        {InTheWoods, "SET Map(\"woods\").FogStart = " + size, "Overflow", "map[0]", "", "fogStart"},
        {InTheWoods, "SET Map(\"woods\").FogEnd = " + Huge, "Overflow", "map[0]", "", "fogEnd"},
        {InTheWoods, "Char(\"P0\").UseWeapon(" + angle + ")", "Overflow", "player[0]", "", "inventory"},
        {InTheWoods, "Char(\"P0\").UseItem(" + Huge + ")", "Overflow", "player[0]", "", "inventory"},
        {InTheWoods, effect + "2147483647, 0, 0, \"no\")", "Overflow", "game", "", "gameClockMs"},
        {InTheWoods, effect + "1E+30, 0, 0, \"no\")", "Overflow", "game", "", "gameClockMs"},
        {InTheWoods, effect + "0.1, " + Huge + ", 0, \"no\")", "Overflow", "game", "", "gameClockMs"},
        {NewGamePlacement, "SET Door(\"Gate west\").OpenAmount = " + amount, "Overflow", "map[0].door[", "Gate west",
         "openAmount"},
        {NewGamePlacement, "SET Door(\"Gate west\").OpenFuture = -" + amount, "Overflow", "map[0].door[", "Gate west",
         "openFuture"},
        {NewGamePlacement, "SET Screen.Angle = " + angle, "Overflow", "game", "", "cameraAngle"},
        {NewGamePlacement, "SET Main.Member(0).Experience = -2147483648", "Overflow", "player[0].party[0]", "",
         "experience"},
        // A text too large for any number is refused by the math members as by the operators.
        {NewGamePlacement, "SET Char(\"P0\").X = Math.PowerOf(\"1e999\", 0)", "Type mismatch", "map[0].character[",
         "P0", "x"},
        {NewGamePlacement, "SET Char(\"P0\").X = \"1e999\" ^ 0", "Type mismatch", "map[0].character[", "P0", "x"},
    };
    const std::vector<std::int64_t> passes{90};
    const LinePlayed inTheWoods = playWithLine(InTheWoods, "", passes);
    const LinePlayed inTheVillage = playWithLine(NewGamePlacement, "", passes);
    ASSERT_EQ(inTheWoods.run.snapshots.size(), 1u) << inTheWoods.run.lastDigest;
    ASSERT_EQ(inTheVillage.run.snapshots.size(), 1u) << inTheVillage.run.lastDigest;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const LinePlayed played = playWithLine(c.placement, c.line, passes);
        ASSERT_EQ(played.run.snapshots.size(), passes.size()) << "play ended early:\n" << played.run.lastDigest;
        const std::string& state = played.run.snapshots[0].state;
        const std::optional<std::string> field = fieldOf(state, c);
        ASSERT_TRUE(field.has_value()) << c.entry << c.name << " " << c.field;
        EXPECT_EQ(field->find_first_of("ni"), std::string::npos) << "not a finite number: " << *field;
        if (c.fault == nullptr) continue;
        const LinePlayed& plain = &c.placement == &InTheWoods ? inTheWoods : inTheVillage;
        EXPECT_EQ(field, fieldOf(plain.run.snapshots[0].state, c));
        EXPECT_NE(played.errorLog.find(c.fault), std::string::npos) << "the script was not told:\n" << played.errorLog;
    }
}

// An effect faster than anything the world could stop in a frame flies until it leaves the world's range and
// is dropped there; a vehicle driving out of the range stops at its edge. Play goes on.
TEST(DemoQuantities, WhatLeavesTheWorldIsDroppedOrStopped) {
    const std::vector<std::int64_t> passes{2, 300};
    const DemoRun effect =
        playWithLine(InTheWoods,
                     "Map(\"woods\").PlayEffect(\"Sling stone\", 300, 300, 0, 1, 1, 1, 1000000, 0, 0, \"yes\")", passes)
            .run;
    ASSERT_EQ(effect.snapshots.size(), passes.size()) << "play ended early:\n" << effect.lastDigest;
    EXPECT_EQ(projectilesOn(effect.snapshots[0].state, "map[0]"), 1);
    EXPECT_EQ(projectilesOn(effect.snapshots[1].state, "map[0]"), 0);

    // Just short of the edge, heading south at its top speed with nothing in its way (no rectangle).
    const DemoRun cart = playWithLine(InTheWoods,
                                      "Vehicle(\"Hand cart\").Position(\"woods\", 344, 1073741800, 1.5707963)\n"
                                      "SET Vehicle(\"Hand cart\").NoRect = \"yes\"\n"
                                      "SET Vehicle(\"Hand cart\").Velocity = 1000",
                                      passes)
                             .run;
    ASSERT_EQ(cart.snapshots.size(), passes.size()) << "play ended early:\n" << cart.lastDigest;
    const std::string& state = cart.snapshots[1].state;
    const std::optional<std::string> path = digestPathNamed(state, "map[0].vehicle[", "Hand cart");
    ASSERT_TRUE(path.has_value());
    // It stands at the edge, never past it.
    const double y = std::stod(digestValue(state, *path, "y").value_or("nan"));
    EXPECT_GT(y, 1073741800.0);
    EXPECT_LE(y, 1073741824.0);
}

// The bandit given two billion arrows by a line of the new game, then killed by the next: he drops all that he
// carries, and his death draws for the entries of his inventory, not for their counts. Every draw moves the random
// source's state by the same step, so two runs that differ only in the count differ in their draws by the
// difference of their states over that step.
TEST(DemoQuantities, TwoBillionArrowsDropWholeForTheDrawsOfOneEntry) {
    struct Killed {
        std::uint64_t randomState = 0;
        std::string arrowsDropped;  // the count of the woods' last map item
    };
    const auto kill = [](const std::string& arrows) -> Killed {
        const DemoRun run =
            playWithLine(InTheWoods, "Char(\"Bandit\").AddItem(\"Arrow\", " + arrows + ")\nChar(\"Bandit\").Kill(0)",
                         {4})
                .run;
        if (run.snapshots.empty()) {
            ADD_FAILURE() << "play ended early:\n" << run.lastDigest;
            return {};
        }
        const std::string& state = run.snapshots.back().state;
        const int items = std::stoi(digestValue(state, "map[0]", "mapItems").value_or("0"));
        return {std::stoull(digestValue(state, "random", "state").value_or("0")),
                digestValue(state, "map[0].mapItem[" + std::to_string(items - 1) + "]", "itemCount").value_or("")};
    };
    const Killed few = kill("1");
    const Killed many = kill("2000000000");
    EXPECT_EQ(few.arrowsDropped, "7") << "he carried six";
    EXPECT_EQ(many.arrowsDropped, "2000000006") << "what he carried lies where he fell";

    RandomSource source(0);
    source.draw();
    const std::uint64_t step = source.state();
    std::uint64_t inverse = step;  // modulo 2^64; each of Newton's steps doubles the bits it has right
    for (int i = 0; i < 6; ++i) inverse *= 2 - step * inverse;
    // At most a thousand shares of the count, each drawn for once.
    EXPECT_LE((many.randomState - few.randomState) * inverse, 1000u);
}

// A call of a member that takes the arguments: "@map" stands for the name of the object's map (the party's for a
// namespace), "@x" and "@y" for the object's own place (a walk's goal it can reach), "@item", "@stat" and
// "@effect" for each of the game's items, statistics and effects in turn (a member may hold one name's value
// tighter than another's: hit points refuse a maximum below 0, the other statistics do not). Each numeric input
// is tried in its place, the other arguments as here.
struct Sample {
    ScriptValueKind kind;  // an object table's; value for a namespace
    std::u16string_view space;
    std::u16string_view word;
    std::vector<Variant> arguments;
};

Variant given(double number) {
    return Variant::fromDouble(number);
}
Variant given(const char16_t* text) {
    return Variant::fromString(text);
}

std::vector<Sample> samples() {
    using K = ScriptValueKind;
    const Variant map = given(u"@map"), no = given(u"no"), yes = given(u"yes"), north = given(u"north");
    const Variant zero = given(0.0), some = given(100.0), text = given(u"a");
    return {
        {K::character, u"", u"Position", {map, some, some, zero, north}},
        {K::character, u"", u"Position2", {map, some, some, yes, zero, north}},
        {K::character, u"", u"Goto", {map, given(u"@x"), given(u"@y"), zero, north}},
        {K::character, u"", u"AddItem", {given(u"@item"), given(1.0)}},
        {K::character, u"", u"UseItem", {zero, no}},
        {K::character, u"", u"UseWeapon", {zero, no}},
        {K::character, u"", u"Stat", {given(u"@stat")}},
        {K::character, u"", u"CurrentStat", {given(u"@stat")}},
        {K::vehicle, u"", u"Position", {map, some, some, zero}},
        {K::vehicle, u"", u"Position2", {map, some, some, yes, zero, zero}},
        {K::vehicle, u"", u"ChangeKeyMove", {zero, zero, zero}},
        {K::dynamicObject, u"", u"Position", {some, some, zero}},
        {K::field, u"", u"Position", {some, some, zero}},
        {K::zone, u"", u"Position", {zero, zero, some, some}},
        {K::light, u"", u"Position", {map, some, some, zero}},
        {K::map, u"", u"AddExplosion", {some, some, given(32.0), zero}},
        {K::map,
         u"",
         u"PlayEffect",
         {given(u"@effect"), some, some, zero, given(1.0), given(1.0), given(1.0), given(0.1), zero, zero, no}},
        {K::value, u"Wait", u"", {zero, zero, zero}},
        {K::value, u"Pause", u"", {zero}},
        {K::value, u"Color", u"RGB", {zero, zero, zero}},
        {K::value, u"Color", u"ARGB", {zero, zero, zero, zero}},
        {K::value, u"Color", u"Lerp", {zero, zero, zero}},
        {K::value,
         u"Shop",
         u"Show2",
         {text, text, text, text, text, text, text, text, text, text, text, given(1.0), given(1.0), no}},
        {K::value, u"Inn", u"Show", {text, given(1.0), text, text, text, text}},
        {K::value,
         u"MsgBox",
         u"Show2",
         {text, given(u""), no, some, some, some, given(2.0), no, no, no, given(u""), given(1.0)}},
        {K::value, u"Screen", u"Hide", {given(u"normal"), zero, zero}},
        {K::value, u"Screen", u"Show", {given(u"normal"), zero}},
        {K::value, u"Screen", u"Pan", {map, some, some, zero}},
        {K::value, u"Screen", u"PanReturn", {zero}},
    };
}

// What each input is tried with: the ends of its kind's range and the numbers half a unit inside them, which a
// member takes or refuses for a reason of its own (leaving the game as it was), and the numbers half a unit, one
// and the bound again past them and the texts that read as no number, as numbers and as texts, which it refuses: a
// member that rounds what it reads before it checks would take half a unit past, and a float field holds one past
// a position's bound as the bound itself. A time holds every number (it is held, not refused).
struct EdgeValues {
    std::vector<Variant> inside;
    std::vector<Variant> past;
};
EdgeValues edgeValues(Quantity kind) {
    EdgeValues values;
    for (const char16_t* text : {u"1e999", u"-1e999", u"nan", u"1.#QNAN", u"1.#INF", u"-1.#INF"})
        values.past.push_back(given(text));
    if (kind == Quantity::Time) {
        values.inside = {given(1E+300), given(-1E+300)};
        return values;
    }
    const double bound = quantityBound(kind);
    for (const double end : {bound, -bound, bound - 0.5, 0.5 - bound}) values.inside.push_back(given(end));
    for (const double past : {bound + 0.5, -bound - 0.5, bound + 1, -bound - 1, 2 * bound, -2 * bound}) {
        values.past.push_back(given(past));
        values.past.push_back(Variant::fromString(Variant::fromDouble(past).toText()));
    }
    return values;
}

// A reference to the first object of the kind in the game (on the party's map where it has one), and its map.
std::optional<ScriptValue> firstOf(const GameState& state, ScriptValueKind kind, std::int32_t partyMap) {
    using K = ScriptValueKind;
    if (kind == K::map) return ScriptValue{K::map, Variant::fromLong(partyMap), Variant()};
    if (kind == K::item) return ScriptValue{K::item, Variant::fromLong(0), Variant()};
    if (kind == K::partyMember) return ScriptValue{K::partyMember, Variant::fromLong(0), Variant::fromLong(0)};
    const auto sizeOn = [&](const Map& map) -> std::size_t {
        switch (kind) {
            case K::character:
                return map.characters.size();
            case K::vehicle:
                return map.vehicles.size();
            case K::door:
                return map.doors.size();
            case K::turret:
                return map.turrets.size();
            case K::dynamicObject:
                return map.dynamicObjects.size();
            case K::light:
                return map.lights.size();
            case K::zone:
                return map.zones.size();
            case K::spawn:
                return map.spawns.size();
            case K::field:
                return map.fields.size();
            default:
                return 0;
        }
    };
    std::vector<std::int32_t> order{partyMap};
    for (std::int32_t m = 0; m <= state.maps.upper(); ++m) order.push_back(m);
    for (const std::int32_t m : order) {
        if (sizeOn(state.maps[m]) > 0) return ScriptValue{kind, Variant::fromLong(0), Variant::fromLong(m)};
    }
    return std::nullopt;
}

// Every member input the program's tables list, tried in a played demo with the values at the edges of its kind:
// one the member refuses leaves the game a save keeps exactly as it was, one just past the range or a text that
// reads as no number is refused, and what the members stored of the ends of the ranges is saved and loads back as
// it was stored.
TEST(DemoQuantities, EveryMemberInputTakesWhatItsKindHoldsAndRefusesWhatItCannot) {
    DemoGame game;
    game.pack();
    const std::filesystem::path file = game.folder / "walked.YSV";
    ConsoleMessageBoxes console;
    GameSession* session = nullptr;
    std::vector<std::string> failures;
    std::size_t tried = 0;
    const auto walk = [&](PlayedGame& played) {
        MemberLibrary& members = session->members();
        const GameData& data = session->data();
        // Every map of the container loaded, so that every kind of object is there to be tried.
        for (const ResourceEntry& entry : game.resources.entries()) {
            if (!entry.name.ends_with(u".ymp")) continue;
            const std::vector<ScriptValue> map{
                ScriptValue::plain(Variant::fromString(entry.name.substr(0, entry.name.size() - 4)))};
            members.invokeMember(u"Map", ScriptValue{}, map, false, Variant());
        }
        std::map<std::u16string, std::vector<std::u16string>> names;
        for (const ItemType& item : data.itemTypes) names[u"@item"].push_back(item.name);
        for (const StatDefinition& stat : data.statDefinitions) names[u"@stat"].push_back(stat.name);
        for (const DynamicObjectType& effect : data.dynamicObjectTypes) names[u"@effect"].push_back(effect.name);
        const std::vector<Sample> calls = samples();
        // inside[0] of every input, then inside[1] and so on, each round saved and loaded.
        for (std::size_t round = 0; round < 4; ++round) {
            // A load swaps a new state in.
            const GameState& state = session->state();
            const std::int32_t partyMap = state.players.at(0).mapIndex;
            for (const MemberLibrary::DeclaredInputs& declared : members.declaredInputs()) {
                const NumericInput& input = declared.input;
                const Sample* sample = nullptr;
                for (const Sample& c : calls) {
                    if (c.kind == declared.kind && c.space == declared.space && c.word == input.word) sample = &c;
                }
                std::u16string name = declared.space;
                if (!input.word.empty()) name += (name.empty() ? u"" : u".") + std::u16string(input.word);
                const std::string what = toUtf8(name) + " (kind " + std::to_string(static_cast<int>(declared.kind)) +
                                         ") input " + std::to_string(input.input);
                if (input.input != AssignedValue && sample == nullptr) {
                    if (round == 0) failures.push_back(what + ": no sample call to try it in");
                    continue;
                }
                const std::optional<ScriptValue> object =
                    declared.space.empty() ? firstOf(state, declared.kind, partyMap) : ScriptValue{};
                if (!object) {
                    if (round == 0) failures.push_back(what + ": no object of the kind in the demo");
                    continue;
                }
                const std::int32_t onMap =
                    declared.space.empty() && object->owner.isNumeric() ? object->owner.toLong() : partyMap;
                // The sample's arguments, once for each name of the list it names (once where it names none).
                std::vector<std::vector<ScriptValue>> argumentSets{{}};
                for (const Variant& argument : sample != nullptr ? sample->arguments : std::vector<Variant>{}) {
                    const std::u16string placeholder = argument.isString() ? argument.stringValue() : u"";
                    std::vector<Variant> choices{argument};
                    if (placeholder == u"@map") choices = {Variant::fromString(state.maps[onMap].name)};
                    if (placeholder == u"@x" || placeholder == u"@y") {
                        const Character& at = state.maps[onMap].characters.at(object->value.toLong());
                        choices = {Variant::fromDouble(placeholder == u"@x" ? at.x : at.y)};
                    }
                    if (const auto named = names.find(placeholder); named != names.end()) {
                        choices.clear();
                        for (const std::u16string& each : named->second) choices.push_back(Variant::fromString(each));
                    }
                    std::vector<std::vector<ScriptValue>> grown;
                    for (const std::vector<ScriptValue>& set : argumentSets) {
                        for (const Variant& choice : choices) {
                            grown.push_back(set);
                            grown.back().push_back(ScriptValue::plain(choice));
                        }
                    }
                    argumentSets = std::move(grown);
                }
                const auto attempt = [&](const std::vector<ScriptValue>& arguments,
                                         const Variant& value) -> std::optional<int> {
                    std::vector<ScriptValue> withValue = arguments;
                    if (input.input != AssignedValue) withValue.at(static_cast<std::size_t>(input.input)).value = value;
                    try {
                        const ScriptValue result =
                            members.invokeMember(name, *object, withValue, input.input == AssignedValue, value);
                        // A wait keeps what it is given until its run waits on it, and reads it then.
                        if (result.kind == ScriptValueKind::keywordResult &&
                            result.value.element(0).toText() == WaitWord) {
                            waitRecordOf(result.value);
                        }
                    } catch (const Error& e) {
                        return e.number();
                    }
                    return std::nullopt;
                };
                const EdgeValues values = edgeValues(input.kind);
                for (const std::vector<ScriptValue>& arguments : argumentSets) {
                    std::string called = what;
                    if (argumentSets.size() > 1) {
                        called += " in (";
                        for (const ScriptValue& argument : arguments) called += toUtf8(argument.value.toText()) + ",";
                        called.back() = ')';
                    }
                    for (const Variant& value : values.past) {
                        if (round > 0) break;  // refused: tried once
                        ++tried;
                        const std::string before = played.describeStoredState();
                        const std::optional<int> refused = attempt(arguments, value);
                        const std::string with = called + " = " + toUtf8(value.toText());
                        if (!refused) {
                            failures.push_back(with + ": taken");
                        } else if (played.describeStoredState() != before) {
                            failures.push_back(with + ": refused (" + std::to_string(*refused) + ") after storing");
                        }
                    }
                    if (round >= values.inside.size()) continue;
                    ++tried;
                    const std::string before = played.describeStoredState();
                    if (const std::optional<int> refused = attempt(arguments, values.inside[round])) {
                        if (played.describeStoredState() != before) {
                            failures.push_back(called + " = " + toUtf8(values.inside[round].toText()) + ": refused (" +
                                               std::to_string(*refused) + ") after storing");
                        }
                    }
                }
            }
            try {
                played.save(file);
            } catch (const std::exception& refused) {
                failures.push_back("round " + std::to_string(round) + ": the save was refused: " + refused.what());
                continue;
            }
            const std::string saved = played.describeStoredState();
            if (session->load(file).number != 0) {
                failures.push_back("round " + std::to_string(round) + ": the save does not load");
            } else if (played.describeStoredState() != saved) {
                failures.push_back("round " + std::to_string(round) + ": the game loads as another");
            }
        }
    };
    CallingPlatform calling(console, {.frames = 4}, [&](std::uint32_t pass, PlayedGame& played) {
        if (pass == 2) walk(played);
    });
    game.playOn(calling, [&session](GameSession& running) { session = &running; });
    EXPECT_GT(tried, 500u) << "the tables list too few inputs to be the program's";
    EXPECT_EQ(failures, std::vector<std::string>{});
}

// A shot that turns back from what it meets, stuck against it, turns back every frame: an hour and a half of
// that once wound its heading past the angle's bound, and the game saved then was refused at its load. The shot
// saved with a heading just inside the bound goes on turning, and its heading stays one the next save keeps.
TEST(DemoQuantities, AShotThatKeepsTurningBackKeepsAHeadingASaveHolds) {
    DemoGame game;
    game.pack();
    game.startNewGame();
    const std::int32_t woods = game.loadMap(u"woods");
    Map& map = game.state.maps[woods];
    Projectile shot;
    for (const ItemType& item : game.data.itemTypes) {
        if (item.name == u"Hunting bow") shot.look = item.bulletLook;  // an arrow, which has a size to meet with
    }
    ASSERT_GE(shot.look, 0);
    shot.speed = 0.05f;
    shot.passMode = TurnsBack;
    shot.angle = static_cast<float>(FarthestAngle) - 8.0f;
    shot.shooter = -1;
    shot.turret = -1;
    shot.x = 592.0f;  // inside the fence down the woods' west
    shot.y = 112.0f;
    shot.scaleX = shot.scaleY = shot.scaleZ = 1.0f;
    shot.range = 100000.0f;
    map.projectiles.push_back(shot);
    game.state.cameraFollowMap = woods;  // the woods are the map played
    const std::filesystem::path save = game.saveToFirstSlot();
    const std::vector<std::int64_t> passes{60};
    const DemoRun run = game.play("2 key Return down\n4 key Return up\n", passes, save);  // past the loaded popup
    ASSERT_EQ(run.snapshots.size(), passes.size()) << "play ended early:\n" << run.lastDigest;
    const std::string& state = run.snapshots[0].state;
    const std::string entry = "map[" + std::to_string(woods) + "].projectile[0]";
    const std::optional<std::string> angle = digestValue(state, entry, "angle");
    ASSERT_TRUE(angle.has_value()) << state;
    EXPECT_LT(std::stod(digestValue(state, entry, "range").value_or("inf")), 100000.0) << "the shot has flown";
    EXPECT_TRUE(withinQuantity(Quantity::Angle, std::stod(*angle))) << *angle;
}

// A new game in the woods, changed by change, saved to the first slot and loaded through the start menu (its
// save reads the file back as a load does: refused there, it is not written either); the state at pass 10.
std::string loadedFromTheWoods(const std::function<void(GameState&, std::int32_t woods)>& change) {
    DemoGame game;
    game.pack();
    game.startNewGame();
    const std::int32_t woods = game.loadMap(u"woods");
    game.state.cameraFollowMap = woods;
    change(game.state, woods);
    const std::filesystem::path save = game.saveToFirstSlot();
    const std::vector<std::int64_t> passes{10};
    const DemoRun run = game.play("2 key Return down\n4 key Return up\n", passes, save);
    if (run.snapshots.size() != passes.size()) {
        ADD_FAILURE() << "play ended early:\n" << run.lastDigest;
        return {};
    }
    EXPECT_EQ(digestValue(run.snapshots[0].state, "game", "currentScreen"), "0") << "the game was not loaded";
    return run.snapshots[0].state;
}

// A heading wound past the angle's bound, as an earlier build stored a script's or play wound one, points the
// same way as its remainder of a turn: the game is saved with it, loads as that remainder, and play goes on.
TEST(DemoQuantities, AGameSavedWithAHeadingWoundPastTheBoundLoads) {
    std::int32_t played = -1;
    const std::string state = loadedFromTheWoods([&played](GameState& state, std::int32_t woods) {
        ASSERT_FALSE(state.maps[woods].turrets.empty());
        played = woods;
        state.cameraAngle = 3.0e6f;
        state.maps[woods].turrets[0].direction = 1.0e30f;
    });
    const std::optional<std::string> direction =
        digestValue(state, "map[" + std::to_string(played) + "].turret[0]", "direction");
    ASSERT_TRUE(direction.has_value()) << state;
    const double turned = std::stod(*direction);
    EXPECT_GE(turned, 0.0);
    EXPECT_LT(turned, 6.2832);
    const double camera = std::stod(digestValue(state, "game", "cameraAngle").value_or("nan"));
    EXPECT_GE(camera, 0.0);
    EXPECT_LT(camera, 6.2832);
}

// The largest amount a script may give, 2^31 - 1, is kept by a float field as 2^31: a cart's fuel set so by a
// line is saved, and the game loads with it (its save, which reads its file back as a load does, was once
// refused, and so was every later one).
TEST(DemoQuantities, AGameSavedWithTheLargestAmountInAFloatLoads) {
    const Case tank{InTheWoods,  "SET Vehicle(\"Hand cart\").MaxGas = 2147483647",
                    nullptr,     "map[0].vehicle[",
                    "Hand cart", "maxGas"};
    const LinePlayed played = playWithLine(tank.placement, tank.line, {30});
    ASSERT_EQ(played.run.snapshots.size(), 1u) << played.run.lastDigest;
    const float largest = std::stof(fieldOf(played.run.snapshots[0].state, tank).value_or("nan"));
    ASSERT_EQ(largest, 2147483648.0f);
    const std::string state = loadedFromTheWoods([largest](GameState& state, std::int32_t woods) {
        ASSERT_EQ(woods, 0);
        Vehicle& cart = state.maps[woods].vehicles.at(0);
        ASSERT_EQ(cart.name, u"Hand cart");
        cart.maxGas = cart.gas = largest;
    });
    EXPECT_EQ(std::stof(fieldOf(state, tank).value_or("nan")), largest);
}

// Money a script may give the party stops at the largest whole sum; an earlier build's sale or bounty added to it
// up to the very end of what the party's purse holds, cents past that sum. The game saved then loads with the
// purse it had (its save, which reads its file back as a load does, was once refused, and so was every later one).
TEST(DemoQuantities, AGameSavedWithAFullPurseLoads) {
    const std::string state = loadedFromTheWoods([](GameState& state, std::int32_t) {
        ASSERT_FALSE(state.players.empty());
        state.players[0].money.scaled = std::numeric_limits<std::int64_t>::max();
    });
    EXPECT_EQ(digestValue(state, "player[0]", "money"), std::to_string(std::numeric_limits<std::int64_t>::max()));
}

// The game's own sums of the quantities it holds, as a player meets them in the demo: a bounty, a coin, a night
// at the inn, a deal at the shop, experience and a level, a draught, a worn item, a hit and a shot's spread, each
// made with values at their kind's ends. Each is held at the kind's bound (a heading wound past its range becomes
// its remainder of a turn) or refused where the player sees why, never the overflow fault that would end play,
// and the game saved right after it loads back as it was.

// The demo as every row plays it: the elder's welcome skipped, so that a row's lines run from the first passes;
// Ayla held at level 1, so that her experience stays where a line puts it; the bandit's scout in the woods worth
// -1 experience; and a damage script that heals a target whose guard is 777 by the most a hit may (the bandits'
// guard is 0).
struct HeldSumsDemo {
    DemoSourcesCopy copy;
    DemoGame game;

    HeldSumsDemo() {
        EXPECT_TRUE(copy.replace("scripts/village_arrival.txt", "IF TalkedToElder = 0", "IF TalkedToElder = 1"));
        EXPECT_TRUE(copy.replace("game.json", "\"name\": \"Ayla\", \"levels\": [1, 10]",
                                 "\"name\": \"Ayla\", \"levels\": [1, 1]"));
        EXPECT_TRUE(copy.replace("maps/woods.json", "\"speed\": 0.1,\n      \"experience\": 20",
                                 "\"speed\": 0.1,\n      \"experience\": -1"));
        EXPECT_TRUE(
            copy.replace("scripts/damage.txt", "LOCAL hit\n",
                         "LOCAL hit\nIF Char(\"This\").Stat(\"Guard\") = 777\nReturn(0 - 2147483647)\nENDIF\n"));
        game.pack(copy.path);
    }
};

// What a line of the state must hold: the pair name=value on the line whose path is given (a bare name stands
// for the character of that name on the map played), or with no name, value anywhere in the state.
struct SumCheck {
    std::string path;
    std::string name;
    std::string value;
};

struct SumRow {
    const char* what;
    std::string lines;  // run as the new game's script at the head of pass 2
    std::string keys;   // an input script
    std::vector<SumCheck> checks;
};

constexpr std::uint32_t SumLinesPass = 2;
constexpr std::uint32_t SumCheckPass = 260;

// The largest sum of money, in ten-thousandths, and the largest amount.
const std::string FullPurse = "9223372036854770000";
const std::string LargestText = "2147483647";
const std::string Purse = "SET Main.Money = 922337203685477\n";
const std::string PurseFullText = "shows=\"Your purse can hold no more.\"";
// Ayla before the bandit (or his scout, further south) beyond the stream, the other out of the world, so that
// the one the sling, thrown once, fells is the only one to fall.
const std::string ByTheBandit =
    "Char(\"P0\").Position(\"woods\", 608, 208, 0, \"east\")\nSET Char(\"Bandit scout\").NonExistent = 1\n";
const std::string ByTheScout =
    "Char(\"P0\").Position(\"woods\", 608, 320, 0, \"east\")\nSET Char(\"Bandit\").NonExistent = 1\n";
const std::string SlingThrown = "10 key Left Ctrl down\n14 key Left Ctrl up\n";
const std::string ShopTexts =
    R"("Goods?", "More?", "Buy", "Sell", "Leave", "Buy what?", "How many? ", "Done.", "Sell what?", "How many? ", "Done.")";
// Return presses at each pass given.
std::string returnsAt(std::initializer_list<int> passes) {
    std::string keys;
    for (const int pass : passes) {
        keys += std::to_string(pass) + " key Return down\n" + std::to_string(pass + 2) + " key Return up\n";
    }
    return keys;
}

// The line of the path given, or of the character named so on the map the party plays.
std::string sumLineOf(const std::string& state, const std::string& path) {
    if (path.find('[') != std::string::npos) return path;
    const std::string map = digestValue(state, "player[0]", "mapIndex").value_or("0");
    return digestPathNamed(state, "map[" + map + "].character[", path).value_or("no " + path);
}

// The state at SumCheckPass after the row's lines and keys, and what went wrong: a box the program showed, a save
// refused, or one that does not load back as the game it was made from.
struct SumPlayed {
    std::string state;
    std::vector<std::string> faults;
};

SumPlayed playSum(HeldSumsDemo& demo, const SumRow& row) {
    SumPlayed played;
    RecordingMessageBoxes boxes;
    GameSession* session = nullptr;
    const std::filesystem::path file = demo.game.folder / "held.YSV";
    std::istringstream keys(row.keys);
    CallingPlatform platform(
        boxes, {.input = readInputScript(keys), .frames = SumCheckPass + 1}, [&](std::uint32_t pass, PlayedGame& game) {
            if (pass == SumLinesPass) {
                std::string lines = row.lines;
                for (std::size_t at = lines.find('\n'); at != std::string::npos; at = lines.find('\n', at + 2)) {
                    lines.replace(at, 1, "\r\n");
                }
                if (!session->runScript(fromUtf8(lines))) played.faults.push_back("the lines did not run");
            }
            if (pass != SumCheckPass) return;
            played.state = game.describeState();
            try {
                game.save(file);
                const std::string stored = game.describeStoredState();
                const LoadResult back = session->load(file);
                if (back.number != 0) played.faults.push_back("the save does not load: " + toUtf8(back.description));
                if (game.describeStoredState() != stored) played.faults.push_back("the save loads as another game");
            } catch (const Error& e) {
                played.faults.push_back("the game does not save: " + toUtf8(e.description()));
            }
            game.requestQuit();
        });
    demo.game.playOn(platform, [&session](GameSession& running) { session = &running; });
    for (const MessageBoxRequest& box : boxes.shown) {
        played.faults.push_back("a box: " + toUtf8(box.caption) + ": " + toUtf8(box.text));
    }
    return played;
}

TEST(DemoQuantities, TheGamesOwnSumsAreHeldAtTheirBoundsAndTheGameSavesAndLoads) {
    const SumRow rows[] = {
        {"a bounty into a full purse",
         Purse + ByTheBandit + "SET Char(\"Bandit\").HP = 1\n",
         SlingThrown,
         {{"player[0]", "money", FullPurse}, {"Bandit", "stat[0].current", "0"}}},
        {"the village's coin picked up into a full purse",
         Purse + "Char(\"P0\").Position(\"village\", 736, 1152, 0, \"east\")\n",
         "10 key Right down\n40 key Right up\n",
         {{"player[0]", "money", FullPurse}, {"map[0].mapItem[2]", "respawnCounter", "2147483135"}}},  // taken
        {"a night at an inn whose price is below zero",
         Purse + "SET Char(\"P0\").HP = 9\nInn.Show(\"Rest?\", 0 - 214748, \"Stay\", \"Go\", \"Rested.\", \"Poor.\")\n",
         returnsAt({70}),
         {{"player[0]", "money", FullPurse}, {"P0", "stat[0].current", "30"}}},
        {"a stone bought at the lowest price: refused, the purse being unable to take what it pays",
         "SET Item(\"Stone\").Price = 0 - 922337203685477\nShop.Show(" + ShopTexts + ", \"False\", \"Stone\")\n",
         returnsAt({50, 100, 150}),
         {{"player[0]", "money", "250000"}, {"player[0]", "inventory", "1x2/0;4x12/0;"}, {"", "", PurseFullText}}},
        {"a stone the shop buys back for more than the largest sum: refused",
         "SET Item(\"Stone\").Price = 500000000000000\nShop.Show2(" + ShopTexts + ", 1, 2, \"False\", \"Stone\")\n",
         "50 key Down down\n52 key Down up\n" + returnsAt({80}) + "120 key Down down\n122 key Down up\n" +
             returnsAt({150}),
         {{"player[0]", "money", "250000"}, {"player[0]", "inventory", "1x2/0;4x12/0;"}, {"", "", PurseFullText}}},
        {"the largest experience and a kill",
         "SET Main.Member(0).Experience = 2147483647\n" + ByTheBandit + "SET Char(\"Bandit\").HP = 1\n",
         SlingThrown,
         {{"player[0].party[0]", "experience", LargestText}, {"Bandit", "stat[0].current", "0"}}},
        {"the lowest experience and a kill worth -1",
         "SET Main.Member(0).Experience = 0 - 2147483647\n" + ByTheScout + "SET Char(\"Bandit scout\").HP = 1\n",
         SlingThrown,
         {{"player[0].party[0]", "experience", "-" + LargestText}, {"Bandit scout", "stat[0].current", "0"}}},
        {"the largest statistic and a level gained by a kill",
         "SET Char(\"P1\").Stat(\"Power\") = 2147483647\nSET Main.Member(1).Experience = 30\n" + ByTheBandit +
             "SET Char(\"Bandit\").HP = 1\n",
         SlingThrown,
         {{"P1", "stat[1].maximum", LargestText}, {"player[0].party[1]", "level", "2"}}},
        {"a draught from the Items screen at the largest hit points",
         "SET Char(\"P0\").MaxHP = 2147483647\nSET Char(\"P0\").HP = 2147483647\n",
         "20 key Escape down\n22 key Escape up\n" + returnsAt({50, 80, 110}),
         {{"P0", "stat[0].current", LargestText}, {"player[0]", "inventory", "1x1/0;4x12/0;"}}},
        {"a jerkin put on from the Equipment screen at the largest guard",
         "Char(\"P0\").AddItem(\"Leather jerkin\", 1)\nSET Char(\"P0\").Stat(\"Guard\") = 2147483647\n",
         "20 key Escape down\n22 key Escape up\n40 key Down down\n42 key Down up\n" + returnsAt({70, 100}) +
             "130 key Down down\n132 key Down up\n" + returnsAt({160, 190}),
         {{"P0", "stat[2].maximum", LargestText}, {"P0", "equipment[1]", "5"}}},
        {"the count of an item the party carries the most of, one more held in the hand",
         "Char(\"P0\").AddItem(\"Sling\", 2147483647)\n"
         "SET Char(\"P0\").Stat(\"Guard\") = Char(\"P0\").ItemCount(\"Sling\")\n",
         "",
         {{"P0", "stat[2].maximum", LargestText}}},
        {"a hit the damage script turns into the largest heal",
         ByTheBandit + "SET Char(\"Bandit\").Stat(\"Guard\") = 777\n",
         SlingThrown,
         {{"Bandit", "stat[0].current", LargestText}}},
        {"a hit the demo's own damage script makes past the largest, by a guard far below zero",
         ByTheBandit + "SET Char(\"Bandit\").Stat(\"Guard\") = 0 - 2147483646\n",
         SlingThrown,
         {{"Bandit", "stat[0].current", "0"}}},
        {"a worn +2 taken off a guard at the lowest amount but 2",
         "Char(\"P0\").Equip(\"Body\", \"Leather jerkin\", 1)\n"
         "SET Char(\"P0\").CurrentStat(\"Guard\") = 0 - 2147483646\n"
         "Char(\"P0\").Unequip(\"Body\")\n",
         "",
         {{"P0", "stat[2].current", "-" + LargestText}, {"P0", "equipment[1]", "-1"}}},
        {"a worn jerkin taken off while the party carries the most a count holds of it: it stays worn",
         "Char(\"P0\").Equip(\"Body\", \"Leather jerkin\", 1)\n"
         "Char(\"P0\").AddItem(\"Leather jerkin\", 2147483647)\n"
         "Char(\"P0\").Unequip(\"Body\")\n",
         "",
         {{"P0", "equipment[1]", "5"}, {"P0", "stat[2].maximum", "4"}}},
        {"arrows shot at the end of the heading's range, their spread carrying some past it",
         "LOCAL n\n" + ByTheScout +
             "Char(\"Bandit scout\").AddItem(\"Arrow\", 40)\n"
             "Pause(3900)\n"
             ":again\n"
             "Char(\"Bandit scout\").UseItem(0 - 1048576, \"False\")\n"
             "SET n = n + 1\n"
             "IF n < 40\nGOTO again\nENDIF\n",
         "",
         {{"", "", "projectile[39]"}}},
    };
    HeldSumsDemo demo;
    for (const SumRow& row : rows) {
        SCOPED_TRACE(row.what);
        const SumPlayed played = playSum(demo, row);
        for (const std::string& fault : played.faults) ADD_FAILURE() << fault;
        if (played.state.empty()) {
            ADD_FAILURE() << "play ended early";
            continue;
        }
        for (const SumCheck& check : row.checks) {
            if (check.name.empty()) {
                EXPECT_NE(played.state.find(check.value), std::string::npos) << "the state holds no " << check.value;
                continue;
            }
            const std::string path = sumLineOf(played.state, check.path);
            EXPECT_EQ(digestValue(played.state, path, check.name), check.value) << path << ' ' << check.name;
        }
    }
}

}  // namespace
}  // namespace yeb::test
