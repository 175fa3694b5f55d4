/*
 * Reads the statistic definitions and then two system scripts from one file, in that order.
 * Everything is gathered in local objects and handed to the caller's tables at the very end, so an
 * error on the way leaves those tables as they were.
 */
#include "game/stats_file.h"

#include "base/error.h"
#include "base/text.h"
#include "data/byte_buffer.h"
#include "data/byte_buffer_sync.h"
#include "game/data_file.h"
#include "script/script_storage.h"

namespace yeb {

namespace {

// Up to this version the editor stored system script 2 without using it.
constexpr std::int32_t LastUnusedStatChangeScript = 100387;

// One term for each read below: the identifier, the icon, the name and the second text, 28 in all.
constexpr std::size_t StatDefinitionBytes = 16 + 4 + 4 + 4;

StatDefinition readStatDefinition(ByteBuffer& buffer) {
    StatDefinition definition;
    definition.id = buffer.readIdentifier();
    definition.icon = buffer.readBlob();
    buffer.readString(definition.name);
    buffer.readString(definition.secondText);
    return definition;
}

}  // namespace

void loadStatsFile(std::vector<std::uint8_t> file, std::vector<StatDefinition>& statDefinitions,
                   std::array<Script, GlobalScriptCount>& globalScripts) {
    ByteBuffer buffer(std::move(file), u"STATS.ydt");
    const auto version = FieldReader(buffer, {}).number<std::int32_t>("version", AnyValue);
    if (version > CurrentFileVersion) {
        raise(err::Custom, u"Data file is too new for this version of MapYeb.\r\nVersion Expected: " +
                               toText(CurrentFileVersion) + u"\r\nVersion Required: " + toText(version));
    }
    std::vector<StatDefinition> definitions = buffer.readArray<StatDefinition>(StatDefinitionBytes, readStatDefinition);
    Script statChange;
    Script damage;
    // Read even for versions that do not use it, since the damage script starts where this one
    // ends.
    readScript(buffer, statChange, false, false);
    readScript(buffer, damage, false, false);
    // The limit itself counts as unused: version 100387 empties the script, 100388 keeps it.
    if (version <= LastUnusedStatChangeScript) {
        statChange.source.clear();
        statChange.lines.clear();
        statChange.blocks.clear();
    }
    // No read may be placed after this point, or a failing file could leave the tables half
    // replaced.
    statDefinitions = std::move(definitions);
    globalScripts[2] = std::move(statChange);
    globalScripts[3] = std::move(damage);
}

}  // namespace yeb
