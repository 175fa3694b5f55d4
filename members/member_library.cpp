#include "members/member_library.h"

#include <cmath>

#include "base/error.h"
#include "base/geometry.h"
#include "base/stored_flag.h"
#include "base/variant_ops.h"
#include "data/numeric.h"
#include "members/value_math.h"
#include "script/run_budget.h"
#include "script/value_words.h"

namespace yeb {
namespace {

// Two separators in a row leave one behind as an argument: the position after a removal is not looked at.
std::vector<ScriptValue> cleanArguments(std::span<const ScriptValue> given) {
    std::vector<ScriptValue> arguments(given.begin(), given.end());
    for (std::size_t position = 0; position < given.size() && position < arguments.size(); ++position) {
        if (arguments[position].kind == ScriptValueKind::argumentSeparator) {
            arguments.erase(arguments.begin() + static_cast<std::ptrdiff_t>(position));
        }
    }
    return arguments;
}

// The arguments as a member sees them: the given ones themselves when there is no separator to remove (a call
// of one argument or none), else a cleaned copy kept in `cleaned`.
// Inline: every call asks, and most have nothing to remove.
inline std::span<const ScriptValue> viewArguments(std::span<const ScriptValue> given,
                                                  std::vector<ScriptValue>& cleaned) {
    for (const ScriptValue& argument : given) {
        if (argument.kind == ScriptValueKind::argumentSeparator) {
            cleaned = cleanArguments(given);
            return cleaned;
        }
    }
    return given;
}

bool isColourWord(std::u16string_view word) {
    return word == u"Color" || word == u"Specular" || word == u"ShadowColor" || word == u"FogColor" ||
           word == u"SunColor";
}

bool sameObject(const ScriptValue& a, const ScriptValue& b) {
    return a.kind == b.kind && equalValues(a.value, b.value) && equalValues(a.owner, b.owner);
}

bool sameArguments(std::span<const ScriptValue> a, std::span<const ScriptValue> b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!equalValues(a[i].value, b[i].value) || !equalValues(a[i].owner, b[i].owner)) return false;
    }
    return true;
}

// An interpolation of a character list is one interpolation per listed character: each has its own start
// value, and a later assignment to any one of them cancels only that one.
std::vector<ScriptValue> interpolatedObjects(const ScriptValue& object) {
    if (object.kind != ScriptValueKind::characterList) return {object};
    std::vector<ScriptValue> characters;
    if (!object.value.isArray()) return characters;
    for (const Variant& index : object.value.elements()) {
        characters.push_back({ScriptValueKind::character, index, object.owner});
    }
    return characters;
}

// A bound is a Double, converted to the field's type as any Double assigned to it would be.
template <class T>
T clamped(T stored, const FieldBinding& binding, T (*convert)(const Variant&)) {
    if (binding.minimum && static_cast<double>(stored) < *binding.minimum)
        stored = convert(Variant::fromDouble(*binding.minimum));
    if (binding.maximum && static_cast<double>(stored) > *binding.maximum)
        stored = convert(Variant::fromDouble(*binding.maximum));
    return stored;
}

std::int32_t toLongOf(const Variant& v) {
    return v.toLong();
}
std::uint8_t toByteOf(const Variant& v) {
    return v.toByte();
}
float toSingleOf(const Variant& v) {
    return v.toSingle();
}

void assignField(const MemberCall& call, const Variant& value) {
    const FieldBinding& binding = call.binding;
    if (binding.kind) checkQuantity(*binding.kind, value);
    std::visit(
        [&](auto field) {
            using Field = decltype(field);
            if constexpr (std::is_same_v<Field, std::int32_t*>) {
                *field = clamped(value.toLong(), binding, toLongOf);
            } else if constexpr (std::is_same_v<Field, ByteField>) {
                *field.field = clamped(value.toByte(), binding, toByteOf);
            } else if constexpr (std::is_same_v<Field, float*>) {
                *field = clamped(value.toSingle(), binding, toSingleOf);
            } else if constexpr (std::is_same_v<Field, FlagByte>) {
                *field.field = parseBoolean(value.toText(), true) != 0 ? 1 : 0;
            } else if constexpr (std::is_same_v<Field, Currency*>) {
                *field = value.toCurrency();
            }
        },
        binding.field);
}

