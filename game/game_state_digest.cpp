/*
 * Turns the game's data and state into text, one line per record, so that two states can be
 * compared. describeStoredState tells the saved form, and describeGameState adds the values a
 * running game keeps beside it, the view and the item types. Both fill one Writer. Describers
 * shared with the save code reach it as a StoredRecordSink through a FieldDescriber, while the
 * helpers here call its methods directly. A pair goes on whatever line is current, so a record's
 * line has to be opened before its pairs, and a helper that opens lines of its own has to run
 * after them.
 */
#include "game/game_state_digest.h"

#include <cstdio>
#include <span>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "data/stream_checksum.h"
#include "game/game_information.h"
#include "game/game_information_players.h"
#include "game/map_io.h"
#include "game/map_lists.h"

namespace yeb {
namespace {

// One line per record, "name=value" pairs separated by spaces; nested records indent by their path.
class Writer final : public StoredRecordSink {
  public:
    // Public because helpers such as describeNumbers and describeEntries call key and then append
    // their lists here directly.
    std::string text;

    void record(std::string_view path) override { line(path); }
    // Widening to long long makes a byte of 65 come out as the digits 65; appended as it is, it
    // would become the letter A.
    void field(std::string_view name, const std::uint8_t& value) override { number(name, value); }
    void field(std::string_view name, const std::int16_t& value) override { number(name, value); }
    void field(std::string_view name, const std::int32_t& value) override { number(name, value); }
    void field(std::string_view name, const float& value) override { real(name, value); }
    // The scaled integer is written instead of a decimal amount, so no rounding can hide a
    // difference.
    void field(std::string_view name, const Currency& value) override { number(name, value.scaled); }
    void field(std::string_view name, const std::u16string& value) override { text16(name, value); }
    // The parameter hides the method of the same name, so the call needs this-> to reach it.
    void field(std::string_view name, const Variant& value) override { this->value(name, value); }
    void field(std::string_view name, const Rect& value) override { rect(name, value); }
    void field(std::string_view name, std::span<const std::uint8_t> bytes) override {
        key(name);
        hex(bytes);
    }
    void reference(std::string_view name, const std::int32_t& index, const RecordId& id) override {
        key(name);
        referenced(index, id);
    }

    // Its length and Adler-32 sum, which any change of one byte changes.
    void form(std::string_view name, std::span<const std::uint8_t> bytes) override {
        key(name);
        // The longest result is 20 digits of length, a colon, eight hexadecimal digits and the
        // terminator, 30 characters in all, which fit.
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%zu:%08x", bytes.size(), static_cast<unsigned>(adler32Of(bytes)));
        text += buffer;
    }

    void line(std::string_view path) {
        // The break goes before a line, not after it, so the text neither starts with an empty
        // line nor ends with a break. The two functions that return the text add the last one
        // themselves.
        if (!text.empty()) text += '\n';
        text += path;
    }
    // Starts a pair: " name=".
    void key(std::string_view name) {
        text += ' ';
        text += name;
        text += '=';
    }
    void number(std::string_view name, long long value) {
        key(name);
        text += std::to_string(value);
    }
    // Every float is exactly representable as a double, so the conversion loses nothing and both
    // overloads share one format.
    void real(std::string_view name, float value) { real(name, static_cast<double>(value)); }
    void real(std::string_view name, double value) {
        key(name);
        char buffer[32];
        // The hexadecimal form keeps every bit of the value: two floats that differ only in their
        // last bit stay different here, where six decimals could print them alike, and -0 differs
        // from 0. The longest finite double takes 24 characters, so the buffer is wide enough.
        std::snprintf(buffer, sizeof buffer, "%a", value);
        text += buffer;
    }
    void rect(std::string_view name, const Rect& rect) {
        key(name);
        // The edges stand in the order left, top, right, bottom, so a box from (1, 2) to (5, 8)
        // reads 1,2,5,8.
        text += std::to_string(rect.left) + ',' + std::to_string(rect.top) + ',' + std::to_string(rect.right) + ',' +
                std::to_string(rect.bottom);
    }
    void text16(std::string_view name, std::u16string_view value) {
        key(name);
        // The quotes mark where the value begins and ends, so an empty name still shows as a pair
        // of quotes and a trailing space can be seen.
        text += '"' + toUtf8(value) + '"';
    }
    void value(std::string_view name, const Variant& value) {
        key(name);
        variant(value);
    }

