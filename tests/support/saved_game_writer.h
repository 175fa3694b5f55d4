#pragma once
// Writes the parts of a saved game that only saves hold, straight from their layouts: waiting scripts,
// interpolations with their script values, and the file frame around a raw stream. Stored values are given
// as the bytes of a tagged stored value (BufferWriter's variant writers).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "support/buffer_writer.h"
#include "support/container_writer.h"

namespace yeb::test {

struct StoredVariableSpec {
    std::u16string name;
    Bytes value;
};

struct WaitSpec {
    std::int32_t ownerKind = 0;
    std::int32_t ownerIndex = 0;
    std::int32_t event = 0;
    std::int32_t resumeLine = 0;
    std::uint8_t mode = 0;
    std::int32_t waitMs = 0;
    std::int32_t inputBits = 0;
    std::int32_t waitCharacter = -1;
    std::int32_t conditionBits = 0;
    std::int32_t resumeArgument = 0;
    std::array<std::int32_t, 5> frame{-1, -1, -1, -1, -1};  // map, relate character, vehicle, turret, item
    std::vector<StoredVariableSpec> locals;                 // from 100426
    std::vector<StoredVariableSpec> statics;
    std::int32_t waitCharacterMap = -2;  // from 100446; -2 the frame's map
};
void writeWaitEntry(BufferWriter& out, const WaitSpec& plan, std::int32_t version);

struct ScriptValueSpec {
    std::int32_t kind = 0;
    Bytes value;
    Bytes owner;
};

struct LerpSpec {
    std::u16string property;
    ScriptValueSpec object;
    std::vector<ScriptValueSpec> arguments;
    std::int32_t isColour = 0;
    Bytes start;
    Bytes target;
    std::int32_t elapsedMs = 0;
    std::int32_t durationMs = 0;
};
void writeLerpEntry(BufferWriter& out, const LerpSpec& plan);

// The int32 length of raw, then raw compressed by zlib at level 9, as the runtime writes it, or at the level
// given (a test that frames thousands of streams).
Bytes writeSavedGameFile(const Bytes& raw, int level = 9);
// The raw stream of a saved-game file (the inverse, for tests that compare streams).
Bytes inflateSavedGameFile(const Bytes& file);

}  // namespace yeb::test