Variant readField(const BoundField& bound) {
    return std::visit(
        [](auto field) -> Variant {
            using Field = decltype(field);
            if constexpr (std::is_same_v<Field, std::int32_t*>) {
                return Variant::fromLong(*field);
            } else if constexpr (std::is_same_v<Field, ByteField> || std::is_same_v<Field, FlagByte>) {
                return Variant::fromByte(*field.field);
            } else if constexpr (std::is_same_v<Field, float*>) {
                return Variant::fromSingle(*field);
            } else if constexpr (std::is_same_v<Field, Currency*>) {
                return Variant::fromCurrency(*field);
            } else {
                return Variant();
            }
        },
        bound);
}

}  // namespace

bool sameInterpolation(const LerpRecord& record, std::u16string_view property, const ScriptValue& object,
                       std::span<const ScriptValue> arguments) {
    return record.property == property && sameObject(record.object, object) &&
           sameArguments(record.arguments, arguments);
}

void finishMember(MemberCall& call) {
    const bool bound = !std::holds_alternative<std::monostate>(call.binding.field);
    if (call.assign) {
        if (bound) assignField(call, call.value_);
        return;
    }
    if (bound) call.pending = readField(call.binding.field);
    if (call.result.value.isEmpty()) {
        call.result.value = std::move(call.pending);
    } else {
        call.result.value = concat(call.result.value, call.pending);
    }
}

MemberLibrary::MemberLibrary(ScriptRuntime& runtime, GameState& state, RunBudget& budget, ScriptServices& services)
    : runtime_(runtime), state_(state), budget_(budget), services_(services) {}

void MemberLibrary::addObjectTable(ScriptValueKind kind, MemberHandler handler, MemberFinder find) {
    const auto index = static_cast<std::size_t>(kind);
    if (index >= objectTables_.size()) raise(err::Subscript);
    objectTables_[index] = std::move(handler);
    memberFinders_[index] = std::move(find);
    std::erase_if(foundMembers_, [index](const auto& found) { return found.first.first == index; });
}

// Only a table's own kind: a character list runs the character table once per character (see dispatchList).
const void* MemberLibrary::findMember(ScriptValueKind kind, std::u16string_view name) {
    const auto index = static_cast<std::size_t>(static_cast<std::uint32_t>(kind));
    if (index >= memberFinders_.size() || !memberFinders_[index] || !objectTables_[index]) return nullptr;
    const NameParts parts(name);
    if (parts.empty()) return nullptr;  // refused by dispatch, on every call
    std::pair<std::size_t, std::u16string> key{index, std::u16string(parts.front())};
    auto found = foundMembers_.find(key);
    if (found == foundMembers_.end()) {
        found = foundMembers_.emplace(std::move(key), memberFinders_[index](parts.front())).first;
    }
    return found->second.handler ? &found->second : nullptr;
}

// invokeMember on an object of the found member's kind with dispatch's search done. The direct way is taken
// only where interpolate would leave the call as it is and change nothing (a read, or an assignment with no
// interpolation set up, applied or running): the call record is then all that it skips.
ScriptValue MemberLibrary::invokeFoundMember(const void* found, std::u16string_view name, const ScriptValue& object,
                                             bool assign, const Variant& value) {
    const FoundMember& member = *static_cast<const FoundMember*>(found);
    // One result, made where the caller takes it, whichever way serves the call.
    ScriptValue result;
    if (member.direct.serve != nullptr &&
        (!assign || (!runtime_.applyingLerp && runtime_.lerpDuration == 0 && runtime_.lerpRecords.empty())) &&
        member.direct.serve(member.direct.context, object, assign, GivenValue(value), result)) {
        chargeGrowth();
        return result;
    }
    result = callFoundMember(member, name, object, assign, value);
    return result;
}

// Apart from invokeFoundMember, so that the direct way does not make room for a call record.
ScriptValue MemberLibrary::callFoundMember(const FoundMember& member, std::u16string_view name,
                                           const ScriptValue& object, bool assign, const Variant& value) {
    return makeCall(name, object, {}, assign, value, [&member](MemberCall& call) {
        member.handler(call);
        if (!call.finished) finishMember(call);
    });
}

