// fuzz_seeds DIR: writes real files of every kind the fuzz targets read into DIR/<target program>/, made by the
// test-side writers of the file layouts, so that each target starts from inputs that pass its first checks
// and its coverage grows from the inside of the format instead of from random bytes. Inputs follow each
// target's own framing (a mode byte in front where the target takes one). Existing files are overwritten;
// nothing else in DIR is touched.
#include <stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/map_lists.h"
#include "script/compiler.h"
#include "support/buffer_writer.h"
#include "support/container_writer.h"
#include "support/data_file_writer.h"
#include "support/game_information_writer.h"
#include "support/map_file_writer.h"
#include "support/saved_game_writer.h"
#include "support/script_writer.h"
#include "support/setup_payload_writer.h"
#include "support/sound_writer.h"

namespace {

using namespace yeb;
using namespace yeb::test;

class SeedFolder {
  public:
    SeedFolder(const std::filesystem::path& root, const std::string& target) : folder_(root / ("fuzz_" + target)) {
        std::filesystem::create_directories(folder_);
    }
    void add(const std::string& name, const Bytes& bytes) const {
        std::ofstream out(folder_ / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + (folder_ / name).string());
    }
    // bytes behind the target's mode byte.
    void add(const std::string& name, std::uint8_t mode, const Bytes& bytes) const {
        Bytes framed{mode};
        framed.insert(framed.end(), bytes.begin(), bytes.end());
        add(name, framed);
    }