    // An index, and for an unresolved one ("-2") ":" and the identifier the game keeps of it: two records the
    // game no longer has differ only by it.
    void referenced(std::int32_t index, const RecordId& id) {
        text += std::to_string(index);
        // Other indices, NoRecord among them, end after the number: 3 is written as 3, while an
        // unresolved reference goes on as -2: and its identifier in hexadecimal.
        if (index != UnresolvedRecord) return;
        text += ':';
        hex(id.bytes);
    }

  private:
    void hex(std::span<const std::uint8_t> bytes) {
        constexpr char Digits[] = "0123456789abcdef";
        for (const std::uint8_t byte : bytes) {
            // Two digits for each byte, leading zero included, high half first: a byte of 10
            // becomes 0a. Fixed width keeps the bytes apart without a separator.
            text += Digits[byte >> 4];
            text += Digits[byte & 0xF];
        }
    }
    // An array is told as one of dynamic values whatever its element type: a save keeps its elements, each with
    // its type, and reads it back as such an array, and no script can tell the element type of an array.
    void variant(const Variant& value) {
        const VarType told = value.isArray() ? arrayOf(VarType::Variant) : value.type();
        // The type's number comes first, so two values with the same bits but different types
        // still differ in the text.
        text += std::to_string(static_cast<int>(told)) + ':';
        if (value.isArray()) {
            text += '[';
            // Elements may be arrays themselves, so the method calls itself for each one. Every
            // element ends with a semicolon, so an empty array reads [] and the nesting stays
            // visible.
            for (const Variant& element : value.elements()) {
                variant(element);
                text += ';';
            }
            text += ']';
        } else if (value.isString()) {
            text += '"' + toUtf8(value.stringValue()) + '"';
        } else {
            char buffer[24];
            // The raw bits in hexadecimal, at most 16 digits, cover each kind of scalar in the
            // same way. They are to be read together with the type number in front of them.
            std::snprintf(buffer, sizeof buffer, "%llx", static_cast<unsigned long long>(value.scalarBits()));
            text += buffer;
        }
    }
};

// Each variable opens a line of its own under path, such as variable[0] for the first global one.
// Afterwards the last variable's line is current, so a caller must have written its own pairs by
// then.
void describeVariables(Writer& out, const std::string& path, const std::vector<ScriptVariable>& variables) {
    for (std::size_t i = 0; i < variables.size(); ++i) {
        out.line(path + '[' + std::to_string(i) + ']');
        out.text16("name", variables[i].name);
        out.value("value", variables[i].value);
    }
}

// Continues the frame's line without opening one. describeFrame leaves these out for the saved
// form, so that indices no save holds cannot make two stored states differ.
void describeOwnObjects(Writer& out, const CallFrame& frame) {
    out.number("thisZone", frame.thisZone);
    out.number("thisCharacter", frame.thisCharacter);
    out.number("thisVehicle", frame.thisVehicle);
    out.number("thisDoor", frame.thisDoor);
    out.number("thisTurret", frame.thisTurret);
    out.number("thisSpawn", frame.thisSpawn);
    out.number("thisItem", frame.thisItem);
}

// ownObjects: with the frame's own-object indices, which a saved game does not keep.
void describeFrame(Writer& out, const std::string& path, const CallFrame& frame, bool ownObjects) {
    out.line(path);
    out.number("map", frame.map);
    out.number("relateCharacter", frame.relateCharacter);
    out.number("relateVehicle", frame.relateVehicle);
    out.number("relateTurret", frame.relateTurret);
    out.number("relateItem", frame.relateItem);
    // Has to come before the variables, whose lines would otherwise take these pairs.
    if (ownObjects) describeOwnObjects(out, frame);
    describeVariables(out, path + ".static", frame.staticVariables);
    describeVariables(out, path + ".local", frame.localVariables);
}

// The pairs for the value and its owner have the same names for each script value, so on a line
// that holds several of them, as an interpolation's does, only their order after the leading name
// tells them apart.
void describeScriptValue(Writer& out, const char* name, const ScriptValue& value) {
    out.number(name, static_cast<long long>(value.kind));
    out.value("value", value.value);
    out.value("owner", value.owner);
}

// The waits and interpolations, as a saved game keeps them unless ownObjects.
void describeWaitsAndInterpolations(Writer& out, const ScriptRuntime& scripts, bool ownObjects) {
    // Records are told in list order and named by their position, so the same waits held in
    // another order give a different text.
    for (std::size_t i = 0; i < scripts.waitRecords.size(); ++i) {
        const WaitRecord& wait = scripts.waitRecords[i];
        const std::string path = "wait[" + std::to_string(i) + ']';
        out.line(path);
        out.number("ownerKind", static_cast<long long>(wait.ownerKind));
        out.number("ownerIndex", wait.ownerIndex);
        out.number("event", wait.event);
        out.number("resumeLine", wait.resumeLine);
        out.number("mode", static_cast<long long>(wait.mode));
        out.number("waitMs", wait.waitMs);
        out.number("inputBits", wait.inputBits);
        out.number("waitCharacter", wait.waitCharacter);
        out.number("waitCharacterMap", wait.waitCharacterMap);
        out.number("conditionBits", wait.conditionBits);
        out.number("resumeArgument", wait.resumeArgument);
        // The frame opens lines of its own and therefore comes after the last pair of the wait.
        describeFrame(out, path + ".frame", wait.frame, ownObjects);
    }
    for (std::size_t i = 0; i < scripts.lerpRecords.size(); ++i) {
        const LerpRecord& lerp = scripts.lerpRecords[i];
        out.line("lerp[" + std::to_string(i) + ']');
        out.text16("property", lerp.property);
        describeScriptValue(out, "object", lerp.object);
        // The number of arguments stands before them, so a missing argument shows at once and the
        // repeated names after it can be counted off.
        out.number("arguments", static_cast<long long>(lerp.arguments.size()));
        for (const ScriptValue& argument : lerp.arguments) describeScriptValue(out, "argument", argument);
        out.number("isColour", lerp.isColour);
        out.value("startValue", lerp.startValue);
        out.value("targetValue", lerp.targetValue);
        out.number("elapsedMs", lerp.elapsedMs);
        out.number("durationMs", lerp.durationMs);
    }
}

void describeScripts(Writer& out, const ScriptRuntime& scripts) {
    out.line("scripts");
    // Only the depth of the call stack is told. The frames that are written out in full are those
    // of the waits.
    out.number("callFrames", static_cast<long long>(scripts.callFrames.size()));
    out.number("resumingFromWait", scripts.resumingFromWait);
    out.number("lerpDuration", scripts.lerpDuration);
    out.number("applyingLerp", scripts.applyingLerp);
    describeWaitsAndInterpolations(out, scripts, true);
}

void describeEntries(Writer& out, const char* name, const std::vector<InventoryEntry>& entries) {
    out.key(name);
    for (const InventoryEntry& e : entries) {
        out.referenced(e.itemType, e.itemId);
        // An entry of type 4 with a count of 3 reads 4x3/ followed by its drop chance and a
        // semicolon. describePlayers tells an entry's type and count but not its drop chance.
        out.text += 'x' + std::to_string(e.count) + '/' + std::to_string(e.dropChance) + ';';
    }
}

void describeNumbers(Writer& out, const char* name, std::span<const std::int32_t> values) {
    out.key(name);
    // The semicolon after every number keeps 1 and 2 (1;2;) apart from 12 (12;). An empty list
    // leaves just the name and the equals sign.
    for (const std::int32_t value : values) out.text += std::to_string(value) + ';';
}

// Every value the saved form holds of a member: its level table row by row from its first level.
void describeMember(Writer& out, const PartyMember& member) {
    out.number("character", member.character);
    out.text16("name", member.name);
    out.number("level", member.level);
    out.number("minimumLevel", member.minimumLevel);
    out.number("maximumLevel", member.maximumLevel);
    out.number("experience", member.experience);
    out.number("experienceBase", member.experienceBase);
    out.number("experienceStep", member.experienceStep);
    const LevelTable& table = member.statTable;
    // The table's own first level is told beside the member's minimumLevel, since the two are
    // stored separately and the rows below count from this one.
    out.number("firstLevel", table.firstLevel());
    out.key("levelTable");
    // A comma ends each statistic and a semicolon each level: two levels with the statistics 5, 7
    // and 6, 9 read 5,7,;6,9,;. A table without statistics still gives one semicolon for each of
    // its levels.
    for (std::int32_t level = table.firstLevel(); level <= table.lastLevel(); ++level) {
        for (std::int32_t s = 0; s < table.statCount(); ++s) out.text += std::to_string(table.at(level, s)) + ',';
        out.text += ';';
    }
    // The list is part of a member's saved bytes, yet describePlayers passes over it, so a
    // difference in it shows in describeGameState's text and not in describeStoredState's.
    describeNumbers(out, "valueList", member.valueList);
}

void describePlayer(Writer& out, std::size_t index, const Player& player) {
    out.line("player[" + std::to_string(index) + ']');
    out.number("mapIndex", player.mapIndex);
    out.number("controlledMember", player.controlledMember);
    out.number("partySize", static_cast<long long>(player.party.size()));
    out.number("money", player.money.scaled);
    out.real("buyPriceFactor", player.buyPriceFactor);
    out.real("sellPriceFactor", player.sellPriceFactor);
    // Stays on the player's line, as it opens none, and so must come before the loop that opens a
    // line for each party member.
    describeEntries(out, "inventory", player.inventory);
    for (std::size_t m = 0; m < player.party.size(); ++m) {
        out.line("player[" + std::to_string(index) + "].party[" + std::to_string(m) + ']');
        describeMember(out, player.party[m]);
    }
    // A new line is needed here: after the loop the current line belongs to the last party member,
    // or to the player if the party is empty.
    out.line("player[" + std::to_string(index) + "].input");
    // visitControls hands over each control's name and a pointer to the member that holds it, so a
    // control added to that list is told here with no change to this function.
    visitControls([&out, &player](const char* name, auto control) { out.number(name, player.*control); });
    out.number("keypadMap", player.keypadMap);
    out.number("keypadDoor", player.keypadDoor);
    out.rect("probeRect", player.probeRect);
    out.rect("farProbeRect", player.farProbeRect);
    out.number("farProbeValid", player.farProbeValid);
}

std::string mapPath(std::int32_t index) {
    // The index may be -1, the slot that holds the party's characters, which gives map[-1].
    return "map[" + std::to_string(index) + ']';
}

// Describes each entry of a list under path.list[i], in list order.
template <class T, class Describe>
void describeEach(Writer& out, const std::string& path, const char* list, const std::vector<T>& entries,
                  Describe describe) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Only the path is built here, such as map[0].cloud[2]. The callback has to open the line
        // itself, which lets describeRuntimeOf add its suffix first.
        describe(out, path + '.' + list + '[' + std::to_string(i) + ']', entries[i]);
    }
}