void MemberLibrary::addNamespace(std::u16string word, MemberHandler handler, GlobalReader read,
                                 GlobalPreparer prepare) {
    namespaces_[std::move(word)] = {std::move(handler), std::move(read), std::move(prepare)};
}

namespace {

void declareInto(std::unordered_map<std::u16string, std::vector<NumericInput>, ShortTextHash, std::equal_to<>>& table,
                 std::span<const NumericInput> inputs) {
    for (const NumericInput& input : inputs) table[std::u16string(input.word)].push_back(input);
}

}  // namespace

void MemberLibrary::declareInputs(ScriptValueKind kind, std::span<const NumericInput> inputs) {
    const auto index = static_cast<std::size_t>(kind);
    if (index >= objectInputs_.size()) raise(err::Subscript);
    declareInto(objectInputs_[index], inputs);
}

void MemberLibrary::declareInputs(std::u16string_view word, std::span<const NumericInput> inputs) {
    declareInto(namespaceInputs_[std::u16string(word)], inputs);
}

std::vector<MemberLibrary::DeclaredInputs> MemberLibrary::declaredInputs() const {
    std::vector<DeclaredInputs> all;
    for (std::size_t kind = 0; kind < objectInputs_.size(); ++kind) {
        for (const auto& [word, inputs] : objectInputs_[kind]) {
            for (const NumericInput& input : inputs) all.push_back({static_cast<ScriptValueKind>(kind), u"", input});
        }
    }
    for (const auto& [space, table] : namespaceInputs_) {
        for (const auto& [word, inputs] : table) {
            for (const NumericInput& input : inputs) all.push_back({ScriptValueKind::value, space, input});
        }
    }
    return all;
}

const std::vector<NumericInput>* MemberLibrary::inputsOf(const MemberCall& call) const {
    if (call.parts.empty()) return nullptr;
    const InputTable* table = nullptr;
    std::u16string_view word = call.parts.front();
    if (call.object.isObject()) {
        const ScriptValueKind kind =
            call.object.kind == ScriptValueKind::characterList ? ScriptValueKind::character : call.object.kind;
        const auto index = static_cast<std::size_t>(static_cast<std::uint32_t>(kind));
        if (index >= objectInputs_.size()) return nullptr;
        table = &objectInputs_[index];
    } else {
        const auto space = namespaceInputs_.find(word);
        if (space == namespaceInputs_.end()) return nullptr;
        table = &space->second;
        word = call.parts[1];  // empty for a word alone (Wait, Pause)
    }
    const auto found = table->find(word);
    return found != table->end() ? &found->second : nullptr;
}

float MemberLibrary::draw() {
    return services_.randomDraw();
}

// Every member call is made here: the call on the stack, an assignment that an interpolation takes over, then
// what dispatchCall makes of it.
template <typename Dispatch>
ScriptValue MemberLibrary::makeCall(std::u16string_view name, const ScriptValue& object,
                                    std::span<const ScriptValue> arguments, bool assign, const Variant& value,
                                    Dispatch&& dispatchCall) {
    std::vector<ScriptValue> cleaned;
    const NameParts parts(name);
    // The result is made in the caller's place (every return below is this one).
    ScriptValue result;
    MemberCall call(name, parts, object, viewArguments(arguments, cleaned), assign, value, result);
    if (!(assign && interpolate(call))) dispatchCall(call);
    // Maps come in by many members (LoadMap, a name that loads its map, a nested run); one count sees them all.
    chargeGrowth();
    return result;
}

ScriptValue MemberLibrary::invokeMember(std::u16string_view name, const ScriptValue& object,
                                        std::span<const ScriptValue> arguments, bool assign, const Variant& value) {
    return makeCall(name, object, arguments, assign, value, [this](MemberCall& call) { dispatch(call); });
}

