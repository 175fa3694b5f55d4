#pragma once
// The records that exist only while scripts run, wait or interpolate: the values the evaluator stacks and the
// member library takes and returns, the frames of nested runs, suspended runs and running interpolations.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/variant.h"
#include "script/script_records.h"

namespace yeb {

enum class ScriptValueKind : std::int32_t {
    value = 0,
    callMarker = 2,         // evaluator stack only: where a call's arguments begin
    argumentSeparator = 3,  // evaluator stack only: between two arguments
    keywordResult = 4,      // an array whose element 0 is "EXIT", "WAIT" or "RETURN"
    map = 5,
    character = 6,
    characterList = 7,
    partyMember = 8,
    vehicle = 9,
    door = 10,
    turret = 11,
    dynamicObject = 12,
    light = 14,
    zone = 17,
    spawn = 19,
    item = 20,
    effect = 21,
    field = 24,
};

struct ScriptValue {
    ScriptValueKind kind = ScriptValueKind::value;
    Variant value;  // the plain value, an object's index, a character list's index array, a keyword array
    Variant owner;  // the map of an object that lives on a map; the player of a party member

    // Constructors rather than braced aggregate initialisation: GCC clears a braced ScriptValue as a whole
    // before it sets the fields, which costs more than an evaluation step.
    ScriptValue() noexcept {}
    // By reference, each side copied or moved once straight into its field: a Variant taken by value would be
    // moved again and destroyed, on every member a script reads.
    ScriptValue(ScriptValueKind madeKind, Variant&& madeValue, Variant&& madeOwner) noexcept
        : kind(madeKind), value(std::move(madeValue)), owner(std::move(madeOwner)) {}
    ScriptValue(ScriptValueKind madeKind, const Variant& madeValue, Variant&& madeOwner)
        : kind(madeKind), value(madeValue), owner(std::move(madeOwner)) {}
    ScriptValue(ScriptValueKind madeKind, Variant&& madeValue, const Variant& madeOwner)
        : kind(madeKind), value(std::move(madeValue)), owner(madeOwner) {}
    ScriptValue(ScriptValueKind madeKind, const Variant& madeValue, const Variant& madeOwner)
        : kind(madeKind), value(madeValue), owner(madeOwner) {}

    // A name that follows an object is one of its members.
    bool isObject() const { return kind >= ScriptValueKind::map; }

    static ScriptValue plain(Variant&& value) { return {ScriptValueKind::value, std::move(value), Variant()}; }
    static ScriptValue plain(const Variant& value) { return {ScriptValueKind::value, value, Variant()}; }
};

// A keyword result (EXIT, RETURN, WAIT) with its elements, the word first.
ScriptValue keywordResult(std::vector<Variant> elements);

inline constexpr std::int32_t NoObject = -1;

struct CallFrame {
    std::vector<ScriptVariable> staticVariables;  // working copies, written back at the end of the run
    std::vector<ScriptVariable> localVariables;
    std::int32_t map = NoObject;
    // -3: what is related is the item in relateItem (an item's attack).
    std::int32_t relateCharacter = NoObject;
    std::int32_t relateVehicle = NoObject;
    std::int32_t relateTurret = NoObject;
    std::int32_t relateItem = NoObject;  // ItemTypes
    std::int32_t thisZone = NoObject;
    // -2: a character whose every member reads 0 (a damage query without a target).
    std::int32_t thisCharacter = NoObject;
    std::int32_t thisVehicle = NoObject;
    std::int32_t thisDoor = NoObject;
    std::int32_t thisTurret = NoObject;
    std::int32_t thisSpawn = NoObject;
    std::int32_t thisItem = NoObject;  // ItemTypes
};

inline constexpr std::int32_t RelatedIsItem = -3;
inline constexpr std::int32_t CharacterReadingZero = -2;

enum class ScriptOwnerKind : std::int32_t {
    system = 0,
    map = 1,
    zone = 2,
    character = 3,
    vehicle = 4,
    door = 5,
    item = 6,
    turret = 7,
    spawn = 8,
    field = 9,
};

// The number of event scripts an owner of the kind carries (the system scripts: the number of them).
std::int32_t eventSlotCount(ScriptOwnerKind kind);
// Owners whose script may not start again while it runs or waits. Inline: asked several times in every run.
inline bool hasRunningFlag(ScriptOwnerKind kind) {
    switch (kind) {
        case ScriptOwnerKind::zone:
        case ScriptOwnerKind::character:
        case ScriptOwnerKind::vehicle:
        case ScriptOwnerKind::door:
        case ScriptOwnerKind::turret:
        case ScriptOwnerKind::spawn:
            return true;
        default:
            return false;
    }
}
// Points the frame's own-object fields at the owner: the owner's own field for object owners, the event
// argument for the system scripts that are about a character (2, 3, 5, 8) or a vehicle (6, 9).
void bindOwner(CallFrame& frame, ScriptOwnerKind kind, std::int32_t ownerIndex, std::int32_t event);

// The first member of a Record built only by naming its fields. Its one constructor is explicit and Record's
// alone, so no list of values in field order compiles (neither one that starts with {} for this member nor one
// that names the type), and a field moved in the record cannot silently change what a value means; naming the
// fields leaves it to its own initialiser, which Record may call.
template <class Record>
class NamedFieldsOnly {
    friend Record;
    explicit NamedFieldsOnly() = default;