// Every particle, those past the upper bound too: a list that grows again reuses their records.
void describeWeather(Writer& out, const std::string& path, const Map& map) {
    out.line(path + ".clouds");
    // The bound tells how far the list is in use, and the entries that follow run over the whole
    // vector, so a leftover particle past the bound is compared too.
    out.number("cloudParticlesUpper", map.cloudParticlesUpper);
    describeEach(out, path, "cloud", map.cloudParticles,
                 [](Writer& out, const std::string& at, const CloudParticle& c) {
                     out.line(at);
                     out.real("x", c.x);
                     out.real("y", c.y);
                     out.real("speed", c.speed);
                     out.number("animationMs", c.animationMs);
                     out.number("look", c.look);
                     out.number("colour", c.colour);
                     out.number("flipY", c.flipY);
                     out.number("flipX", c.flipX);
                 });
    out.line(path + ".rain");
    out.number("rainParticlesUpper", map.rainParticlesUpper);
    describeEach(out, path, "rain", map.rainParticles, [](Writer& out, const std::string& at, const RainParticle& r) {
        out.line(at);
        out.real("x", r.x);
        out.real("y", r.y);
        out.real("speed", r.speed);
        out.number("animationMs", r.animationMs);
        out.number("colour", r.colour);
    });
}

// One "runtime" line for each record of a list, after its stored lines, with what fields writes of it.
template <class T, class Fields>
void describeRuntimeOf(Writer& out, const std::string& path, const char* list, const std::vector<T>& entries,
                       Fields fields) {
    // Adapts a callback that only writes pairs to describeEach, which expects one that also opens
    // the line. Capturing it by reference is enough because describeEach finishes with the lambda
    // before it returns.
    describeEach(out, path, list, entries, [&fields](Writer& out, const std::string& at, const T& entry) {
        out.line(at + ".runtime");
        fields(out, entry);
    });
}