// What runGlobal would find for the name, when that is the namespace handler alone: a single word that is a
// variable, or Random or DeviateP, takes runGlobal's other ways. The variable lists and the namespaces do not
// change while a run's lines run (see findVariable), so the answer holds for the run.
const void* MemberLibrary::findGlobal(std::u16string_view name) {
    const NameParts parts(name);
    if (parts.empty()) return nullptr;
    if (parts.size() == 1 && (findVariable(name).found() || name == u"Random" || name == u"DeviateP")) return nullptr;
    const auto found = namespaces_.find(parts.front());
    return found != namespaces_.end() ? &found->second : nullptr;
}

ScriptValue MemberLibrary::readGlobal(const GlobalReader& read, std::span<const ScriptValue> arguments) {
    std::vector<ScriptValue> cleaned;
    ScriptValue result = read(viewArguments(arguments, cleaned));
    chargeGrowth();
    return result;
}

// invokeMember on no object with dispatch and runGlobal's search done: found is findGlobal's word. A read of a
// word with a reader needs no call record: no interpolation concerns a read, and the reader gives the result.
ScriptValue MemberLibrary::invokeGlobal(const void* found, std::u16string_view name,
                                        std::span<const ScriptValue> arguments, bool assign, const Variant& value) {
    const GlobalWord& word = *static_cast<const GlobalWord*>(found);
    if (!assign && word.read) return readGlobal(word.read, arguments);
    static const ScriptValue global;
    return makeCall(name, global, arguments, assign, value, [&word](MemberCall& call) {
        word.handler(call);
        if (!call.finished) finishMember(call);
    });
}

std::unique_ptr<PreparedCall> MemberLibrary::prepareGlobal(const void* found, std::span<const ScriptValue> arguments) {
    const GlobalWord& word = *static_cast<const GlobalWord*>(found);
    if (!word.read || !word.prepare) return nullptr;
    std::vector<ScriptValue> cleaned;
    return word.prepare(viewArguments(arguments, cleaned));
}

// readGlobal with the reading prepared.
ScriptValue MemberLibrary::readPrepared(const PreparedCall& prepared) {
    ScriptValue result = static_cast<const PreparedRead&>(prepared).read();
    chargeGrowth();
    return result;
}

bool MemberLibrary::interpolate(MemberCall& call) {
    if (runtime_.applyingLerp) {
        runtime_.applyingLerp = false;
        return false;
    }
    // With nothing running to cancel and nothing to set up, there is no need to list the objects.
    if (runtime_.lerpRecords.empty() && runtime_.lerpDuration == 0) return false;
    const std::vector<ScriptValue> objects = interpolatedObjects(call.object);
    for (const ScriptValue& object : objects) cancelInterpolation(call.name, object, call.arguments_);
    if (runtime_.lerpDuration == 0) return false;
    // The member reads the value only at each step: the two ends are checked against its declared kind now, so
    // that every step lies between two values of the kind.
    if (const std::vector<NumericInput>* inputs = inputsOf(call)) {
        for (const NumericInput& input : *inputs) {
            if (input.input == AssignedValue) checkQuantity(input.kind, call.value_);
        }
    }
    for (const ScriptValue& object : objects) registerInterpolation(call, object);
    return true;
}

void MemberLibrary::cancelInterpolation(std::u16string_view property, const ScriptValue& object,
                                        std::span<const ScriptValue> arguments) {
    auto& records = runtime_.lerpRecords;
    for (auto it = records.begin(); it != records.end(); ++it) {
        state_.workDone += RecordUnits;
        if (sameInterpolation(*it, property, object, arguments)) {
            records.erase(it);
            return;
        }
    }
}

