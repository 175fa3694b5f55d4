/*
 * Lays out wait records and interpolations field by field through a BufferWriter, and wraps a raw
 * stream in the compressed file frame or takes it out again. The order of the calls is the stored
 * layout, so moving one changes the format. Stored values arrive as finished bytes and are copied
 * through without a check.
 */
#include "support/saved_game_writer.h"

#include <zlib.h>

#include <cstring>
#include <stdexcept>

namespace yeb::test {

namespace {

// The list is preceded by its highest index, not its length: three variables pass 2, an empty list
// passes -1.
void writeVariables(BufferWriter& out, const std::vector<StoredVariableSpec>& variables) {
    out.upperBound(static_cast<std::int32_t>(variables.size()) - 1);
    for (const StoredVariableSpec& variable : variables) {
        out.string(variable.name);
        out.bytes(variable.value);
    }
}

void writeScriptValue(BufferWriter& out, const ScriptValueSpec& value) {
    out.int32(value.kind);
    out.bytes(value.value);
    out.bytes(value.owner);
}

}  // namespace

void writeWaitEntry(BufferWriter& out, const WaitSpec& plan, std::int32_t version) {
    out.int32(plan.ownerKind).int32(plan.ownerIndex).int32(plan.event).int32(plan.resumeLine);
    out.byte(plan.mode);
    out.int32(plan.waitMs).int32(plan.inputBits).int32(plan.waitCharacter).int32(plan.conditionBits);
    out.int32(plan.resumeArgument);
    for (std::int32_t index : plan.frame) out.int32(index);
    // Older versions end after the frame's indices. Versions 100426 to 100445 add the two variable
    // lists but not the character's map.
    if (version < 100426) return;
    writeVariables(out, plan.locals);
    writeVariables(out, plan.statics);
    if (version >= 100446) out.int32(plan.waitCharacterMap);
}

void writeLerpEntry(BufferWriter& out, const LerpSpec& plan) {
    out.string(plan.property);
    writeScriptValue(out, plan.object);
    out.upperBound(static_cast<std::int32_t>(plan.arguments.size()) - 1);
    for (const ScriptValueSpec& argument : plan.arguments) writeScriptValue(out, argument);
    out.int32(plan.isColour);
    out.bytes(plan.start);
    out.bytes(plan.target);
    out.int32(plan.elapsedMs).int32(plan.durationMs);
}

Bytes writeSavedGameFile(const Bytes& raw, int level) {
    // compressBound gives the worst case for the buffer; compress2 then sets size to the length it
    // used, and the buffer is cut to that.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes compressed(size);
    if (compress2(compressed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), level) != Z_OK) {
        throw std::runtime_error("compress2 failed");
    }
    compressed.resize(size);
    BufferWriter out;
    out.int32(static_cast<std::int32_t>(raw.size()));
    out.bytes(compressed);
    return out.data();
}

Bytes inflateSavedGameFile(const Bytes& file) {
    if (file.size() < 4) throw std::runtime_error("no saved-game frame");
    std::int32_t rawSize = 0;
    std::memcpy(&rawSize, file.data(), 4);
    Bytes raw(static_cast<std::size_t>(rawSize));
    uLongf size = static_cast<uLongf>(raw.size());
    // A stored length that is too small makes uncompress fail, and one that is too large leaves
    // size short of it, so either mismatch throws.
    if (uncompress(raw.data(), &size, file.data() + 4, static_cast<uLong>(file.size() - 4)) != Z_OK ||
        size != raw.size()) {
        throw std::runtime_error("uncompress failed");
    }
    return raw;
}

}  // namespace yeb::test