// What a running game keeps of a map's records beside what they store, one line per record as
// "map[m].list[i].runtime": the world's clocks and speeds, and what the loader derives from the stored fields;
// then the weather.
void describeRuntime(Writer& out, std::int32_t index, const Map& map) {
    const std::string path = mapPath(index);
    describeRuntimeOf(out, path, "dynamicObject", map.dynamicObjects, [](Writer& out, const DynamicObject& object) {
        out.number("animationTime", object.animationTime);
    });
    describeRuntimeOf(out, path, "door", map.doors, [](Writer& out, const Door& door) {
        out.number("operatedBy", door.operatedBy);
        out.rect("rect", door.rect);
    });
    describeRuntimeOf(out, path, "character", map.characters, [](Writer& out, const Character& c) {
        out.real("floorHeight", c.floorHeight);
        out.real("verticalSpeed", c.verticalSpeed);
        out.number("aiTimer", c.aiTimer);
        out.number("walkFrame", c.walkFrame);
        out.rect("reservedBox", c.reservedBox);
        out.rect("collisionBox", c.collisionBox);
        out.number("weaponCooldown", c.weaponCooldown);
        out.number("damageNumberTimer", c.damageNumberTimer);
        out.real("damageNumberSpeed", c.damageNumberSpeed);
        out.real("damageNumberHeight", c.damageNumberHeight);
        out.number("damageNumberValue", c.damageNumberValue);
    });
    describeRuntimeOf(out, path, "vehicle", map.vehicles, [](Writer& out, const Vehicle& v) {
        out.number("hurtTimer", v.hurtTimer);
        out.real("velocity", v.velocity);
        out.real("extensionSpeed", v.extensionSpeed);  // the spin the drawing keeps
        out.real("extensionAngle", v.extensionAngle);
    });
    describeRuntimeOf(out, path, "mapItem", map.mapItems, [](Writer& out, const MapItem& item) {
        // The second entry is read without a test, so a map item must have at least two entries
        // even when it carries no ammunition.
        out.number("ammunition", item.items[1].itemType);
        out.rect("rect", item.rect);
    });
    describeRuntimeOf(out, path, "light", map.lights, [](Writer& out, const Light& light) {
        out.number("flickerClockMs", light.flickerClockMs);
        out.real("brightness", light.brightness);
    });
    describeRuntimeOf(out, path, "scenery", map.sceneries,
                      [](Writer& out, const Scenery& scenery) { out.rect("rect", scenery.rect); });
    describeRuntimeOf(out, path, "wallBlock", map.wallBlocks,
                      [](Writer& out, const WallBlock& block) { out.rect("rect", block.rect); });
    describeRuntimeOf(out, path, "turret", map.turrets, [](Writer& out, const Turret& t) {
        out.number("cooldown", t.cooldown);
        out.rect("rect", t.rect);
    });
    describeRuntimeOf(out, path, "field", map.fields, [](Writer& out, const Field& field) {
        out.number("animationTime", field.animationTime);
        out.number("lineCount", field.lineCount);
        // Just the number of glyphs is told: a change that leaves their count the same does not
        // show on this line.
        out.number("glyphs", static_cast<long long>(field.glyphs.size()));
    });
    describeWeather(out, path, map);
}