void MemberLibrary::registerInterpolation(const MemberCall& call, const ScriptValue& object) {
    LerpRecord record;
    record.property = std::u16string(call.name);
    record.object = object;
    record.arguments.assign(call.arguments_.begin(), call.arguments_.end());
    const Variant none;
    ScriptValue start;
    MemberCall read(call.name, call.parts, object, record.arguments, false, none, start);
    dispatch(read);
    record.startValue = std::move(start.value);
    record.targetValue = call.value_;
    record.durationMs = runtime_.lerpDuration;
    if (object.isObject() && !call.parts.empty()) {
        const std::u16string_view word = call.parts.front();
        if (isColourWord(word)) {
            record.isColour = 1;
        } else if (word == u"Direction" || word == u"Rotation") {
            // The shorter way round: the two angles never lie more than half a turn apart.
            float start = normaliseAngle(record.startValue.toSingle());
            float target = normaliseAngle(record.targetValue.toSingle());
            if (std::fabs(start - target) > HalfTurn) {
                (start < target ? start : target) += FullTurn;
            }
            record.startValue = Variant::fromSingle(start);
            record.targetValue = Variant::fromSingle(target);
        }
    }
    runtime_.lerpRecords.push_back(std::move(record));
    state_.workDone += AppendUnits;
}

const MemberHandler* MemberLibrary::objectTable(ScriptValueKind kind) const {
    const auto index = static_cast<std::size_t>(static_cast<std::uint32_t>(kind));
    if (index >= objectTables_.size() || !objectTables_[index]) return nullptr;
    return &objectTables_[index];
}

void MemberLibrary::dispatch(MemberCall& call) {
    // The compiler never writes an object's member without a name, but a stored script from a data file or a
    // save can: it is refused here, once, so that every object table may read the member's word.
    if (call.object.isObject() && call.parts.empty())
        raise(err::Custom, u"A member of an object was called without a name.");
    if (call.object.kind == ScriptValueKind::characterList) {
        dispatchList(call);
        return;
    }
    if (call.object.isObject()) {
        if (const MemberHandler* table = objectTable(call.object.kind)) (*table)(call);
    } else {
        runGlobal(call);
    }
    if (!call.finished) finishMember(call);
}

// Every listed character runs the whole member in turn; reads are joined as text in list order.
void MemberLibrary::dispatchList(MemberCall& call) {
    const MemberHandler* table = objectTable(ScriptValueKind::character);
    if (!call.object.value.isArray()) return;
    // The list is the caller's, unchanged while the call runs (see MemberCall); its elements are read in place.
    // One call serves every character: what a member leaves in it is cleared before the next.
    ScriptValue character{ScriptValueKind::character, Variant(), call.object.owner};
    state_.workDone += static_cast<std::int64_t>(call.object.value.elements().size()) * ListedCharacterUnits;
    MemberCall one(call.name, call.parts, character, call.arguments_, call.assign, call.value_, call.result);
    for (const Variant& index : call.object.value.elements()) {
        character.value = index;
        one.pending = Variant();
        one.binding = FieldBinding{};
        one.finished = false;
        if (table != nullptr) (*table)(one);
        if (!one.finished) finishMember(one);
        // A keyword result (a wait) ends the whole call at the first character.
        if (one.result.kind == ScriptValueKind::keywordResult) break;
    }
}

namespace {

template <class T>
T& checkedElement(std::vector<T>& list, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) raise(err::Subscript);
    return list[static_cast<std::size_t>(index)];
}

// The lists findVariable searches, in its order.
enum VariableList : std::int32_t { LocalList, StaticList, GameList, SwitchList };

std::int32_t indexOf(const std::vector<ScriptVariable>& variables, std::u16string_view name) {
    for (std::size_t i = 0; i < variables.size(); ++i) {
        if (variables[i].name == name) return static_cast<std::int32_t>(i);
    }
    return -1;
}

}  // namespace

VariableSlot MemberLibrary::findVariable(std::u16string_view name) {
    if (name.empty() || name.find(u'.') != std::u16string_view::npos) return {VariableSlot::NotAVariable, 0};
    auto in = [&](std::int32_t list, const std::vector<ScriptVariable>& variables) {
        const std::int32_t index = indexOf(variables, name);
        return index >= 0 ? VariableSlot{list, index} : VariableSlot{VariableSlot::NotAVariable, 0};
    };
    if (!runtime_.callFrames.empty()) {
        const CallFrame& frame = runtime_.callFrames.back();
        if (const VariableSlot slot = in(LocalList, frame.localVariables); slot.found()) return slot;
        if (const VariableSlot slot = in(StaticList, frame.staticVariables); slot.found()) return slot;
    }
    if (const VariableSlot slot = in(GameList, state_.variables); slot.found()) return slot;
    for (std::size_t i = 0; i < state_.switches.size(); ++i) {
        if (state_.switches[i].name == name) return {SwitchList, static_cast<std::int32_t>(i)};
    }
    return {VariableSlot::NotAVariable, 0};
}

