/*
 * Turns waiting runs and running interpolations into bytes and back. Nothing in the bytes names a
 * field, so each reader must take the fields in the order and width its writer appended them. Both
 * record kinds share the helpers for variants, and an interpolation's object and arguments go
 * through the script value pair. Only the wait reader is given the save's version: it skips the
 * trailing fields an older save lacks and leaves them at the defaults of WaitRecord.
 */
#include "script/saved_script_state.h"

#include <span>

#include "data/byte_buffer_sync.h"
#include "data/stored_variant.h"
#include "script/script_storage.h"

namespace yeb {

namespace {

// The least bytes a stored entry can take, to weigh a stored count against what is left.
constexpr std::size_t VariableMinimumBytes = 9;             // an empty name, then an empty stored string
// 14 bytes, so a stored count of 100 arguments needs at least 1400 bytes left in the buffer. A
// field added to writeScriptValue raises this figure.
constexpr std::size_t ScriptValueMinimumBytes = 4 + 2 * 5;  // the kind, two empty stored strings

// Counterpart of writeScriptVariables for the two lists of a wait's frame.
std::vector<ScriptVariable> readVariables(ByteBuffer& buffer) {
    return buffer.readArray<ScriptVariable>(VariableMinimumBytes, [](ByteBuffer& b) {
        ScriptVariable variable;
        variable.name = b.readString();
        variable.value = readVariant(b);
        return variable;
    });
}

}  // namespace

// The owner is written even when it is empty, so the reader needs no case for each kind.
void writeScriptValue(ByteBuffer& buffer, const ScriptValue& value) {
    buffer.appendInt32(static_cast<std::int32_t>(value.kind));
    writeVariant(buffer, value.value);
    writeVariant(buffer, value.owner);
}

ScriptValue readScriptValue(ByteBuffer& buffer) {
    ScriptValue value;
    value.kind = static_cast<ScriptValueKind>(FieldReader(buffer, {}).number<std::int32_t>("kind", AnyValue));
    value.value = readVariant(buffer);
    value.owner = readVariant(buffer);
    return value;
}

// A new field belongs at the end, behind a version test in readWaitRecord, as waitCharacterMap is;
// put anywhere else, it would shift every later field of the saves already written.
void writeWaitRecord(ByteBuffer& buffer, const WaitRecord& wait) {
    buffer.appendInt32(static_cast<std::int32_t>(wait.ownerKind));
    buffer.appendInt32(wait.ownerIndex);
    buffer.appendInt32(wait.event);
    buffer.appendInt32(wait.resumeLine);
    // One byte, where the other numbers take four; the reader matches it with readByte.
    buffer.appendByte(static_cast<std::uint8_t>(wait.mode));
    buffer.appendInt32(wait.waitMs);
    buffer.appendInt32(wait.inputBits);
    buffer.appendInt32(wait.waitCharacter);
    buffer.appendInt32(wait.conditionBits);
    buffer.appendInt32(wait.resumeArgument);
    // The reader's list of pointers repeats this order. All five are plain 32-bit indices, so a
    // swap on one side would load without a fault and relate the run to the wrong object.
    for (std::int32_t index : {wait.frame.map, wait.frame.relateCharacter, wait.frame.relateVehicle,
                               wait.frame.relateTurret, wait.frame.relateItem}) {
        buffer.appendInt32(index);
    }
    // Locals come first, although CallFrame declares the statics first. Both lists have the same
    // form, so only the order tells them apart.
    writeScriptVariables(buffer, wait.frame.localVariables);
    writeScriptVariables(buffer, wait.frame.staticVariables);
    buffer.appendInt32(wait.waitCharacterMap);
}

// The owner, the event, the line and the character are indices and codes, and the input and condition sets of
// bits: each is checked where the wait is resumed.
WaitRecord readWaitRecord(ByteBuffer& buffer, std::int32_t version) {
    // Reads through this reader and straight from the buffer alternate below, so the order of the
    // statements is the stored order.
    FieldReader in(buffer, StoredForm{.version = version, .saved = true});
    WaitRecord wait;
    wait.ownerKind = static_cast<ScriptOwnerKind>(in.number<std::int32_t>("ownerKind", AnyValue));
    in.field("ownerIndex", wait.ownerIndex, AnyValue);
    in.field("event", wait.event, AnyValue);
    in.field("resumeLine", wait.resumeLine, AnyValue);
    wait.mode = static_cast<WaitMode>(buffer.readByte());
    in.field("waitMs", wait.waitMs, Quantity::Time);
    in.field("inputBits", wait.inputBits, AnyValue);
    in.field("waitCharacter", wait.waitCharacter, AnyValue);
    in.field("conditionBits", wait.conditionBits, AnyValue);
    in.field("resumeArgument", wait.resumeArgument, AnyValue);
    CallFrame& frame = wait.frame;
    for (std::int32_t* index :
         {&frame.map, &frame.relateCharacter, &frame.relateVehicle, &frame.relateTurret, &frame.relateItem}) {
        in.field("frame", *index, AnyValue);
    }
    if (version >= SavedWaitVariablesFrom) {
        frame.localVariables = readVariables(buffer);
        frame.staticVariables = readVariables(buffer);
    }
    // A save of version 100430 has the variables but not this field: waitCharacterMap stays
    // WaitOnFrameMap, and waitedCharacterMap then answers with frame.map.
    if (version >= SavedWaitCharacterMapFrom) in.field("waitCharacterMap", wait.waitCharacterMap, AnyValue);
    return wait;
}

void writeLerpRecord(ByteBuffer& buffer, const LerpRecord& lerp) {
    buffer.appendString(lerp.property);
    writeScriptValue(buffer, lerp.object);
    buffer.appendArray(std::span<const ScriptValue>(lerp.arguments), writeScriptValue);
    buffer.appendInt32(lerp.isColour);
    writeVariant(buffer, lerp.startValue);
    writeVariant(buffer, lerp.targetValue);
    buffer.appendInt32(lerp.elapsedMs);
    buffer.appendInt32(lerp.durationMs);
}

// Takes no version, so the layout is the same for every save; a field added to the record would
// need the version passed in, as readWaitRecord has it.
LerpRecord readLerpRecord(ByteBuffer& buffer) {
    LerpRecord lerp;
    lerp.property = buffer.readString();
    lerp.object = readScriptValue(buffer);
    lerp.arguments = buffer.readArray<ScriptValue>(ScriptValueMinimumBytes, readScriptValue);
    FieldReader in(buffer, StoredForm{.saved = true});
    in.field("isColour", lerp.isColour, AnyValue);
    lerp.startValue = readVariant(buffer);
    lerp.targetValue = readVariant(buffer);
    in.field("elapsedMs", lerp.elapsedMs, Quantity::Time);
    in.field("durationMs", lerp.durationMs, Quantity::Time);
    return lerp;
}

}  // namespace yeb