// Every script of an owner, slot by slot, as the owners' records describe theirs: whether it runs, its
// STATIC values and its saved form, which holds its code.
void describeEveryScript(Writer& out, std::span<const Script> scripts) {
    std::vector<StoredScript> slots;
    // syncScripts tells the slots it is given, and here it gets all of them: three scripts make
    // the slots 0, 1 and 2. An owner without scripts gives an empty list.
    for (std::size_t slot = 0; slot < scripts.size(); ++slot) slots.push_back({static_cast<int>(slot)});
    FieldDescriber sync(out, StoredForm{SavedListsVersion, true});
    syncScripts(sync, scripts, slots);
}

// The map's own line: what its file's header gives and the world changes of it.
void describeMapHeader(Writer& out, std::int32_t index, const Map& map) {
    out.line(mapPath(index));
    out.text16("name", map.name);
    out.number("gridWidth", map.gridWidth);
    out.number("gridHeight", map.gridHeight);
    out.number("isInterface", map.isInterface);
    out.number("shown", map.shown);
    out.number("ambientColour", map.ambientColour);
    out.number("musicIndex", map.musicIndex);
    out.real("cloudDirection", map.cloudDirection);
    out.real("cloudDensity", map.cloudDensity);
    // Appends to the current line without opening another, so the cloud and rain values after it
    // still belong to the map's header.
    describeNumbers(out, "cloudLooks", map.cloudLooks);
    out.real("cloudSpeedMin", map.cloudSpeedMin);
    out.real("cloudSpeedMax", map.cloudSpeedMax);
    out.real("cloudVariation", map.cloudVariation);
    out.number("cloudAlphaMin", map.cloudAlphaMin);
    out.number("cloudAlphaMax", map.cloudAlphaMax);
    out.number("cloudRandomFlipV", map.cloudRandomFlipV);
    out.number("cloudRandomFlipH", map.cloudRandomFlipH);
    out.real("rainDensity", map.rainDensity);
    out.number("rainLook", map.rainLook);
    out.real("rainSpeedMin", map.rainSpeedMin);
    out.real("rainSpeedMax", map.rainSpeedMax);
    out.real("rainVariation", map.rainVariation);
    out.number("rainAlphaMin", map.rainAlphaMin);
    out.number("rainAlphaMax", map.rainAlphaMax);
    out.number("fogOn", map.fogOn);
    out.number("fogColour", map.fogColour);
    out.real("fogStart", map.fogStart);
    out.real("fogEnd", map.fogEnd);
    out.number("alarm", map.alarm);
    // Only the sizes stand here, which makes a list that gained or lost an entry show in the
    // header. The contents come from describeMapLists and describeRuntime, for the lists those two
    // cover.
    out.number("doors", static_cast<long long>(map.doors.size()));
    out.number("vehicles", static_cast<long long>(map.vehicles.size()));
    out.number("turrets", static_cast<long long>(map.turrets.size()));
    out.number("projectiles", static_cast<long long>(map.projectiles.size()));
    out.number("mapItems", static_cast<long long>(map.mapItems.size()));
    // Its file's, which a saved game does not hold: what a run changes of it lasts until the map is loaded again.
    describeEveryScript(out, std::span(&map.mapScript, 1));
}

