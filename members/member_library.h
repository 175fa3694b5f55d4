#pragma once
// The single entry of the command and property library: every name and call of a script line, and every
// interpolation step of the world update, goes through invokeMember. The frame here is what all members
// share: argument cleaning, the split name, interpolation (LERP) before any assignment, dispatch by the
// object's kind or by the namespace word, the script variables and switches, Random and DeviateP, and the
// tail that reads or assigns one typed field with clamping.
//
// Member tables register here: one per object kind (characters, doors ...) and one per namespace word.
#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/text.h"
#include "game/game_state.h"
#include "members/member_call.h"
#include "members/numeric_inputs.h"
#include "members/script_services.h"
#include "script/evaluator.h"
#include "script/runtime_records.h"

namespace yeb {

using MemberHandler = std::function<void(MemberCall&)>;
// What a global word gives when it is read, from its arguments alone (separators removed): for words that
// turn a name into an object, which scripts read line after line. It must give what the word's handler leaves
// as the result of the same read; a read through findGlobal's handle is then made without a call record.
using GlobalReader = std::function<ScriptValue(std::span<const ScriptValue>)>;
// A word's read of constant arguments, prepared once (see GlobalPreparer).
class PreparedRead : public PreparedCall {
  public:
    // What the word's reader gives for the arguments the read was prepared with.
    virtual ScriptValue read() const = 0;
};
// What a word with a reader makes of constant arguments (separators removed) once, for a line that reads it
// with them again and again: the reader's read of those arguments, or null when it prepares nothing. The
// read it gives keeps no reference to the arguments.
using GlobalPreparer = std::function<std::unique_ptr<PreparedRead>(std::span<const ScriptValue>)>;

// A member served without a call record: on an object of its kind, with no arguments, it reads or assigns
// and makes the whole result as the member's handler and the shared tail would (raising what they raise,
// in the same order). It is never asked while an interpolation could take the assignment over. False, with
// nothing done, when the call must take the handler instead.
struct DirectMember {
    bool (*serve)(const void* context, const ScriptValue& object, bool assign, GivenValue value,
                  ScriptValue& result) = nullptr;
    const void* context = nullptr;  // what serve is handed
};

// What serves one member word on every object of a table's kind, doing what the table does for it: the
// handler, and the same served directly where the member offers that (direct.serve may be null).
struct FoundMember {
    MemberHandler handler;
    DirectMember direct;
};
// An object table's search for a member word (the first word of a member's name): what serves it, or an
// empty handler when only the table may serve it.
using MemberFinder = std::function<FoundMember(std::u16string_view word)>;

class MemberLibrary final : public MemberInvoker {
  public:
    // Random and DeviateP draw from the services' random source. A map a member adds to the map table while a
    // script runs, and the world's work its members do (the game state's workDone), are charged to budget.
    MemberLibrary(ScriptRuntime& runtime, GameState& state, RunBudget& budget, ScriptServices& services);

    // The members of objects of one kind (5 to 24). A character table also serves character lists.
    // find, when given, serves findMember. Tables are registered before scripts run: a table registered
    // again drops what was found in the one it replaces.
    void addObjectTable(ScriptValueKind kind, MemberHandler handler, MemberFinder find = {});
    // The members under one first word of a global name ("Math", "Char", "Wait" ...); read, when given, serves
    // the word's reads made through findGlobal (see GlobalReader).
    // prepare, when given with read, serves prepareGlobal (see GlobalPreparer).
    void addNamespace(std::u16string word, MemberHandler handler, GlobalReader read = {}, GlobalPreparer prepare = {});
    // The numeric inputs of the members of a kind's table, or of a namespace's (see NumericInput), declared
    // with the table for whoever walks the members, and for an interpolation, which takes an assignment over
    // before the member reads it. A word that is a call by itself (Wait, Pause) declares its inputs under an
    // empty member word.
    void declareInputs(ScriptValueKind kind, std::span<const NumericInput> inputs);
    void declareInputs(std::u16string_view word, std::span<const NumericInput> inputs);
    // Every declared input, for whoever walks the tables: by object kind, then by namespace word.
    struct DeclaredInputs {
        ScriptValueKind kind;  // for an object table; value for a namespace
        std::u16string space;  // for a namespace; empty for an object table
        NumericInput input;
    };
    std::vector<DeclaredInputs> declaredInputs() const;

    ScriptValue invokeMember(std::u16string_view name, const ScriptValue& object,
                             std::span<const ScriptValue> arguments, bool assign, const Variant& value) override;

