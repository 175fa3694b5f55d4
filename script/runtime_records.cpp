#include "script/runtime_records.h"

#include <cstddef>
#include <span>

#include "base/error.h"
#include "script/value_words.h"

namespace yeb {
namespace {

// Where WAIT's keyword array holds the word and each field of the request.
enum WaitElement : std::size_t {
    WordAt,
    ModeAt,
    WaitMsAt,
    InputBitsAt,
    WaitCharacterAt,
    ConditionBitsAt,
    WaitCharacterMapAt,  // a character's wait, or one that runs its line again
    LineAgainAt,         // a wait that runs its line again only
};

// Every resumed wait reads its request: the flow words make its mode a whole number, read here in place; the
// rest, and a number out of a byte's range, take the conversion with its fault.
std::uint8_t byteOf(const Variant& value) {
    if (value.type() == VarType::Long) {
        const std::int32_t whole = value.toLong();
        if (whole >= 0 && whole <= 255) return static_cast<std::uint8_t>(whole);
    }
    return value.toByte();
}

}  // namespace

ScriptValue keywordResult(std::vector<Variant> elements) {
    // The elements are the script's own arguments, arrays among them (a RETURN of a RETURN): a loop wrapping a
    // value on every pass meets this fault before it makes a value no save can keep or no copy can recurse into.
    for (const Variant& element : elements) {
        if (arrayDepth(element) >= MaxArrayDepth) raise(err::OutOfStackSpace);
    }
    return {ScriptValueKind::keywordResult, Variant::fromArray(VarType::Variant, std::move(elements)), Variant()};
}

std::int32_t eventSlotCount(ScriptOwnerKind kind) {
    switch (kind) {
        case ScriptOwnerKind::system:
            return 11;
        case ScriptOwnerKind::map:
            return 1;
        case ScriptOwnerKind::zone:
            return 12;
        case ScriptOwnerKind::character:
            return 11;
        case ScriptOwnerKind::vehicle:
            return 9;
        case ScriptOwnerKind::door:
            return 10;
        case ScriptOwnerKind::item:
            return 3;
        case ScriptOwnerKind::turret:
            return 10;
        case ScriptOwnerKind::spawn:
            return 4;
        case ScriptOwnerKind::field:
            return 2;
    }
    return 0;
}

void bindOwner(CallFrame& frame, ScriptOwnerKind kind, std::int32_t ownerIndex, std::int32_t event) {
    switch (kind) {
        case ScriptOwnerKind::system:
            switch (ownerIndex) {
                case 2:
                case 3:
                case 5:
                case 8:
                    frame.thisCharacter = event;
                    break;
                case 6:
                case 9:
                    frame.thisVehicle = event;
                    break;
                default:
                    break;
            }
            break;
        case ScriptOwnerKind::zone:
            frame.thisZone = ownerIndex;
            break;
        case ScriptOwnerKind::character:
            frame.thisCharacter = ownerIndex;
            break;
        case ScriptOwnerKind::vehicle:
            frame.thisVehicle = ownerIndex;
            break;
        case ScriptOwnerKind::door:
            frame.thisDoor = ownerIndex;
            break;
        case ScriptOwnerKind::item:
            frame.thisItem = ownerIndex;
            break;
        case ScriptOwnerKind::turret:
            frame.thisTurret = ownerIndex;
            break;
        case ScriptOwnerKind::spawn:
            frame.thisSpawn = ownerIndex;
            break;
        case ScriptOwnerKind::map:
        case ScriptOwnerKind::field:
            break;
    }
}

ScriptValue waitResult(WaitRequest request) {
    // Made once: every wait names it, and its copies share its characters.
    static const Variant word = Variant::fromString(std::u16string(WaitWord));
    std::size_t count = WaitCharacterMapAt;
    if (request.waitCharacterMap) count = WaitCharacterMapAt + 1;
    if (request.lineAgain) count = LineAgainAt + 1;
    std::vector<Variant> elements(count);
    elements[WordAt] = word;
    elements[ModeAt] = std::move(request.mode);
    elements[WaitMsAt] = std::move(request.waitMs);
    elements[InputBitsAt] = std::move(request.inputBits);
    elements[WaitCharacterAt] = std::move(request.waitCharacter);
    elements[ConditionBitsAt] = std::move(request.conditionBits);
    if (count > WaitCharacterMapAt) {
        elements[WaitCharacterMapAt] =
            request.waitCharacterMap ? std::move(*request.waitCharacterMap) : Variant::fromLong(WaitOnFrameMap);
    }
    if (request.lineAgain) elements[LineAgainAt] = Variant::fromBoolean(true);
    return keywordResult(std::move(elements));
}

bool runsLineAgain(const Variant& request) {
    const std::span<const Variant> elements = request.elements();
    return elements.size() > LineAgainAt && elements[LineAgainAt].toBoolean();
}

WaitRecord waitRecordOf(const Variant& request) {
    WaitRecord record;
    readWaitRequest(request, record);
    return record;
}

void readWaitRequest(const Variant& request, WaitRecord& record) {
    // The elements are read in the order and with the faults of reading them one at a time.
    const std::span<const Variant> elements = request.elements();
    auto at = [&elements](std::size_t index) -> const Variant& {
        if (index >= elements.size()) raise(err::Subscript);
        return elements[index];
    };
    record.mode = static_cast<WaitMode>(byteOf(at(ModeAt)));
    record.inputBits = at(InputBitsAt).toLong();
    const Variant& time = at(WaitMsAt);
    // A whole number is its own time, 0 included; a fraction is tested for being 0 first, and any other value
    // for being false. A time beyond the 32-bit range is held at its end.
    switch (time.type()) {
        case VarType::Long:
        case VarType::Integer:
        case VarType::Boolean:
            record.waitMs = time.toLong();
            break;
        case VarType::Double:
            record.waitMs = time.toDouble() != 0 ? heldMilliseconds(time) : 0;
            break;
        default:
            record.waitMs = time.toBoolean() ? heldMilliseconds(time) : 0;
            break;
    }
    record.waitCharacter = at(WaitCharacterAt).toLong();
    record.conditionBits = at(ConditionBitsAt).toLong();
    // A character's wait names the character's map as well.
    if (elements.size() > WaitCharacterMapAt) record.waitCharacterMap = elements[WaitCharacterMapAt].toLong();
}

void ScriptRuntime::reset() {
    callFrames.clear();
    waitRecords.clear();
    lerpRecords.clear();
    resumeFrame = CallFrame();
    resumingFromWait = false;
    lerpDuration = 0;
    applyingLerp = false;
}

}  // namespace yeb