void describeView(Writer& out, const View& view) {
    out.line("view");
    out.number("screenWidth", view.screenWidth);
    out.number("screenHeight", view.screenHeight);
    out.real("viewTilesX", view.viewTilesX);
    out.real("viewTilesY", view.viewTilesY);
    out.number("viewCellsX", view.viewCellsX);
    out.number("viewCellsY", view.viewCellsY);
    out.number("viewLastCellX", view.viewLastCellX);
    out.number("cameraLimitX", view.cameraLimitX);
    out.number("cameraLimitY", view.cameraLimitY);
    out.rect("cameraClampRect", view.cameraClampRect);
    out.rect("screenRect", view.screenRect);
    out.number("cameraOffsetX", view.cameraOffsetX);
    out.number("cameraOffsetY", view.cameraOffsetY);
    out.number("frameElapsedMs", view.frameElapsedMs);
}

// Each entry of a map's lists in their stored order, as "map[m].list[i]".
void describeMapLists(StoredRecordSink& sink, const GameData& data, std::int32_t index, const Map& map) {
    const NoMapServices services;
    // Needed to build the context. It lives only for this call and nothing here reads it, so
    // whatever a describer notes in it is dropped.
    UnknownIndices unknown;
    const MapContext context{data, services, unknown, &map};
    FieldDescriber sync(sink, StoredForm{SavedListsVersion, true});
    const std::string path = mapPath(index) + '.';
    // The lambda runs once for each kind of list, with auto because each has its own entry type.
    // The list object supplies the vector, the entry's name and the describer, so a list added to
    // forEachMapList appears here by itself.
    forEachMapList([&](auto list) {
        const auto& entries = list.of(map);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // The record is opened before its entry is described, since the fields that follow
            // name no path of their own.
            sink.record(path + std::string(list.entryName) + '[' + std::to_string(i) + ']');
            list.describe(sync, entries[i], context);
        }
    });
}

