// Hostile scripts: stored records in every version and free source text must load or fail cleanly, never crash
// or hang; a record that loads writes out and reads back again, and then runs, a bounded number of lines,
// against a small world of two loaded maps with one object of each kind a script names, so that a fault in
// running what was read is found, not only one in reading it.
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/error.h"
#include "members/script_engine.h"
#include "script/compiler.h"
#include "script/script_storage.h"
#include "support/map_file_writer.h"
#include "support/map_load_stand_ins.h"
#include "support/recording_script_services.h"
#include "support/recording_world.h"
#include "support/stand_in_readers.h"

namespace {

using namespace yeb;

// A stored script may loop for ever; this much work ends a run with the budget's fault, keeping runs short.
constexpr std::int64_t RunLines = 4000;

struct World {
    GameData data;
    GameState state;
    GameState startState;
    ScriptRuntime runtime;
    MathLibrary math{MathLibrary::besideProgram()};
    test::RecordingWorld worldServices;
    const View view;
    InterfaceWindows windows;
    WorldContext world{data, state, math, worldServices, view, windows};
    Resources resources;
    test::StandInReaders readers = test::worldReaders();
    test::StandInMapLoad loads;
    MapLoader loader{resources, world, readers, loads, -1};
    // No folder: a report reaches only the (dropped) message log, never the disk.
    ErrorLog log{"/nonexistent/fuzz_script", [](std::u16string_view) {}};
    test::RecordingScriptServices services;
    ScriptEngine engine{{data, state, runtime, world, loader, log, services}};

    World() {
        services.afterDraws = 0.25f;
        services.soundOn = false;
        data.dynamicObjectTypes.resize(1);
        data.dynamicObjectTypes[0].frames.resize(1);
        data.doorTypes.resize(1);
        data.vehicleTypes.resize(1);
        data.vehicleTypes[0].width = 32;
        data.vehicleTypes[0].height = 32;
        data.itemTypes.resize(1);
        data.statDefinitions.resize(2);
        data.fonts.resize(1);
        data.glyphTables.resize(1);
        for (auto& kind : data.tilesets) kind.resize(1);
        for (auto& kind : data.characterPieces) kind.resize(1);
        test::MapFileSpec map;
        map.header.width = 4;
        map.header.height = 4;
        resources.assign(
            {ResourceEntry{u"town.ymp", test::writeMapFile(map)}, ResourceEntry{u"cave.ymp", test::writeMapFile(map)}});
        state.players.emplace_back().mapIndex = 0;
        state.teams = {{u"Red", {}}};
        loadMapByName(loader, u"town", false);
        loadMapByName(loader, u"cave", false);
        // One object of each kind a script names, placed as the member tests place them.
        Map& town = state.maps[0];
        Character& hero = town.characters.emplace_back();
        hero.name = u"Hero";
        hero.x = 20;
        hero.y = 20;
        hero.canMove = 1;
        town.vehicles.emplace_back().name = u"Cart";
        town.turrets.emplace_back().name = u"Gun";
        town.doors.emplace_back().name = u"Gate";
        town.dynamicObjects.emplace_back().name = u"Flag";
        town.spawns.emplace_back().name = u"Nest";
        town.fields.emplace_back().name = u"Score";
        startState = state;
        engine.setRunBudget(RunLines);
    }

    // The script as system script 1, run once in the world as it was after the maps were loaded.
    void run(Script script) {
        state = startState;
        runtime.reset();
        services.calls.clear();
        data.globalScripts[1] = std::move(script);
        engine.runScript({.ownerKind = ScriptOwnerKind::system, .ownerIndex = 1});
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static World world;
    const std::uint8_t mode = data[0];
    std::vector<std::uint8_t> bytes(data + 1, data + size);
    if (mode & 0x80) {
        // Free source text: the compiler never raises anything but its own errors.
        Script script;
        script.source.resize(bytes.size() / 2);
        if (!script.source.empty()) std::memcpy(script.source.data(), bytes.data(), script.source.size() * 2);
        try {
            compileScript(script);
        } catch (const Error&) {
            return 0;
        }
        if (mode & 0x40) world.run(std::move(script));
        return 0;
    }
    const bool fromSave = mode & 1;
    const bool noSource = mode & 2;
    ByteBuffer in(std::move(bytes), u"fuzz");
    Script reread;
    try {
        Script script;
        readScript(in, script, fromSave, noSource);
        ByteBuffer out;
        writeScript(out, script, fromSave);
        ByteBuffer again(out.takeBytes());
        readScript(again, reread, fromSave, false);
    } catch (const Error&) {
        return 0;
    }
    if (mode & 4) world.run(std::move(reread));
    return 0;
}