  public:
    friend bool operator==(NamedFieldsOnly, NamedFieldsOnly) = default;
};

// One start or resumption of an owner's event script. The world raises it, the shell starts and resumes it,
// and the script engine runs it: each hands it on as it is. -1 is none for the map and the related objects.
// Built with designated initialisers or field by field.
struct ScriptRun {
    NamedFieldsOnly<ScriptRun> named{};
    ScriptOwnerKind ownerKind = ScriptOwnerKind::system;
    std::int32_t ownerIndex = 0;
    std::int32_t event = 0;
    std::int32_t map = NoObject;
    std::int32_t relateCharacter = NoObject;  // RelatedIsItem: the related object is relateItem
    std::int32_t relateVehicle = NoObject;
    std::int32_t relateTurret = NoObject;
    std::int32_t relateItem = NoObject;  // ItemTypes
    // A new run starts at line 0; a resumption at its wait record's resumeLine, with its resumeArgument.
    std::int32_t startLine = 0;
    std::int32_t resumeArgument = -1;  // kept in the wait record should the run wait
    friend bool operator==(const ScriptRun&, const ScriptRun&) = default;
};

// Who struck a blow, as the hurt, hit and died events tell their scripts: the character, the vehicle and the
// turret it struck from, and the item type of its weapon; NoObject each where there is none.
struct Attacker {
    std::int32_t character = NoObject;
    std::int32_t vehicle = NoObject;
    std::int32_t turret = NoObject;
    std::int32_t weapon = NoObject;
    friend bool operator==(const Attacker&, const Attacker&) = default;
};
inline constexpr Attacker NoAttacker{};

// run, about an attack: the attacker's objects become the run's related ones.
inline ScriptRun aboutAttack(ScriptRun run, const Attacker& by) {
    run.relateCharacter = by.character;
    run.relateVehicle = by.vehicle;
    run.relateTurret = by.turret;
    run.relateItem = by.weapon;
    return run;
}

enum class WaitMode : std::uint8_t { any = 0, all = 1 };

// Bits of a wait's inputBits.
inline constexpr std::int32_t WaitInputAction = 1;
inline constexpr std::int32_t WaitInputCancel = 2;
inline constexpr std::int32_t WaitInputDirection = 4;

// Bits of a wait's conditionBits.
inline constexpr std::int32_t WaitNoScreenOpen = 1;
inline constexpr std::int32_t WaitPanFinished = 2;

inline constexpr std::int32_t WaitOnFrameMap = -2;

struct WaitRecord {
    ScriptOwnerKind ownerKind = ScriptOwnerKind::system;
    std::int32_t ownerIndex = 0;
    std::int32_t event = 0;
    std::int32_t resumeLine = 0;  // the line after the one that waited, or that line itself to run it again
    WaitMode mode = WaitMode::any;
    std::int32_t waitMs = 0;  // 0 none; -1 once run out
    std::int32_t inputBits = 0;
    std::int32_t waitCharacter = NoObject;  // its movement must finish
    std::int32_t conditionBits = 0;
    std::int32_t resumeArgument = 0;
    CallFrame frame;  // as it was when the run began to wait