void describeRunningGameRecord(StoredRecordSink& sink, const GameState& state) {
    sink.record("game");
    FieldDescriber sync(sink, StoredForm{SavedGameInformationVersion, true});
    describeRunningGame(sync, state);
}

void describeSystemScriptsRecord(StoredRecordSink& sink, const GameData& data) {
    sink.record("systemScripts");
    // The scripts belong to the saved game information, so they take its version and not that of
    // the map lists.
    FieldDescriber sync(sink, StoredForm{SavedGameInformationVersion, true});
    describeSystemScripts(sync, data);
}

// Every system script: those a saved game holds as describeSystemScriptsRecord tells them, then the others.
void describeEverySystemScript(Writer& out, const GameData& data) {
    describeSystemScriptsRecord(out, data);
    // No record is opened for the remaining scripts: they follow directly on what
    // describeSystemScriptsRecord wrote, so this call has to stay behind it.
    FieldDescriber sync(out, StoredForm{SavedGameInformationVersion, true});
    describeUnsavedSystemScripts(sync, data);
}

// The equipment areas a saved game brings in place of the game's.
void describeEquipmentAreas(Writer& out, const std::vector<EquipmentArea>& areas) {
    for (std::size_t i = 0; i < areas.size(); ++i) {
        out.line("equipmentArea[" + std::to_string(i) + ']');
        out.field("id", areas[i].id.bytes);
        // Written as length and checksum, which keeps the line short while a changed icon still
        // shows.
        out.form("icon", areas[i].icon);
        out.text16("name", areas[i].name);
    }
}

// What scripts change of the item types: the game's data, not saved.
void describeItemTypes(Writer& out, const std::vector<ItemType>& itemTypes) {
    for (std::size_t i = 0; i < itemTypes.size(); ++i) {
        out.line("itemType[" + std::to_string(i) + ']');
        out.text16("name", itemTypes[i].name);
        out.text16("description", itemTypes[i].description);
        out.number("price", itemTypes[i].price.scaled);
        describeEveryScript(out, itemTypes[i].scripts);
    }
}

