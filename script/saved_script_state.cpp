#include "script/saved_script_state.h"

#include <span>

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

WaitRecord readWaitRecord(ByteBuffer& buffer, std::int32_t version) {
    WaitRecord wait;
    wait.ownerKind = static_cast<ScriptOwnerKind>(buffer.readInt32());
    wait.ownerIndex = buffer.readInt32();
    wait.event = buffer.readInt32();
    wait.resumeLine = buffer.readInt32();
    wait.mode = static_cast<WaitMode>(buffer.readByte());
    wait.waitMs = buffer.readInt32();
    wait.inputBits = buffer.readInt32();
    wait.waitCharacter = buffer.readInt32();
    wait.conditionBits = buffer.readInt32();
    wait.resumeArgument = buffer.readInt32();
    CallFrame& frame = wait.frame;
    for (std::int32_t* index :
         {&frame.map, &frame.relateCharacter, &frame.relateVehicle, &frame.relateTurret, &frame.relateItem}) {
        *index = buffer.readInt32();
    }
    if (version >= SavedWaitVariablesFrom) {
        frame.localVariables = readVariables(buffer);
        frame.staticVariables = readVariables(buffer);
    }
    if (version >= SavedWaitCharacterMapFrom) wait.waitCharacterMap = buffer.readInt32();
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
    LerpRecord lerp;
    lerp.property = buffer.readString();
    lerp.object = readScriptValue(buffer);
    lerp.arguments = buffer.readArray<ScriptValue>(ScriptValueMinimumBytes, readScriptValue);
    lerp.isColour = buffer.readInt32();
    lerp.startValue = readVariant(buffer);
    lerp.targetValue = readVariant(buffer);
    lerp.elapsedMs = buffer.readInt32();
    lerp.durationMs = buffer.readInt32();
    return lerp;
}

}  // namespace yeb
