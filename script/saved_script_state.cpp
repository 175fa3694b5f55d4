#include "script/saved_script_state.h"

#include <span>

#include "data/byte_buffer_sync.h"
#include "data/stored_variant.h"
#include "script/script_storage.h"

namespace yeb {

namespace {

// The least bytes a stored entry can take, to weigh a stored count against what is left.
constexpr std::size_t VariableMinimumBytes = 9;             // an empty name, then an empty stored string
constexpr std::size_t ScriptValueMinimumBytes = 4 + 2 * 5;  // the kind, two empty stored strings

std::vector<ScriptVariable> readVariables(ByteBuffer& buffer) {
    return buffer.readArray<ScriptVariable>(VariableMinimumBytes, [](ByteBuffer& b) {
        ScriptVariable variable;
        variable.name = b.readString();
        variable.value = readVariant(b);
        return variable;
    });
}

}  // namespace

void writeScriptValue(ByteBuffer& buffer, const ScriptValue& value) {
    buffer.appendInt32(static_cast<std::int32_t>(value.kind));
    writeVariant(buffer, value.value);
    writeVariant(buffer, value.owner);
}

ScriptValue readScriptValue(ByteBuffer& buffer) {
    ScriptValue value;
    value.kind = static_cast<ScriptValueKind>(buffer.readInt32());
    value.value = readVariant(buffer);
    value.owner = readVariant(buffer);
    return value;
}

void writeWaitRecord(ByteBuffer& buffer, const WaitRecord& wait) {
    buffer.appendInt32(static_cast<std::int32_t>(wait.ownerKind));
    buffer.appendInt32(wait.ownerIndex);
    buffer.appendInt32(wait.event);
    buffer.appendInt32(wait.resumeLine);
    buffer.appendByte(static_cast<std::uint8_t>(wait.mode));
    buffer.appendInt32(wait.waitMs);
    buffer.appendInt32(wait.inputBits);
    buffer.appendInt32(wait.waitCharacter);
    buffer.appendInt32(wait.conditionBits);
    buffer.appendInt32(wait.resumeArgument);
    for (std::int32_t index : {wait.frame.map, wait.frame.relateCharacter, wait.frame.relateVehicle,
                               wait.frame.relateTurret, wait.frame.relateItem}) {
        buffer.appendInt32(index);
    }
    writeScriptVariables(buffer, wait.frame.localVariables);
    writeScriptVariables(buffer, wait.frame.staticVariables);
    buffer.appendInt32(wait.waitCharacterMap);
}

// Each number is read as what it is (data/quantities.h): the times as times, which are held where they are
// used; the owner, the event, the lines, the indices and the bits as numbers of any value, which the loaded
// game's checks and their users keep in range.
WaitRecord readWaitRecord(ByteBuffer& buffer, std::int32_t version) {
    FieldReader sync(buffer, StoredForm{version, true});
    WaitRecord wait;
    wait.ownerKind = static_cast<ScriptOwnerKind>(buffer.readInt32());
    sync.field("ownerIndex", wait.ownerIndex, AnyValue);
    sync.field("event", wait.event, AnyValue);
    sync.field("resumeLine", wait.resumeLine, AnyValue);
    wait.mode = static_cast<WaitMode>(buffer.readByte());
    sync.field("waitMs", wait.waitMs, Quantity::Time);
    sync.field("inputBits", wait.inputBits, AnyValue);
    sync.field("waitCharacter", wait.waitCharacter, AnyValue);
    sync.field("conditionBits", wait.conditionBits, AnyValue);
    sync.field("resumeArgument", wait.resumeArgument, AnyValue);
    CallFrame& frame = wait.frame;
    sync.field("map", frame.map, AnyValue);
    sync.field("relateCharacter", frame.relateCharacter, AnyValue);
    sync.field("relateVehicle", frame.relateVehicle, AnyValue);
    sync.field("relateTurret", frame.relateTurret, AnyValue);
    sync.field("relateItem", frame.relateItem, AnyValue);
    if (sync.stores(SavedWaitVariablesFrom)) {
        frame.localVariables = readVariables(buffer);
        frame.staticVariables = readVariables(buffer);
    }
    if (sync.stores(SavedWaitCharacterMapFrom)) sync.field("waitCharacterMap", wait.waitCharacterMap, AnyValue);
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

LerpRecord readLerpRecord(ByteBuffer& buffer) {
    FieldReader sync(buffer, StoredForm{.saved = true});
    LerpRecord lerp;
    lerp.property = buffer.readString();
    lerp.object = readScriptValue(buffer);
    lerp.arguments = buffer.readArray<ScriptValue>(ScriptValueMinimumBytes, readScriptValue);
    sync.field("isColour", lerp.isColour, AnyValue);  // compared with 0 alone
    // The values are those a script gave: each step goes through the member's own check, and one that fails
    // ends the interpolation, not the game.
    lerp.startValue = readVariant(buffer);
    lerp.targetValue = readVariant(buffer);
    sync.field("elapsedMs", lerp.elapsedMs, Quantity::Time);
    sync.field("durationMs", lerp.durationMs, Quantity::Time);
    return lerp;
}

}  // namespace yeb