    // The map of waitCharacter, which need not be the waiting script's (the new game's script runs on none).
    // WaitOnFrameMap: the frame's map, as a record read from a save too old to hold the map has it.
    std::int32_t waitCharacterMap = WaitOnFrameMap;
};

inline constexpr std::u16string_view WaitWord = u"WAIT";

// What a member that waits asks for: its run ends at its line and waits on these fields, which its wait record
// keeps. Built with designated initialisers; handed from the member to the engine as WAIT's keyword result
// (waitResult) and read into the wait record when the run waits (readWaitRequest). Each field holds the value
// the member gave until then: Wait takes its fields from the script, and they convert, with the faults of a
// script's values, only when the run waits on them (a SET line may keep the result as a value instead).
struct WaitRequest {
    NamedFieldsOnly<WaitRequest> named{};
    Variant mode = Variant::fromLong(static_cast<std::int32_t>(WaitMode::all));  // a WaitMode
    Variant waitMs = Variant::fromLong(0);
    Variant inputBits = Variant::fromLong(0);
    Variant waitCharacter = Variant::fromLong(NoObject);
    Variant conditionBits = Variant::fromLong(0);
    std::optional<Variant> waitCharacterMap{};  // a character's wait only: the character's map
    // The run resumes at the line that waited, which runs again, instead of the line after it: a member that cannot
    // do its work yet (a screen while another is open) waits to do it then.
    bool lineAgain = false;
};

// WAIT's keyword result: the word, then the request's fields.
ScriptValue waitResult(WaitRequest request);
// Whether a WAIT keyword result's array asks its run to resume at the line that waited (WaitRequest::lineAgain).
bool runsLineAgain(const Variant& request);
// The fields of the wait record a WAIT keyword result's array asks for, converted as the record stores them:
// mode as a byte, time (0 unless it is non-zero), input bits, character and condition bits as whole numbers.
// Conversion faults and missing elements raise.
WaitRecord waitRecordOf(const Variant& request);
// The same fields written into a record in place; on a fault the record may hold some of them.
void readWaitRequest(const Variant& request, WaitRecord& record);

// The resumption of a waiting run: at its resume line, about what its frame was about. Inline: the frame's
// loop asks it twice for every record it resumes.
inline ScriptRun resumptionOf(const WaitRecord& record) {
    const CallFrame& frame = record.frame;
    return {.ownerKind = record.ownerKind,
            .ownerIndex = record.ownerIndex,
            .event = record.event,
            .map = frame.map,
            .relateCharacter = frame.relateCharacter,
            .relateVehicle = frame.relateVehicle,
            .relateTurret = frame.relateTurret,
            .relateItem = frame.relateItem,
            .startLine = record.resumeLine,
            .resumeArgument = record.resumeArgument};
}

// The map on which a waiting record's character is looked up.
inline std::int32_t waitedCharacterMap(const WaitRecord& record) {
    return record.waitCharacterMap == WaitOnFrameMap ? record.frame.map : record.waitCharacterMap;
}

struct LerpRecord {
    std::u16string property;  // the member name exactly as the script gave it
    ScriptValue object;       // kind value for a global name
    std::vector<ScriptValue> arguments;
    std::int32_t isColour = 0;  // 1 per colour channel, 0 as a number
    Variant startValue;
    Variant targetValue;
    std::int32_t elapsedMs = 0;
    std::int32_t durationMs = 0;
};

// Everything the engine keeps between lines and between frames while scripts run, wait and interpolate.
struct ScriptRuntime {
    std::vector<CallFrame> callFrames;  // the running frame last
    std::vector<WaitRecord> waitRecords;
    std::vector<LerpRecord> lerpRecords;
    CallFrame resumeFrame;  // the frame of the wait being resumed
    bool resumingFromWait = false;
    std::int32_t lerpDuration = 0;  // ms of the last LERP line, until the next line completes
    bool applyingLerp = false;      // the next assignment writes an interpolated value

    // The running frame's index; -1 while no script runs.
    std::int32_t callFrameDepth() const { return upperBound(callFrames); }
    // What a new or loaded game starts from.
    void reset();
};

}  // namespace yeb
