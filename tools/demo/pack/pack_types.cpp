#include "pack_types.h"

#include <array>
#include <sstream>

#include "../art/pictures.h"
#include "pack_object_types.h"
#include "picture_cutting.h"
#include "support/data_file_writer.h"

namespace yeb::demo {
namespace {

using namespace test;

// The value of a word of a small closed list under key; fallback when the record has no such key.
std::int32_t choice(const Json& record, const char* key,
                    std::initializer_list<std::pair<const char*, std::int32_t>> words, std::int32_t fallback,
                    const std::string& file) {
    if (!record.contains(key)) return fallback;
    const std::string word = field<std::string>(record, key, "");
    for (const auto& [name, value] : words)
        if (word == name) return value;
    throw SourceError(file + ": \"" + word + "\" is no " + key);
}

void packSounds(DemoSources& sources, PackedEntries& out, const std::string& file) {
    packNumbered<SoundSpec>(
        sources, out, file, "sound", ".yso",
        [&](const Json& record, SoundSpec& sound) {
            sound.data = sources.asset(required<std::string>(record, "file"));
            sound.kind = static_cast<std::uint8_t>(
                choice(record, "kind", {{"sample", 0}, {"stream", 1}, {"module", 2}, {"midi", 3}}, 0, file));
            sound.maxPlaybacks = field(record, "maxPlaybacks", 4);
            sound.loop = field(record, "loop", false) ? 1 : 0;
            sound.positional = field(record, "positional", sound.kind == 0) ? 1 : 0;
        },
        writeSoundFile);
}

void packTilesets(DemoSources& sources, PackedEntries& out, const std::string& file) {
    std::array<int, 3> counts{};
    for (const Json& record : sources.document(file)) {
        const int layer = choice(record, "layer", {{"ground", 0}, {"middle", 1}, {"top", 2}}, 0, file);
        const auto name = required<std::string>(record, "name");
        const std::string kind = field<std::string>(record, "layer", "ground") + " tile set";
        sources.declare(kind, name, file);
        TilesetSpec tiles;
        tiles.id = recordId(kind, name);
        tiles.name = utf16(name);
        const auto sheetName = required<std::string>(record, "sheet");
        tiles.image = sources.asset(sheetName);
        tiles.flags = field(record, "animate", false) ? 1 : 0;
        for (const Json& tile : field(record, "tiles", Json::array())) {
            const int number = required<int>(tile, "tile");
            if (number < 0 || number > 63)
                throw SourceError(file + ": tile " + std::to_string(number) + " is not on a sheet");
            TileSpec& entry = tiles.tiles[static_cast<std::size_t>(number)];
            entry.name = utf16(required<std::string>(tile, "name"));
            entry.shape = byteField(tile, "shape", 0);
            entry.collision = byteField(tile, "collision", 0);
            // The world reads collision from the middle layer only: a mark on another would block nothing.
            if (entry.collision != 0 && layer != 1) {
                throw SourceError(file + ": tile " + std::to_string(number) + " of \"" + name +
                                  "\" has a collision, which only a middle tile's stops anything");
            }
            entry.wallHeight = byteField(tile, "wallHeight", 0);
            entry.sinkDivisor = field(tile, "depth", 0.0f);
            entry.image = cutTile(tiles.image, number, sheetName);
        }
        // The runtime plays animation n on tile n: each animation names its tile, and the tiles before it
        // without one get an empty animation.
        for (const Json& animation : field(record, "animations", Json::array())) {
            const int tile = required<int>(animation, "tile");
            if (tile < 0 || tile > 63)
                throw SourceError(file + ": the animation of tile " + std::to_string(tile) + " is not on a sheet");
            if (tiles.animations.size() <= static_cast<std::size_t>(tile))
                tiles.animations.resize(static_cast<std::size_t>(tile) + 1);
            TileAnimationSpec& animationPlan = tiles.animations[static_cast<std::size_t>(tile)];
            animationPlan.frameMs = required<std::int32_t>(animation, "frameMs");
            for (int frame : required<std::vector<int>>(animation, "frames"))
                animationPlan.frames.push_back(static_cast<std::uint8_t>(frame));
        }
        const int number = counts[static_cast<std::size_t>(layer)]++;
        out.add(std::to_string(number) + ".yt" + std::to_string(layer), writeTilesetFile(tiles));
    }
}

PiecePicturesSpec piecePictures(const DemoSources& sources, const Json& record) {
    PiecePicturesSpec pictures;
    pictures.portrait = sources.asset(field<std::string>(record, "portrait", ""));
    const auto stem = field<std::string>(record, "frames", "");
    if (stem.empty()) return pictures;
    for (int direction = 0; direction < 4; ++direction)
        for (int frame = 0; frame < 3; ++frame)
            pictures.directions[static_cast<std::size_t>(direction)][static_cast<std::size_t>(frame)].image =
                sources.asset(pieceFrameName(stem, direction, frame));
    return pictures;
}

// A body's muzzle: where a shot leaves its arms, the point of the arms' aiming frame in every facing, in the
// frame's texels from its top left corner. Without one the point is the corner, and a shot leaves 16 pixels off
// the character's middle: above it facing east or west, beside it facing north or south.
void aimFrom(CharacterPieceSpec& body, const std::vector<int>& muzzle, const std::string& file) {
    constexpr std::size_t AimingFrame = 1, MuzzlePoint = 4;
    if (body.kind != 0 || muzzle.size() != 2)
        throw SourceError(file + ": a muzzle is two numbers, and only a body's arms have one");
    for (std::vector<PieceFrameSpec>& frames : body.trailing.directions)
        frames.at(AimingFrame).points[MuzzlePoint] = {muzzle[0], muzzle[1], 0.0f};
}

void packPieces(DemoSources& sources, PackedEntries& out, const std::string& file) {
    const Json records = sources.document(file);
    std::array<int, 12> counts{};
    // Bodies first: every other piece names the bodies it may be worn with.
    for (bool bodies : {true, false}) {
        for (const Json& record : records) {
            const auto kindWord = required<std::string>(record, "kind");
            const int kind = pieceKindOf(kindWord);
            if ((kind == 0) != bodies) continue;
            const auto name = required<std::string>(record, "name");
            sources.declare(kindWord + " piece", name, file);
            CharacterPieceSpec piece;
            piece.kind = kind;
            piece.id = recordId(kindWord + " piece", name);
            piece.name = utf16(name);
            for (const auto& body : field(record, "bodies", std::vector<std::string>{}))
                piece.wearables.push_back({sources.idOf("body piece", body, file), 1});
            piece.pictures = piecePictures(sources, record);
            if (record.contains("trailing")) piece.trailing = piecePictures(sources, record.at("trailing"));
            if (record.contains("muzzle")) aimFrom(piece, required<std::vector<int>>(record, "muzzle"), file);
            // How far south of the character's centre its piece shadows start: its feet, for a figure standing
            // on its cell.
            piece.shadowOffset = field(record, "shadowOffset", 32);
            out.add(std::to_string(counts[static_cast<std::size_t>(kind)]++) + ".yc" + std::to_string(kind),
                    writeCharacterPieceFile(piece));
        }
    }
}

void packDoors(DemoSources& sources, PackedEntries& out, const std::string& file) {
    packNumbered<DoorTypeSpec>(
        sources, out, file, "door", ".ydo",
        [&](const Json& record, DoorTypeSpec& door) {
            const auto images = required<std::vector<std::string>>(record, "images");
            if (images.size() != door.images.size())
                throw SourceError(file + ": a door type has three pictures: front, side and top");
            for (std::size_t i = 0; i < images.size(); ++i) door.images[i] = sources.asset(images[i]);
        },
        writeDoorTypeFile);
}

void packStatistics(DemoSources& sources, PackedEntries& out, const std::string& file) {
    const Json document = sources.document(file);
    StatsSpec stats;
    for (const Json& record : required<Json>(document, "stats")) {
        const auto name = required<std::string>(record, "name");
        sources.declare("stat", name, file);
        stats.stats.push_back({recordId("stat", name), sources.asset(field<std::string>(record, "icon", "")),
                               utf16(name), utf16(field<std::string>(record, "secondText", ""))});
    }
    stats.statChangeScript = sources.script(field<std::string>(document, "statChangeScript", ""));
    stats.damageScript = sources.script(field<std::string>(document, "damageScript", ""));
    out.add("STATS.ydt", writeStatsFile(stats));
}

// Something worn goes into one equipment area, which the stored item names by the area's place in the game
// information's list; the areas are declared only when that is packed, so the list is read here by name.
std::int32_t equipmentAreaIndex(const DemoSources& sources, const Json& area, const std::string& file) {
    const auto name = area.get<std::string>();
    const Json areas = field(sources.document("game.json"), "equipmentAreas", Json::array());
    for (std::size_t i = 0; i < areas.size(); ++i)
        if (field<std::string>(areas[i], "name", "") == name) return static_cast<std::int32_t>(i);
    throw SourceError(file + ": no equipment area is called \"" + name + "\"");
}

void packItems(DemoSources& sources, PackedEntries& out, const std::string& file) {
    const Json records = sources.document(file);
    // Declared before any is written: a weapon names its ammunition, which may come later in the file.
    for (const Json& record : records) sources.declare("item", required<std::string>(record, "name"), file);
    int index = 0;
    for (const Json& record : records) {
        const auto name = required<std::string>(record, "name");
        ItemTypeSpec item;
        item.id = recordId("item", name);
        item.name = utf16(name);
        item.description = utf16(field<std::string>(record, "description", ""));
        item.image = sources.asset(field<std::string>(record, "icon", ""));
        // A worn thing names its area in the weapon kind's place; a plain thing (a key) has a kind of its own, or
        // it would fit the first area.
        item.kind = choice(record, "kind",
                           {{"weapon", 0}, {"equipment", 1}, {"usable", 2}, {"plain", 3}, {"ammunition", 5}}, 3, file);
        item.weaponKind =
            choice(record, "weaponKind", {{"melee", 0}, {"single", 1}, {"automatic", 2}, {"thrown", 3}, {"placed", 4}},
                   0, file);
        if (record.contains("area")) item.weaponKind = equipmentAreaIndex(sources, record.at("area"), file);
        item.price = currencyField(record, "price");
        if (record.contains("sound")) item.soundId = sources.idOf("sound", record.at("sound").get<std::string>(), file);
        if (record.contains("projectile"))
            item.bulletLookId = sources.idOf("look", record.at("projectile").get<std::string>(), file);
        if (record.contains("ammunition"))
            item.ammunitionId = sources.idOf("item", record.at("ammunition").get<std::string>(), file);
        item.range = field(record, "range", 100);
        item.interval = field(record, "interval", 500);
        item.projectileSpeed = field(record, "projectileSpeed", 0.5f);
        item.accuracy = field(record, "accuracy", 1.0f);
        item.itemFlags = field(record, "itemFlags", item.kind == 0 ? 1 : 0);
        item.useFlags = field(record, "useFlags", 0);
        for (const auto& [stat, value] : objectField(record, "stats").items())
            item.statModifiers.push_back({sources.idOf("stat", stat, file), value.get<std::int32_t>()});
        const Json& scripts = objectField(record, "scripts");
        item.scripts[0] = sources.script(field<std::string>(scripts, "equipped", ""));
        item.scripts[1] = sources.script(field<std::string>(scripts, "used", ""));
        item.scripts[2] = sources.script(field<std::string>(scripts, "unequipped", ""));
        out.add(std::to_string(index++) + ".yit", writeItemTypeFile(item));
    }
}

void packFonts(DemoSources& sources, PackedEntries& out, const std::string& file) {
    packNumbered<FontSpec>(
        sources, out, file, "font", ".yfo",
        [&](const Json& record, FontSpec& font) {
            font.face = record.contains("face") ? utf16(required<std::string>(record, "face")) : font.name;
            font.size = field(record, "size", 12);
            font.image = sources.asset(required<std::string>(record, "sheet"));
            // The metrics the art generator wrote: code, left, top, width, height in texels of the 256-texel sheet.
            const Bytes metrics = sources.asset(required<std::string>(record, "metrics"));
            std::istringstream lines(std::string(metrics.begin(), metrics.end()));
            int code = 0;
            float left = 0, top = 0, width = 0, height = 0;
            while (lines >> code >> left >> top >> width >> height) {
                if (code < 32 || code > 255)
                    throw SourceError(file + ": glyph code " + std::to_string(code) + " out of range");
                const auto at = static_cast<std::size_t>(code - 32);
                font.glyphs[0][at] = left / 256.0f;
                font.glyphs[1][at] = top / 256.0f;
                font.glyphs[2][at] = width / 256.0f;
                font.glyphs[3][at] = height / 256.0f;
            }
        },
        writeFontFile);
}

}  // namespace

int pieceKindOf(const std::string& word) {
    static const std::array<const char*, 12> kinds{"body",  "face", "hair",  "mask", "hat",     "shoes",
                                                   "pants", "belt", "shirt", "arms", "sleeves", "accessory"};
    for (std::size_t kind = 0; kind < kinds.size(); ++kind)
        if (word == kinds[kind] && kind != 9 && kind != 10) return static_cast<int>(kind);
    throw SourceError("\"" + word + "\" is no piece kind with files of its own");
}

void packDataFiles(DemoSources& sources, PackedEntries& out) {
    using Packer = void (*)(DemoSources&, PackedEntries&, const std::string&);
    static const std::pair<const char*, Packer> kinds[] = {
        {"data/sounds.json", packSounds},         {"data/tilesets.json", packTilesets},
        {"data/pieces.json", packPieces},         {"data/doors.json", packDoors},
        {"data/stats.json", packStatistics},      {"data/looks.json", packLooks},
        {"data/items.json", packItems},           {"data/fonts.json", packFonts},
        {"data/vehicles.json", packVehicleTypes}, {"data/turrets.json", packTurretTypes}};
    // Not a structured binding: clang 14, which builds the sanitized tests, cannot capture one in a lambda.
    for (const auto& kind : kinds) inFile(kind.first, [&] { kind.second(sources, out, kind.first); });
}

}  // namespace yeb::demo