ScriptVariable& MemberLibrary::variableAt(VariableSlot slot) {
    switch (slot.list) {
        case LocalList:
            if (runtime_.callFrames.empty()) break;
            return checkedElement(runtime_.callFrames.back().localVariables, slot.index);
        case StaticList:
            if (runtime_.callFrames.empty()) break;
            return checkedElement(runtime_.callFrames.back().staticVariables, slot.index);
        case GameList:
            return checkedElement(state_.variables, slot.index);
        default:
            break;
    }
    raise(err::Subscript);
}

Variant MemberLibrary::variableValue(VariableSlot slot) {
    if (slot.list == SwitchList) return Variant::fromBoolean(checkedElement(state_.switches, slot.index).value != 0);
    return variableAt(slot).value;
}

// A slot skips the map count that ends invokeMember: maps are added and dropped only inside member calls, each
// of which counts them as it ends, so the count is current whenever a line reads or assigns a variable.
Variant MemberLibrary::readVariable(VariableSlot slot) {
    // A LOCAL first, in line: the variables a loop's lines read most.
    if (slot.list == LocalList && !runtime_.callFrames.empty()) {
        const std::vector<ScriptVariable>& locals = runtime_.callFrames.back().localVariables;
        if (slot.index >= 0 && static_cast<std::size_t>(slot.index) < locals.size()) {
            return locals[static_cast<std::size_t>(slot.index)].value;
        }
    }
    return variableValue(slot);
}

void MemberLibrary::writeVariable(VariableSlot slot, const Variant& value) {
    if (slot.list == SwitchList) {
        checkedElement(state_.switches, slot.index).value = storedFlag(parseBoolean(value.toText(), true) != 0);
    } else {
        variableAt(slot).value = value;
    }
}

bool MemberLibrary::assignVariable(VariableSlot slot, std::u16string_view name, const Variant& value) {
    // What interpolate does for a global name when no interpolation is set up or applied: a running one of
    // the same name is cancelled.
    if (runtime_.applyingLerp || runtime_.lerpDuration != 0) return false;
    if (!runtime_.lerpRecords.empty()) cancelInterpolation(name, ScriptValue{}, {});
    if (slot.list == LocalList && !runtime_.callFrames.empty()) {
        std::vector<ScriptVariable>& locals = runtime_.callFrames.back().localVariables;
        if (slot.index >= 0 && static_cast<std::size_t>(slot.index) < locals.size()) {
            locals[static_cast<std::size_t>(slot.index)].value = value;
            return true;
        }
    }
    writeVariable(slot, value);
    return true;
}

bool MemberLibrary::useVariable(MemberCall& call) {
    const VariableSlot slot = findVariable(call.name);
    if (!slot.found()) return false;
    if (call.assign) {
        writeVariable(slot, call.value_);
    } else {
        call.result.value = variableValue(slot);
    }
    return true;
}

void MemberLibrary::runGlobal(MemberCall& call) {
    if (call.parts.size() == 1) {
        if (useVariable(call)) {
            call.finished = true;
            return;
        }
        // The draw comes before the arguments are read, so a missing argument still uses up one number.
        if (call.name == u"Random" && !call.assign) {
            const float r = draw();
            call.pending = randomBetween(call.argument(0).operand(), call.argument(1).operand(), r);
        } else if (call.name == u"DeviateP" && !call.assign) {
            const Variant d = Variant::fromDouble(2.0 * static_cast<double>(draw()) - 1.0);
            const Variant& base = call.argument(0).operand();
            const Variant& percent = call.argument(1).operand();
            call.pending = add(base, multiply(multiply(base, divide(percent, Variant::fromLong(100))), d));
        }
    }
    if (call.parts.empty()) return;
    const auto found = namespaces_.find(call.parts.front());
    if (found != namespaces_.end()) found->second.handler(call);
}

}  // namespace yeb
