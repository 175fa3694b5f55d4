#pragma once
// A game held in memory with the real script engine and member library, for the benchmarks that run whole
// scripts through it.
#include <string>

#include "base/text.h"
#include "bench/quiet_script_services.h"
#include "bench/quiet_world.h"
#include "members/script_engine.h"
#include "script/compiler.h"
#include "support/map_load_stand_ins.h"
#include "support/stand_in_readers.h"
#include "support/temp_folder.h"

namespace yeb {

inline Script compiled(const std::string& source) {
    Script script;
    script.source = fromUtf8(source);
    compileScript(script);
    return script;
}

struct EngineGame : QuietWorldParts {
    test::TempFolder folder;
    Resources resources;
    test::StandInReaders readers = test::worldReaders();
    test::StandInMapLoad loads;
    MapLoader loader{resources, world, readers, loads, -1};
    ErrorLog log{folder.path(), [](std::u16string_view) {}};
    QuietScriptServices services;
    // The runs are kept in the game state, where the program's frame finds the waits.
    ScriptEngine engine{{data, state, state.scripts, world, loader, log, services}};
};

}  // namespace yeb