  private:
    std::filesystem::path folder_;
};

Bytes textOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

Bytes utf16Of(std::u16string_view text) {
    Bytes bytes;
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

// Every entry of the small game the tests play whose name ends in one of the extensions, as a seed of it.
void addGameEntries(const SeedFolder& seeds, std::initializer_list<std::string_view> extensions) {
    for (const ContainerEntrySpec& entry : minimalGame().entries) {
        for (const std::string_view extension : extensions) {
            if (entry.name.ends_with(extension)) seeds.add(entry.name, entry.data);
        }
    }
}

Script compiledScript(std::u16string source) {
    Script script;
    script.source = std::move(source);
    compileScript(script);
    return script;
}

const char16_t* const ScriptSource =
    u"DIM n\r\nn = 0\r\nWHILE n < 5\r\nn = n + 1\r\nWEND\r\nChar(\"Hero\").X = n\r\nIF Switch(\"Open\") THEN\r\n"
    u"Door(\"Gate\").Open\r\nEND IF\r\nReturn(n & \"x\")";

void writeScripts(const SeedFolder& seeds) {
    const Script script = compiledScript(ScriptSource);
    for (const std::int32_t version : {100000, 100003, 100004}) {
        // Mode 4 runs what loads; 1 reads the saved form.
        seeds.add("stored-" + std::to_string(version), 4, storedScript(script, {version, false, false}));
        seeds.add("saved-" + std::to_string(version), 4 | 1, storedScript(script, {version, true, false}));
    }
    seeds.add("source", 0x80 | 0x40, utf16Of(ScriptSource));
}

void writeGameInformationSeeds(const SeedFolder& seeds) {
    GameInformationSpec information;
    information.players = {PlayerSpec{}};
    information.players[0].party = {MemberSpec{}};
    information.variables = {{u"Gold", 5}};
    information.switches = {{u"Open", -1}};
    information.teams = {{u"Red", {0}}};
    seeds.add("new-game", 0, writeGameInformation(information));
    seeds.add("kept-data", 1, writeGameInformation(information));
    information.players[0].mapIndex = -1;
    seeds.add("saved-block", 2, writeSavedGlobalBlock(information, RunningGameSpec{}));
}

// The raw stream of a saved game holding only the party slot with one character, a wait and an
// interpolation; mode 0 frames it in the target.
Bytes partySlotSave() {
    constexpr std::int32_t Version = 100445;
    BufferWriter out;
    out.int32(Version);
    GameInformationSpec block;
    MemberSpec member;
    PlayerSpec player;
    player.party = {member};
    block.players = {player};
    RunningGameSpec running;
    running.follow = {0, -1, -1};
    out.bytes(writeSavedGlobalBlock(block, running));
    out.int32(-1);  // only the party slot
    const MapFormat format{Version, true};
    CharacterSpec character;
    character.player = 0;
    character.member = 0;
    const FieldSpec field;
    forEachMapList([&](const auto& list) {
        using Record = typename std::remove_cvref_t<decltype(list)>::Record;
        if constexpr (std::is_same_v<Record, Character>) {
            writeCharacterEntry(out.int32(0), character, format);
        } else if constexpr (std::is_same_v<Record, Field>) {
            writeFieldEntry(out.int32(0), field, format);
        } else {
            out.int32(-1);
        }
    });
    out.int32(0);
    WaitSpec wait;
    wait.locals = {{u"L", BufferWriter().variantLong(7).data()}};
    writeWaitEntry(out, wait, Version);
    out.int32(0);
    LerpSpec lerp;
    lerp.object = {0, BufferWriter().variantLong(0).data(), BufferWriter().variantLong(0).data()};
    lerp.start = lerp.target = BufferWriter().variantLong(0).data();
    writeLerpEntry(out, lerp);
    return out.data();
}

void writeMapSeeds(const SeedFolder& maps, const SeedFolder& sections) {
    for (const std::int32_t version : {100300, 100352, 100433, 100445}) {
        MapFileSpec plan;
        plan.version = version;
        plan.header.width = 4;
        plan.header.height = 3;
        plan.blockingRects = {{0, 0, 32, 32}};
        plan.lights = {LightSpec{}};
        plan.wallBlocks = {WallBlockSpec{}};
        maps.add("map-" + std::to_string(version), writeMapFile(plan));
    }
    // The section target: the reader's number (0 the header, then the map's lists in their stored order), the
    // version's place in its table (15 is 100445), the entries.
    const MapFormat format;
    const auto section = [&](std::u16string_view list, const std::string& name, auto write) {
        std::uint8_t reader = 0;
        std::uint8_t k = 0;
        forEachMapList([&](const auto& each) {
            ++k;
            if (each.name == list) reader = k;
        });
        BufferWriter out;
        write(out);
        Bytes bytes{reader, 15};
        const Bytes entries = out.data();
        bytes.insert(bytes.end(), entries.begin(), entries.end());
        sections.add(name, bytes);
    };
    section(u"", "header", [&](BufferWriter& out) { writeMapHeader(out, MapHeaderSpec{}, format); });
    section(u"dynamicObjects", "dynamic-object", [&](BufferWriter& out) { writeDynamicObjectEntry(out, {}, format); });
    section(u"doors", "door", [&](BufferWriter& out) { writeDoorEntry(out, {}, format); });
    section(u"zones", "zone", [&](BufferWriter& out) { writeZoneEntry(out, {}, format); });
    section(u"characters", "character", [&](BufferWriter& out) { writeCharacterEntry(out, {}, format); });
    section(u"vehicles", "vehicle", [&](BufferWriter& out) { writeVehicleEntry(out, {}, format); });
    section(u"sceneries", "scenery", [&](BufferWriter& out) { writeSceneryEntry(out, {}, format); });
    section(u"mapItems", "map-item", [&](BufferWriter& out) { writeMapItemEntry(out, {}, format); });
    section(u"lights", "light", [&](BufferWriter& out) { writeLightEntry(out, {}, format); });
    section(u"wallBlocks", "wall-block", [&](BufferWriter& out) { writeWallBlockEntry(out, {}, format); });
    section(u"turrets", "turret", [&](BufferWriter& out) { writeTurretEntry(out, {}, format); });
    section(u"spawns", "spawn", [&](BufferWriter& out) { writeSpawnEntry(out, {}, format); });
    section(u"fields", "field", [&](BufferWriter& out) { writeFieldEntry(out, {}, format); });
    section(u"projectiles", "projectile", [&](BufferWriter& out) { writeProjectileEntry(out, {}, format.version); });
}

void writeSoundSeeds(const SeedFolder& seeds) {
    const std::vector<std::int16_t> tone = sineFrames(22050, 1, 440.0, 0.5, 2205);
    seeds.add("tone.wav", writeWav(22050, 1, 16, tone));
    seeds.add("tone8.wav", writeWav(22050, 1, 8, tone));
    seeds.add("tune.mod", writeMod(8));
    seeds.add("tune.mid", writeMidi(3));
    seeds.add("tone.ogg", encodeOgg(22050, 1, tone));
}

// Settings text: SETTINGS.INI, INPUT.INI and DATA.INI parted by zero bytes; mode 3 also rewrites both files.
void writeSettingsSeeds(const SeedFolder& seeds) {
    const std::string settings =
        "[Render]\r\nAdapter=0\r\nDevice=1\r\nWidth=1024\r\nHeight=768\r\nWindowed=-1\r\n[Sound2]\r\nEnable=-1\r\n"
        "Volume=80\r\n[Voice]\r\nEnable=0\r\nRate=2\r\n[Detail]\r\nShade=0\r\nTextInterval=20\r\n[Save]\r\n"
        "Slot0=Before the gate\r\n";
    const std::string input = "[DIActionMapYeb-09]\r\nKey0=200\r\nControl0=3\r\nKey5=57\r\n";
    const std::string data =
        "[Main Menu]\r\nCaption Title=A Game\r\nVideo Width=640\r\nVideo Height=480\r\n"
        "Fullscreen=0\r\nVoice=1\r\n";
    seeds.add("all", 3, textOf(settings + '\0' + input + '\0' + data));
    seeds.add("read-only", 0, textOf(settings + '\0' + input + '\0' + data));
}

void appendU32(Bytes& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A DDS file of DXT1 blocks: "DDS ", the 124-byte header (height, width, the pixel format's code), the blocks.
Bytes ddsDxt1(std::uint32_t width, std::uint32_t height) {
    Bytes out = {'D', 'D', 'S', ' '};
    appendU32(out, 124);
    appendU32(out, 0x1007);
    appendU32(out, height);
    appendU32(out, width);
    out.resize(76, 0);
    appendU32(out, 32);
    appendU32(out, 0x4);
    appendU32(out, 0x31545844);  // "DXT1"
    out.resize(128, 0);
    for (std::uint32_t block = 0; block < ((width + 3) / 4) * ((height + 3) / 4); ++block) {
        // Both colour orders: four opaque colours, and three with transparent black.
        const bool opaque = block % 2 == 0;
        appendU32(out, opaque ? 0x001FF800u : 0xF800001Fu);
        appendU32(out, 0xE4E4E4E4u + block);
    }
    return out;
}

void collect(void* context, void* data, int size) {
    auto* out = static_cast<Bytes*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// The picture target's eight bytes of settings (colour key, asked width and height), then the file.
Bytes withPictureSettings(std::uint32_t colourKey, std::uint16_t width, std::uint16_t height, const Bytes& file) {
    Bytes out;
    appendU32(out, colourKey);
    out.push_back(static_cast<std::uint8_t>(width));
    out.push_back(static_cast<std::uint8_t>(width >> 8));
    out.push_back(static_cast<std::uint8_t>(height));
    out.push_back(static_cast<std::uint8_t>(height >> 8));
    out.insert(out.end(), file.begin(), file.end());
    return out;
}

void writePictureSeeds(const SeedFolder& seeds) {
    constexpr int Width = 12, Height = 8;
    std::vector<std::uint8_t> rgba(Width * Height * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 255 : i * 37);
    // Magenta texels for the colour key.
    for (int i = 0; i < Width; ++i) {
        rgba[static_cast<std::size_t>(i) * 4] = 255;
        rgba[static_cast<std::size_t>(i) * 4 + 1] = 0;
        rgba[static_cast<std::size_t>(i) * 4 + 2] = 255;
    }
    const std::uint32_t magentaKey = 0xFFFF00FFu;
    Bytes png, bmp, tga, jpg;
    stbi_write_png_to_func(collect, &png, Width, Height, 4, rgba.data(), Width * 4);
    stbi_write_bmp_to_func(collect, &bmp, Width, Height, 3, rgba.data());
    stbi_write_tga_to_func(collect, &tga, Width, Height, 4, rgba.data());
    stbi_write_jpg_to_func(collect, &jpg, Width, Height, 3, rgba.data(), 80);
    seeds.add("keyed.png", withPictureSettings(magentaKey, 0, 0, png));
    seeds.add("resized.bmp", withPictureSettings(magentaKey, 24, 5, bmp));
    seeds.add("plain.tga", withPictureSettings(0, 0, 0, tga));
    seeds.add("photo.jpg", withPictureSettings(0, 6, 0, jpg));
    seeds.add("blocks.dds", withPictureSettings(1, 0, 0, ddsDxt1(10, 6)));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds DIR\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    try {
        addGameEntries(SeedFolder(root, "character_piece_file"), {".yc0", ".yc1", ".yc8"});
        addGameEntries(SeedFolder(root, "dynamic_object_type_file"), {".ydy"});
        addGameEntries(SeedFolder(root, "font_sound_files"), {".yfo", ".yso"});
        addGameEntries(SeedFolder(root, "item_type_file"), {".yit"});
        addGameEntries(SeedFolder(root, "object_type_files"), {".ydo", ".yve", ".yro", ".ytu"});
        addGameEntries(SeedFolder(root, "stats_file"), {".ydt"});
        addGameEntries(SeedFolder(root, "tileset_file"), {".yt0", ".yt1"});

        const SeedFolder containers(root, "container");
        containers.add("game.yrc", writeContainer(minimalGame()));
        ContainerSpec legacy;
        legacy.legacy = true;
        legacy.entries = {{"DATA.INI", textOf("[Main Menu]\r\n")}, {"0.ydo", writeDoorTypeFile({})}};
        containers.add("legacy.yrc", writeContainer(legacy));

        writeGameInformationSeeds(SeedFolder(root, "game_information"));
        writeMapSeeds(SeedFolder(root, "map_file"), SeedFolder(root, "map_sections"));
        writeScripts(SeedFolder(root, "script"));

        // The played steps are made of the bytes, then of a hash of them: any bytes make steps, these some inputs
        // of each length. An input that starts with a quote mark has a step's source as it stands first: play off
        // the main path.
        const SeedFolder frames(root, "frames");
        for (unsigned seed = 1; seed <= 6; ++seed)
            frames.add("steps-" + std::to_string(seed), patternBytes(20 * seed, seed));
        frames.add("loot-loop", textOf("' the elder drops his stones again and again\n"
                                       "Char(\"Elder\").AddItem(\"Stone\", 3)\n:a\nChar(\"Elder\").Kill(0)\n"
                                       "SET Char(\"Elder\").HP = 10\nGOTO a\n"));
        frames.add("cart-to-the-party", textOf("' the party to the woods, the cart to the village, and driven\n"
                                               "Char(\"P0\").Position(\"woods\", 640, 992, 0, \"north\")\n"
                                               "Vehicle(\"Hand cart\").Position(\"village\", 700, 900, 0)\n"
                                               "SET Vehicle(\"Hand cart\").Velocity = 5\n"));
        // Findings, mended: a hidden party member's follow target was lost by a save's load; a wait kept as a
        // value refused every save; a picture reference's empty elements loaded back as zeros; an array of
        // integers a member gives was told as another value once loaded; a word whose direction bits rounded past
        // the last direction faced none, and no save kept the game.
        frames.add("hidden-follower", textOf("' a party member out of the world, saved and loaded\n"
                                             "SET Char(\"P1\").NonExistent = 1\n"));
        frames.add("kept-wait", textOf("' a wait kept in a variable and as an interpolation's start\n"
                                       "STATIC kept\nSET kept = Main.Load\nLERP 1\nSET Main.Save = 1\n"));
        frames.add("kept-picture", textOf("' a picture reference as an interpolation's start and in a variable\n"
                                          "LERP 2\nSET Item(\"Stone\").Graphic = 2\n"
                                          "STATIC picture\nSET picture = Item(\"Stone\").Graphic\n"));
        frames.add("kept-portrait", textOf("' an array of integers a member gives, in a variable\n"
                                           "STATIC portrait\nSET portrait = Char(\"Elder\").Portrait\n"));
        frames.add("top-direction-bits", textOf("' a standing word whose direction bits round past the last direction\n"
                                                "SET Char(\"Elder\").AutoMoveStyle = 770\n"));
        // A finding not yet mended: a message box placed at the edge of what a position may be, with the most rows
        // a count holds, is drawn at a place past 32 bits (undefined behaviour in the window drawing's rounding).
        frames.add(
            "box-rows-past-the-screen",
            textOf("' a message box far below the screen with the most rows a count holds\n"
                   "MsgBox.Show2(\"Geography\", \"\", \"Save\", -536870913, 1073741824, 2, 2147483647, 3, 100, 2, "
                   "\"Direction\", -2147483647)\n"));

        const SeedFolder saves(root, "saved_game");
        saves.add("party-stream", 0, partySlotSave());
        saves.add("party-file", 1, writeSavedGameFile(partySlotSave()));

        const SeedFolder setup(root, "setup_payload");
        setup.add("two-entries", 0,
                  stubFile(patternBytes(300, 1),
                           setupPayload({setupEntry(patternBytes(40, 2)), setupEntry(patternBytes(5000, 3))})));

        writeSoundSeeds(SeedFolder(root, "sound_decode"));
        writeSettingsSeeds(SeedFolder(root, "settings"));
        writePictureSeeds(SeedFolder(root, "picture"));

        const SeedFolder variants(root, "stored_variant");
        variants.add("values", BufferWriter()
                                   .variantLong(7)
                                   .variantDouble(2.5)
                                   .variantString(u"text")
                                   .variantLongArray({1, 2, 3})
                                   .variantStringArray({u"a", u"b"})
                                   .data());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fuzz_seeds: %s\n", e.what());
        return 1;
    }
    return 0;
}