void describeTeams(Writer& out, const std::vector<Team>& teams) {
    for (std::size_t i = 0; i < teams.size(); ++i) {
        out.line("team[" + std::to_string(i) + ']');
        out.text16("name", teams[i].name);
        // A relation's position is the number of the team it is towards: 1;-1; means Friendly to
        // team 0 and Hostile to team 1.
        describeNumbers(out, "relations", teams[i].relations);
    }
}

}  // namespace

void describeStoredRecords(StoredRecordSink& sink, const GameData& data, const GameState& state) {
    describeRunningGameRecord(sink, state);
    describeSystemScriptsRecord(sink, data);
    // Opened even when there are no players, so the record is always present and the players'
    // fields do not run on from the system scripts.
    sink.record("players");
    FieldDescriber players(sink, StoredForm{SavedGameInformationVersion, true});
    describePlayers(players, data, state.players);
    // Starts at -1 so that the party's characters, which the players' records only point to by
    // index, are told as well.
    for (std::int32_t m = -1; m <= state.maps.upper(); ++m) describeMapLists(sink, data, m, state.maps[m]);
}

std::string describeStoredState(const GameData& data, const GameState& state) {
    Writer out;
    describeStoredRecords(out, data, state);
    // Passing false leaves out the frames' own-object indices. A save does not keep them, so they
    // would make a game differ from its own reloaded save.
    describeWaitsAndInterpolations(out, state.scripts, false);
    out.text += '\n';
    return out.text;
}

// The records in the order describeStoredRecords tells them, each with what only a running game keeps of it
// after it.
std::string describeGameState(const GameData& data, const GameState& state, const View& view) {
    Writer out;
    describeRunningGameRecord(out, state);
    // No line is opened here, so these pairs go on the line describeRunningGameRecord left
    // current. They must come before describeEverySystemScript, which starts a new record.
    out.number("lastTickCount", state.lastTickCount);
    out.number("localPlayer", state.localPlayer);
    out.number("quitRequested", state.quitRequested);
    out.number("restartRequested", state.restartRequested);
    out.number("currentScreen", state.currentScreen);
    out.number("tickRemainderMs", state.tickRemainderMs);
    out.number("frameTicks", state.frameTicks);
    out.number("cycle40Ms", state.cycle40Ms);
    // resetGameState does not clear this total, so of two games played alike, one begun after
    // another game in the same state object shows a higher number.
    out.number("workDone", state.workDone);
    // Through the reference form, so music the game no longer has is told with its identifier and
    // not just as -2.
    out.reference("currentMusic", state.currentMusic, state.currentMusicId);
    out.number("messageBoxSpeaker", state.messageBoxSpeaker);
    out.number("messageBoxSpeakerMap", state.messageBoxSpeakerMap);
    out.number("messageBoxPortraitRight", state.messageBoxPortraitRight);
    describeEverySystemScript(out, data);
    describeEquipmentAreas(out, data.equipmentAreas);
    describeView(out, view);
    // Uses describePlayer in place of describePlayers, because the full state also needs the price
    // factors, the input controls, the keypad and the probe boxes.
    for (std::size_t i = 0; i < state.players.size(); ++i) describePlayer(out, i, state.players[i]);
    describeVariables(out, "variable", state.variables);
    for (std::size_t i = 0; i < state.switches.size(); ++i) {
        out.line("switch[" + std::to_string(i) + ']');
        out.text16("name", state.switches[i].name);
        out.number("value", state.switches[i].value);
    }
    describeTeams(out, state.teams);
    describeItemTypes(out, data.itemTypes);
    // Each map is finished before the next one starts: header, then stored entries, then runtime
    // lines. A difference in one map therefore stays within one block of the text.
    for (std::int32_t m = -1; m <= state.maps.upper(); ++m) {
        const Map& map = state.maps[m];
        describeMapHeader(out, m, map);
        describeMapLists(out, data, m, map);
        describeRuntime(out, m, map);
    }
    describeScripts(out, state.scripts);
    out.text += '\n';
    return out.text;
}

}  // namespace yeb