    // The running frame's LOCAL and STATIC variables, then the game's variables, then its switches; the first
    // of the name (exact) is the one. Used by every read and assignment of a plain name, slot or not.
    VariableSlot findVariable(std::u16string_view name) override;
    Variant readVariable(VariableSlot slot) override;
    bool assignVariable(VariableSlot slot, std::u16string_view name, const Variant& value) override;
    // The namespace handler of a global name that no variable of the run holds and that draws no number; such
    // a call made through invokeGlobal skips the variable lists and the namespace search.
    const void* findGlobal(std::u16string_view name) override;
    ScriptValue invokeGlobal(const void* found, std::u16string_view name, std::span<const ScriptValue> arguments,
                             bool assign, const Variant& value) override;
    std::unique_ptr<PreparedCall> prepareGlobal(const void* found, std::span<const ScriptValue> arguments) override;
    ScriptValue readPrepared(const PreparedCall& prepared) override;
    const void* findMember(ScriptValueKind kind, std::u16string_view name) override;
    bool findsMembers() const override { return true; }
    ScriptValue invokeFoundMember(const void* found, std::u16string_view name, const ScriptValue& object, bool assign,
                                  const Variant& value) override;

  private:
    struct GlobalWord {
        MemberHandler handler;
        GlobalReader read;       // may be empty
        GlobalPreparer prepare;  // may be empty
    };
    using Namespaces = std::unordered_map<std::u16string, GlobalWord, ShortTextHash, std::equal_to<>>;
    // A table's declared inputs by member word.
    using InputTable = std::unordered_map<std::u16string, std::vector<NumericInput>, ShortTextHash, std::equal_to<>>;

    // The inputs declared for the call's member; null when it has none.
    const std::vector<NumericInput>* inputsOf(const MemberCall& call) const;

    // Registers or cancels interpolations; true when the assignment is taken over by one.
    bool interpolate(MemberCall& call);
    void cancelInterpolation(std::u16string_view property, const ScriptValue& object,
                             std::span<const ScriptValue> arguments);
    void registerInterpolation(const MemberCall& call, const ScriptValue& object);
    template <typename Dispatch>
    ScriptValue makeCall(std::u16string_view name, const ScriptValue& object, std::span<const ScriptValue> arguments,
                         bool assign, const Variant& value, Dispatch&& dispatchCall);
    [[gnu::noinline]] ScriptValue callFoundMember(const FoundMember& member, std::u16string_view name,
                                                  const ScriptValue& object, bool assign, const Variant& value);
    // A read of a word with a reader, made as makeCall makes a read, without the call record.
    ScriptValue readGlobal(const GlobalReader& read, std::span<const ScriptValue> arguments);
    // Both leave the call's result in call.result.
    void dispatch(MemberCall& call);
    void dispatchList(MemberCall& call);
    // The table of the kind, null when it has none.
    const MemberHandler* objectTable(ScriptValueKind kind) const;
    void runGlobal(MemberCall& call);
    bool useVariable(MemberCall& call);
    ScriptVariable& variableAt(VariableSlot slot);
    Variant variableValue(VariableSlot slot);
    void writeVariable(VariableSlot slot, const Variant& value);
    float draw();
    // Charges the run in progress the maps and the world's work that came since the last call (see RunBudget).
    void chargeGrowth() {
        if (!runtime_.callFrames.empty()) budget_.countGrowth(state_.maps.upper() + 1, state_.workDone);
    }

    ScriptRuntime& runtime_;
    GameState& state_;
    RunBudget& budget_;
    ScriptServices& services_;
    // By kind: every object call looks its table up. A kind with no table (one read from a saved game may be
    // any number) has none here.
    std::array<MemberHandler, static_cast<std::size_t>(ScriptValueKind::field) + 1> objectTables_;
    std::array<MemberFinder, static_cast<std::size_t>(ScriptValueKind::field) + 1> memberFinders_;
    // What findMember found, by kind and word (an empty handler: nothing), each kept where it was made.
    std::map<std::pair<std::size_t, std::u16string>, FoundMember, std::less<>> foundMembers_;
    Namespaces namespaces_;
    std::array<InputTable, static_cast<std::size_t>(ScriptValueKind::field) + 1> objectInputs_;
    std::unordered_map<std::u16string, InputTable, ShortTextHash, std::equal_to<>> namespaceInputs_;
};

// The test by which a later assignment cancels a running interpolation: the same property (exact), the same
// object and the same arguments, arrays compared element by element.
bool sameInterpolation(const LerpRecord& record, std::u16string_view property, const ScriptValue& object,
                       std::span<const ScriptValue> arguments);

// The shared tail: assigns or reads the bound field and moves the pending value into the result.
void finishMember(MemberCall& call);

}  // namespace yeb
