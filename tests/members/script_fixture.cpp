/*
 * Compiles script text, installs it as system script 1 and runs it through the engine, then turns
 * the result or the reported fault into text a test can compare. An expression goes from value
 * through runSystem and compiled to describe; when it ends in an error, the text comes from the
 * report that the run added to screen. Each run overwrites the same script slot, so the previous
 * source is gone at the next one.
 */
#include "script_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/text.h"
#include "script/compiler.h"
#include "support/map_file_writer.h"

namespace yeb::test {

ScriptFixture::ScriptFixture() {
    loads.onDraw = [this] { return services.randomDraw(); };  // one sequence for both
    state.players.emplace_back();
}

Script ScriptFixture::compiled(std::string_view source) {
    Script script;
    script.source = fromUtf8(source);
    compileScript(script);
    return script;
}

std::int32_t ScriptFixture::addMap(std::u16string name) {
    Map& map = state.maps.append();
    map.name = std::move(name);
    return state.maps.upper();
}

void ScriptFixture::storeMap(const std::u16string& name, bool isInterface, std::int32_t version) {
    MapFileSpec plan;
    plan.version = version;
    plan.header.width = isInterface ? -1 : 3;
    plan.header.height = 3;
    // The list is copied, extended and handed back whole, so files stored earlier stay in the
    // container.
    std::vector<ResourceEntry> entries = resources.entries();
    entries.push_back(ResourceEntry{name + (isInterface ? u".yui" : u".ymp"), writeMapFile(plan)});
    resources.assign(std::move(entries));
}

Variant ScriptFixture::runSystem(std::string_view source) {
    data.globalScripts[1] = compiled(source);
    return engine.runScript({.ownerKind = ScriptOwnerKind::system, .ownerIndex = 1});
}

std::string ScriptFixture::value(std::string_view expression) {
    // Counted before the run: an error that reported nothing must not be given the text of an
    // older report.
    const std::size_t reports = screen.size();
    const Variant result = runSystem("Return(" + std::string(expression) + ")");
    if (result.type() == VarType::Error) {
        return "fault " + std::to_string(static_cast<std::int32_t>(result.scalarBits())) + ": " +
               (screen.size() > reports ? lastError() : "");
    }
    return describe(result);
}

std::string ScriptFixture::lastError() const {
    if (screen.empty()) return "";
    const std::string text = toUtf8(screen.back());
    // The last "Error: " counts, and 7 is its length: a report ending in "Error: Overflow" gives
    // "Overflow". A report without the marker is returned whole.
    const std::size_t at = text.rfind("Error: ");
    return at == std::string::npos ? text : text.substr(at + 7);
}

std::string ScriptFixture::errorLog() const {
    // Binary mode keeps the line ends as they were written. If the file cannot be opened, the
    // result is an empty string.
    std::ifstream in(folder.path() / ErrorLogName, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string describe(const Variant& value) {
    switch (value.type()) {
        case VarType::Empty:
            return "Empty";
        case VarType::Integer:
            return "Integer " + toUtf8(value.toText());
        case VarType::Long:
            return "Long " + toUtf8(value.toText());
        case VarType::Single:
            return "Single " + toUtf8(value.toText());
        case VarType::Double:
            return "Double " + toUtf8(value.toText());
        case VarType::Currency:
            return "Currency " + toUtf8(value.toText());
        case VarType::String:
            return "String " + toUtf8(value.stringValue());
        case VarType::Boolean:
            return "Boolean " + toUtf8(value.toText());
        case VarType::Byte:
            return "Byte " + toUtf8(value.toText());
        case VarType::Error:
            return "Error " + std::to_string(static_cast<std::int32_t>(value.scalarBits()));
        default:
            return value.isArray() ? "Array" : "Type " + std::to_string(static_cast<int>(value.type()));
    }
}

}  // namespace yeb::test
