#include "pack_maps.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "base/geometry.h"
#include "base/text.h"
#include "game/map_records.h"
#include "pack_characters.h"
#include "pack_map_objects.h"
#include "script/value_words.h"
#include "support/map_file_writer.h"

namespace yeb::demo {
namespace {

using namespace test;

constexpr const char* LayerNames[3] = {"ground", "middle", "top"};

// How far a leaf in the middle of its cell stands back from the cell's southern edge: the six pixels of a
// closed leaf then lie 13 to 19 pixels into the cell.
constexpr float MiddleLeafInset = 13.0f;

// Red, green and blue under key, each 0 to 255; white when absent.
std::array<std::uint8_t, 3> rgbField(const Json& record, const char* key, const std::string& file) {
    const auto values = field(record, key, std::vector<int>{255, 255, 255});
    if (values.size() != 3 || std::any_of(values.begin(), values.end(), [](int v) { return v < 0 || v > 255; }))
        throw SourceError(file + ": \"" + key + "\" is red, green and blue, each 0 to 255");
    return {static_cast<std::uint8_t>(values[0]), static_cast<std::uint8_t>(values[1]),
            static_cast<std::uint8_t>(values[2])};
}

// A layer: each character of a row is a cell; the legend gives its tile set and tile, a blank is empty. Slots
// are given to tile sets in the order the rows first use them.
void packLayer(const DemoSources& sources, const Json& record, int layer, std::int32_t columns, std::int32_t rows,
               LayerSpec& out, const std::string& file) {
    out.slotGrid.assign(static_cast<std::size_t>(columns * rows), 0);
    out.tileGrid.assign(static_cast<std::size_t>(columns * rows), 0);
    if (record.is_null()) return;
    const std::string kind = std::string(LayerNames[layer]) + " tile set";
    std::vector<std::string> slotNames;
    const Json legend = required<Json>(record, "legend");
    const auto lines = required<std::vector<std::string>>(record, "rows");
    if (static_cast<std::int32_t>(lines.size()) != rows)
        throw SourceError(file + ": the " + LayerNames[layer] + " layer has " + std::to_string(lines.size()) +
                          " rows, not " + std::to_string(rows));
    for (std::int32_t row = 0; row < rows; ++row) {
        const std::string& line = lines[static_cast<std::size_t>(row)];
        if (static_cast<std::int32_t>(line.size()) != columns)
            throw SourceError(file + ": row " + std::to_string(row) + " of the " + LayerNames[layer] +
                              " layer is not " + std::to_string(columns) + " cells wide");
        for (std::int32_t column = 0; column < columns; ++column) {
            const char symbol = line[static_cast<std::size_t>(column)];
            if (symbol == ' ') continue;
            const std::string key(1, symbol);
            if (!legend.contains(key))
                throw SourceError(file + ": \"" + key + "\" is not in the " + LayerNames[layer] + " legend");
            // A legend entry is a tile set, a tile and optionally a mirroring: 1 across, 2 down, 3 both.
            const Json& cell = legend.at(key);
            const bool shaped = cell.is_array() && (cell.size() == 2 || cell.size() == 3) && cell[0].is_string() &&
                                cell[1].is_number_integer() && (cell.size() == 2 || cell[2].is_number_integer());
            if (!shaped)
                throw SourceError(file + ": \"" + key + "\" is not [tile set, tile] or [tile set, tile, mirror]");
            const auto tileset = cell[0].get<std::string>();
            const int tile = cell[1].get<int>();
            const int mirror = cell.size() == 3 ? cell[2].get<int>() : 0;
            if (tile < 0 || tile > 63 || mirror < 0 || mirror > 3)
                throw SourceError(file + ": \"" + key + "\" is tile " + std::to_string(tile) + " mirrored " +
                                  std::to_string(mirror) + "; tiles are 0 to 63, mirrors 0 to 3");
            sources.indexOf(kind, tileset, file);
            auto slot = std::find(slotNames.begin(), slotNames.end(), tileset);
            if (slot == slotNames.end()) {
                if (slotNames.size() == 255) throw SourceError(file + ": a layer draws from 255 tile sets at most");
                slotNames.push_back(tileset);
                out.slots.push_back(refTo(recordId(kind, tileset)));
                slot = slotNames.end() - 1;
            }
            const auto at = static_cast<std::size_t>(row * columns + column);
            out.slotGrid[at] = static_cast<std::uint8_t>(slot - slotNames.begin() + 1);
            out.tileGrid[at] = static_cast<std::uint8_t>(tile | mirror << 6);
        }
    }
}

// A position given in cells, as map pixels of the cell's top-left corner.
std::array<float, 2> cellPixels(const Json& record, const std::string& file) {
    const auto cell = required<std::vector<std::int32_t>>(record, "cell");
    if (cell.size() != 2) throw SourceError(file + ": a cell is a column and a row");
    return {static_cast<float>(cell[0] * CellSize), static_cast<float>(cell[1] * CellSize)};
}

DoorSpec door(const DemoSources& sources, const Json& record, const std::string& file) {
    DoorSpec plan;
    plan.name = utf16(required<std::string>(record, "name"));
    const auto [x, y] = cellPixels(record, file);
    plan.x = x;
    // A door stands a cell above its position: its leaf lies 58 to 64 pixels below it, at the foot of its
    // picture. Its cell is the gap it shuts, so the leaf is placed on that cell's southern edge, flush with
    // the wall's face. A gate walked up to from both sides stands in the middle of its cell instead: Action
    // reaches 24 pixels past the walker's box, and from the middle the leaf is within that reach of either
    // face of the cell, also for a walker held back by the post beside the gap.
    const std::string leaf = field<std::string>(record, "leaf", "south");
    if (leaf != "south" && leaf != "middle") throw SourceError(file + ": a door's leaf is \"south\" or \"middle\"");
    plan.y = y - CellSize - (leaf == "middle" ? MiddleLeafInset : 0.0f);
    // Which cell of its type's pictures the door shows: a column 0 to 7 and a row 0 to 3.
    const auto picture = field(record, "picture", std::vector<std::int32_t>{0, 0});
    if (picture.size() != 2 || picture[0] < 0 || picture[0] > 7 || picture[1] < 0 || picture[1] > 3)
        throw SourceError(file + ": a door's picture is a column 0 to 7 and a row 0 to 3");
    plan.tileX = static_cast<std::uint8_t>(picture[0]);
    plan.tileY = static_cast<std::uint8_t>(picture[1]);
    plan.doorType = refTo(sources.idOf("door", required<std::string>(record, "type"), file));
    plan.openStyle =
        static_cast<std::uint8_t>(parseDoorOpenStyle(utf16(field<std::string>(record, "style", "none")), true));
    plan.accessCode = utf16(field<std::string>(record, "accessCode", ""));
    if (record.contains("key")) plan.keyItem = sources.idOf("item", record.at("key").get<std::string>(), file);
    plan.scripts = ownerScripts<10>(sources, record, "door", file);
    return plan;
}

ZoneSpec zone(const DemoSources& sources, const Json& record, const std::string& file) {
    ZoneSpec plan;
    plan.name = utf16(required<std::string>(record, "name"));
    const auto cells = required<std::vector<std::int32_t>>(record, "cells");  // column, row, columns, rows
    if (cells.size() != 4) throw SourceError(file + ": a zone's cells are a column, a row, a width and a height");
    plan.rect = {cells[0] * CellSize, cells[1] * CellSize, (cells[0] + cells[2]) * CellSize,
                 (cells[1] + cells[3]) * CellSize};
    plan.block = field(record, "block", false) ? 1 : 0;
    plan.scripts = ownerScripts<12>(sources, record, "zone", file);
    return plan;
}

MapItemSpec mapItem(const DemoSources& sources, const Json& record, const std::string& file) {
    MapItemSpec plan;
    const auto [x, y] = cellPixels(record, file);
    // Items stand at the centre of their cell.
    plan.x = static_cast<std::int32_t>(x) + CellSize / 2;
    plan.y = static_cast<std::int32_t>(y) + CellSize / 2;
    if (record.contains("item")) plan.item = refTo(sources.idOf("item", record.at("item").get<std::string>(), file));
    plan.count = field(record, "count", 1);
    plan.money = currencyField(record, "money");
    // An item with a look stands drawn on the map and tells what it held in a window when taken.
    if (record.contains("look")) plan.look = sources.idOf("look", record.at("look").get<std::string>(), file);
    plan.shadow = 1;
    return plan;
}

// A flickering light dims at random steps of its pattern; a steady one keeps it full.
LightSpec light(const Json& record, const std::string& file) {
    LightSpec plan;
    plan.name = utf16(required<std::string>(record, "name"));
    const auto [x, y] = cellPixels(record, file);
    plan.x = x + CellSize / 2.0f;
    plan.y = y + CellSize / 2.0f;
    plan.z = field(record, "height", 32.0f);
    plan.radius = field(record, "radius", 128);
    const auto [red, green, blue] = rgbField(record, "colour", file);
    plan.colour = {red, green, blue, 0};
    const float flicker = field(record, "flicker", 0.0f);
    if (!(flicker >= 0.0f && flicker <= 1.0f)) throw SourceError(file + ": a light's flicker is 0 to 1");
    // Each light flickers in its own way: the pattern's generator starts from the light's name.
    const Identifier id = recordId("light", toUtf8(plan.name));
    std::uint32_t seed = 0;
    for (int i = 0; i < 4; ++i) seed |= static_cast<std::uint32_t>(id[static_cast<std::size_t>(i)]) << (8 * i);
    for (std::uint8_t& step : plan.pattern) {
        seed = seed * 1103515245u + 12345u;
        const float dim = flicker * static_cast<float>((seed >> 16) & 255u) / 255.0f;
        step = static_cast<std::uint8_t>(std::lrint(255.0f * (1.0f - dim)));
    }
    plan.periodMs = field(record, "periodMs", flicker > 0.0f ? 2000 : 0);
    return plan;
}

// A text field's words against its x: "left" begins there, "centre" is centred on it, "right" ends there.
std::uint8_t horizontalAlignment(const std::string& word, const std::string& file) {
    constexpr const char* Words[] = {"left", "centre", "right"};
    for (std::uint8_t i = 0; i < std::size(Words); ++i)
        if (word == Words[i]) return i;
    throw SourceError(file + ": a field's align is left, centre or right, not \"" + word + "\"");
}

FieldSpec interfaceField(const DemoSources& sources, const Json& record, const std::string& file) {
    FieldSpec plan;
    plan.name = utf16(required<std::string>(record, "name"));
    const auto box = required<std::vector<std::int32_t>>(record, "box");  // x, y, width, height in screen pixels
    if (box.size() != 4) throw SourceError(file + ": a field's box is x, y, width and height");
    plan.x = static_cast<float>(box[0]);
    plan.y = static_cast<float>(box[1]);
    plan.width = box[2];
    plan.height = box[3];
    if (record.contains("font")) plan.font = sources.idOf("font", record.at("font").get<std::string>(), file);
    if (record.contains("colour")) plan.color1 = colourValue(record.at("colour").get<std::string>(), file);
    if (record.contains("bottomColour")) plan.color2 = colourValue(record.at("bottomColour").get<std::string>(), file);
    if (record.contains("shadow")) {
        plan.shadow = 1;
        plan.shadowColor = colourValue(record.at("shadow").get<std::string>(), file);
    }
    plan.align[0] = horizontalAlignment(field<std::string>(record, "align", "left"), file);
    BufferWriter value;
    value.variantString(utf16(field<std::string>(record, "text", "")));
    plan.value = value.data();
    plan.anchor = field(record, "anchor", 0);
    const Json& scripts = objectField(record, "scripts");
    plan.scripts[0] = sources.script(field<std::string>(scripts, "value", ""));
    plan.scripts[1] = sources.script(field<std::string>(scripts, "maximum", ""));
    return plan;
}

// The runtime links each spawn to the first character standing on it, so the map's own characters and the
// spawns before it keep off its spot: else the spawn would copy theirs and its own would stand in play.
void keepSpawnSpotsTheirOwn(const MapFileSpec& plan, std::size_t mapCharacters, const std::string& file) {
    for (std::size_t s = 0; s < plan.spawns.size(); ++s) {
        const SpawnSpec& spawn = plan.spawns[s];
        const auto own = plan.characters.begin() + static_cast<std::ptrdiff_t>(mapCharacters + s);
        const auto first =
            std::find_if(plan.characters.begin(), own, [&](const CharacterSpec& c) { return standsOnSpawn(c, spawn); });
        if (first == own) continue;
        const auto at = static_cast<std::size_t>(first - plan.characters.begin());
        const std::string rule = "; a spawn's spot is its own";
        if (at < mapCharacters)
            throw SourceError(file + ": character \"" + toUtf8(first->name) + "\" stands on spawn \"" +
                              toUtf8(spawn.name) + "\"" + rule);
        throw SourceError(file + ": spawn \"" + toUtf8(spawn.name) + "\" stands on the spot of spawn \"" +
                          toUtf8(plan.spawns[at - mapCharacters].name) + "\"" + rule);
    }
}

template <typename Plan, typename Make>
std::vector<Plan> list(const Json& map, const char* key, Make make) {
    std::vector<Plan> plans;
    for (const Json& record : field(map, key, Json::array())) plans.push_back(make(record));
    return plans;
}

Bytes mapFile(const DemoSources& sources, const Json& map, bool isInterface, const std::string& file) {
    MapFileSpec plan;
    MapHeaderSpec& header = plan.header;
    std::int32_t columns = 0, rows = 0;
    if (isInterface) {
        header.width = header.height = -1;
        header.isInterface = -1;
    } else {
        const auto size = required<std::vector<std::int32_t>>(map, "size");
        if (size.size() != 2 || size[0] < 1 || size[1] < 1 || size[0] > 256 || size[1] > 256)
            throw SourceError(file + ": a map's size is 1 to 256 columns and rows");
        columns = size[0];
        rows = size[1];
        header.width = columns - 1;
        header.height = rows - 1;
        const Json& layers = objectField(map, "layers");
        for (int layer = 0; layer < 3; ++layer)
            packLayer(sources, layers.contains(LayerNames[layer]) ? layers.at(LayerNames[layer]) : Json(), layer,
                      columns, rows, header.layers[static_cast<std::size_t>(layer)], file);
    }
    header.ambient = rgbField(map, "ambient", file);
    if (map.contains("music")) header.musicId = sources.idOf("sound", map.at("music").get<std::string>(), file);
    if (map.contains("fog")) {
        const Json& fog = map.at("fog");
        header.fogOn = 1;
        header.fogColour = colourValue(required<std::string>(fog, "colour"), file);
        header.fogStart = field(fog, "start", 400.0f);
        header.fogEnd = field(fog, "end", 800.0f);
    }
    header.rainAlpha = {255, 255};
    header.cloudBytes = {255, 255, 0, 0};
    packWeather(sources, map, header, file);
    header.mapScript = sources.script(field<std::string>(map, "script", ""));
    plan.dynamicObjects =
        list<DynamicObjectSpec>(map, "objects", [&](const Json& r) { return dynamicObjectSpec(sources, r, file); });
    plan.doors = list<DoorSpec>(map, "doors", [&](const Json& r) { return door(sources, r, file); });
    plan.zones = list<ZoneSpec>(map, "zones", [&](const Json& r) { return zone(sources, r, file); });
    plan.characters =
        list<CharacterSpec>(map, "characters", [&](const Json& r) { return characterSpec(sources, r, file); });
    plan.mapItems = list<MapItemSpec>(map, "items", [&](const Json& r) { return mapItem(sources, r, file); });
    plan.vehicles = list<VehicleSpec>(map, "vehicles", [&](const Json& r) { return vehicleSpec(sources, r, file); });
    plan.turrets = list<TurretSpec>(map, "turrets", [&](const Json& r) { return turretSpec(sources, r, file); });
    plan.lights = list<LightSpec>(map, "lights", [&](const Json& r) { return light(r, file); });
    plan.spawns = list<SpawnSpec>(map, "spawns", [&](const Json& r) { return spawnSpec(sources, r, file); });
    const std::size_t mapCharacters = plan.characters.size();
    for (const Json& record : field(map, "spawns", Json::array()))
        plan.characters.push_back(spawnTemplate(sources, record, file));
    keepSpawnSpotsTheirOwn(plan, mapCharacters, file);
    plan.fields = list<FieldSpec>(map, "fields", [&](const Json& r) { return interfaceField(sources, r, file); });
    return writeMapFile(plan);
}

void packFolder(DemoSources& sources, PackedEntries& out, const std::string& folder, bool isInterface) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(sources.folder() / folder))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        const std::string file = folder + "/" + path.filename().string();
        const std::string name = path.stem().string();
        sources.declare(isInterface ? "interface" : "map", name, file);
        inFile(file, [&] {
            out.add(name + (isInterface ? ".yui" : ".ymp"),
                    mapFile(sources, sources.document(file), isInterface, file));
        });
    }
}

}  // namespace

void packMaps(DemoSources& sources, PackedEntries& out) {
    packFolder(sources, out, "maps", false);
    packFolder(sources, out, "interfaces", true);
}

}  // namespace yeb::demo
