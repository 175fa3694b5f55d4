#pragma once
// Shared by the member tests: a small in-memory game with the real engine, its error log in a temporary
// folder, recorded shell services and a scripted random sequence.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "members/script_engine.h"
#include "support/map_load_stand_ins.h"
#include "support/recording_script_services.h"
#include "support/recording_world.h"
#include "support/stand_in_readers.h"
#include "support/temp_folder.h"

namespace yeb::test {

struct ScriptFixture : ::testing::Test {
    TempFolder folder;
    GameData data;
    GameState state;
    ScriptRuntime runtime;
    MathLibrary math{MathLibrary::besideProgram()};
    RecordingWorld worldServices;
    View view;
    InterfaceWindows windows;
    WorldContext world{data, state, math, worldServices, view, windows};
    Resources resources;
    StandInReaders readers = worldReaders();
    StandInMapLoad loads;
    MapLoader loader{resources, world, readers, loads, -1};
    std::vector<std::u16string> screen;  // what reached the on-screen message log
    ErrorLog log{folder.path(), [this](std::u16string_view text) { screen.emplace_back(text); }};
    RecordingScriptServices services;
    std::deque<float>& draws = services.draws;         // the random sequence; 0.5 once it runs out
    std::vector<std::string>& calls = services.calls;  // shell services called
    bool& soundOn = services.soundOn;
    ScriptEngine engine{{data, state, runtime, world, loader, log, services}};

    ScriptFixture();

    // The script compiled from source (lines joined by CR LF).
    static Script compiled(std::string_view source);
    // Adds a map with the name; its index.
    std::int32_t addMap(std::u16string name);
    // Stores a map file (or interface file) in the container under name.
    void storeMap(const std::u16string& name, bool isInterface = false, std::int32_t version = 100445);
    // System script 1 made of the source, run; its result.
    Variant runSystem(std::string_view source);
    // The value of one expression: "Long 5", "String abc", or "fault <n>: <description>".
    std::string value(std::string_view expression);
    // The last report's error line, "" when none was written.
    std::string lastError() const;
    std::string errorLog() const;
};

// "Long 5", "Double 2.5", "String ab", "Empty", "Error 9" ...
std::string describe(const Variant& value);

}  // namespace yeb::test
