#pragma once
// The tiny game of the window tests with a script engine over it, so that a test calls the namespaces'
// members as a script line reaches them through the member dispatch.
#include "interface_fixture.h"
#include "members/script_engine.h"
#include "support/map_load_stand_ins.h"
#include "support/recording_script_services.h"
#include "support/stand_in_readers.h"
#include "support/temp_folder.h"

namespace yeb::test {

struct ScriptedInterfaceFixture : InterfaceFixture {
    TempFolder folder;
    ScriptRuntime runtime;
    Resources resources;
    StandInReaders readers = worldReaders();
    StandInMapLoad loads;
    MapLoader loader{resources, world, readers, loads, -1};
    ErrorLog log{folder.path(), [](std::u16string_view) {}};
    RecordingScriptServices services;
    ScriptEngine engine{{data, state, runtime, world, loader, log, services}};

    ScriptValue call(std::u16string_view name, std::vector<Variant> arguments = {}) {
        std::vector<ScriptValue> values;
        for (Variant& a : arguments) values.push_back(ScriptValue::plain(std::move(a)));
        return engine.members().invokeMember(name, ScriptValue{}, std::move(values), false, Variant{});
    }
    Variant get(std::u16string_view name) { return call(name).value; }
    void set(std::u16string_view name, Variant value) {
        engine.members().invokeMember(name, ScriptValue{}, {}, true, value);
    }
};

}  // namespace yeb::test
