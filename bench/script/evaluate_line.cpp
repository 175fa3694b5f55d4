// Evaluating typical compiled lines (arithmetic, comparisons, text joins, member reads) through a member
// library that answers at once, one line per iteration, against the same operations done directly on dynamic
// values: the difference is the evaluator's own cost (stack, dispatch, copies of token values).
#include <benchmark/benchmark.h>

#include "base/text.h"
#include "base/variant_ops.h"
#include "bench/paired_timing.h"
#include "bench/run_length.h"
#include "script/compiler.h"
#include "script/evaluator.h"

namespace yeb {
namespace {

// Every global name is the Long 7, Char(...) a character, and every member of an object the Long 100.
class TrivialMembers : public MemberInvoker {
  public:
    ScriptValue invokeMember(std::u16string_view name, const ScriptValue& object, std::span<const ScriptValue>, bool,
                             const Variant&) override {
        if (object.isObject()) return ScriptValue::plain(Variant::fromLong(100));
        if (name == u"Char") return {ScriptValueKind::character, Variant::fromLong(0), Variant::fromLong(0)};
        return ScriptValue::plain(Variant::fromLong(7));
    }
};

// The same, but "count" is a variable of the run, read through its slot as a script's LOCAL is.
class RunMembers : public TrivialMembers {
  public:
    VariableSlot findVariable(std::u16string_view name) override {
        return name == u"count" ? VariableSlot{0, 0} : VariableSlot{VariableSlot::NotAVariable, 0};
    }
    Variant readVariable(VariableSlot) override { return Variant::fromLong(7); }
};

const char* const ArithmeticLine = "count * 2 + 1 - count / 4";
const char* const ComparisonLine = "count >= 5 And count < 10";
const char* const JoinLine = "\"You have \" & count & \" gold.\"";
const char* const MemberReadLine = "Char(\"main\").X + 64";

void BM_EvaluateLine(benchmark::State& state, const char* source) {
    CompiledLine line;
    compileExpression(line, fromUtf8(source));
    TrivialMembers members;
    const Variant none;
    RunBudget budget;  // the work of every pass, as if each began a run
    for (auto _ : state) {
        budget.refill(0);
        benchmark::DoNotOptimize(evaluateLine(line, LineMode::value, none, members, budget));
    }
}

BENCHMARK_CAPTURE(BM_EvaluateLine, Arithmetic, ArithmeticLine)->Apply(bench::warmedUp);
BENCHMARK_CAPTURE(BM_EvaluateLine, Comparison, ComparisonLine)->Apply(bench::warmedUp);
BENCHMARK_CAPTURE(BM_EvaluateLine, Join, JoinLine)->Apply(bench::warmedUp);
BENCHMARK_CAPTURE(BM_EvaluateLine, MemberRead, MemberReadLine)->Apply(bench::warmedUp);

// Each line against its direct operations, timed alternately (see paired_timing.h), a thousand of each per
// side: once with every name sent to the members, once through a run's slots as a script's line runs.
constexpr int PairedRounds = 1000;

template <class Direct>
void evaluateAgainstDirect(benchmark::State& state, const char* source, bool inRun, Direct direct) {
    std::vector<CompiledLine> lines(1);
    compileExpression(lines[0], fromUtf8(source));
    lines[0].opcode = ScriptOpcode::IF;  // a line whose value the run uses
    RunMembers members;
    RunSlots slots(lines);
    const Variant none;
    RunBudget budget;
    bench::timeAgainstBaseline(
        state, "line",
        [&] {
            for (int i = 0; i < PairedRounds; ++i) {
                budget.refill(0);
                benchmark::DoNotOptimize(
                    evaluateLine(lines[0], LineMode::value, none, members, budget, inRun ? &slots : nullptr, 0));
            }
        },
        "direct",
        [&] {
            for (int i = 0; i < PairedRounds; ++i) direct();
        },
        "us");
}

// Baselines: the operations of each line above, on the same operand types, without the evaluator.
const Variant Count = Variant::fromLong(7), Two = Variant::fromDouble(2), One = Variant::fromDouble(1),
              Four = Variant::fromDouble(4), Five = Variant::fromDouble(5), Ten = Variant::fromDouble(10),
              Before = Variant::fromString(u"You have "), After = Variant::fromString(u" gold."),
              Offset = Variant::fromDouble(64), None;
const ScriptValue MainName[] = {ScriptValue::plain(Variant::fromString(u"main"))};
TrivialMembers Members;
MemberInvoker& BaselineMembers = Members;

void arithmetic() {
    benchmark::DoNotOptimize(subtract(add(multiply(Count, Two), One), divide(Count, Four)));
}
void comparison() {
    benchmark::DoNotOptimize(logicalAnd(greaterOrEqual(Count, Five), lessThan(Count, Ten)));
}
void join() {
    benchmark::DoNotOptimize(concat(concat(Before, Count), After));
}
// The member read makes the line's two member calls, Char("main") and its X, through the same members as
// the line does, and then the addition: the difference is the evaluator's own cost, as for the other lines.
void memberRead() {
    const ScriptValue character = BaselineMembers.invokeMember(u"Char", ScriptValue{}, MainName, false, None);
    const ScriptValue x = BaselineMembers.invokeMember(u"X", character, {}, false, None);
    benchmark::DoNotOptimize(add(x.value, Offset));
}

void BM_Direct(benchmark::State& state, void (*direct)()) {
    for (auto _ : state) direct();
}
BENCHMARK_CAPTURE(BM_Direct, Arithmetic, arithmetic)->Apply(bench::warmedUp);
BENCHMARK_CAPTURE(BM_Direct, Comparison, comparison)->Apply(bench::warmedUp);
BENCHMARK_CAPTURE(BM_Direct, Join, join)->Apply(bench::warmedUp);
BENCHMARK_CAPTURE(BM_Direct, MemberRead, memberRead)->Apply(bench::warmedUp);

void BM_PairedLine(benchmark::State& state, const char* source, bool inRun, void (*direct)()) {
    evaluateAgainstDirect(state, source, inRun, direct);
}
BENCHMARK_CAPTURE(BM_PairedLine, Arithmetic, ArithmeticLine, false, arithmetic)->Apply(bench::warmedUp);
BENCHMARK_CAPTURE(BM_PairedLine, Comparison, ComparisonLine, false, comparison)->Apply(bench::warmedUp);
BENCHMARK_CAPTURE(BM_PairedLine, Join, JoinLine, false, join)->Apply(bench::warmedUp);
BENCHMARK_CAPTURE(BM_PairedLine, MemberRead, MemberReadLine, false, memberRead)->Apply(bench::warmedUp);
BENCHMARK_CAPTURE(BM_PairedLine, ArithmeticInRun, ArithmeticLine, true, arithmetic)->Apply(bench::warmedUp);
BENCHMARK_CAPTURE(BM_PairedLine, ComparisonInRun, ComparisonLine, true, comparison)->Apply(bench::warmedUp);
BENCHMARK_CAPTURE(BM_PairedLine, JoinInRun, JoinLine, true, join)->Apply(bench::warmedUp);
BENCHMARK_CAPTURE(BM_PairedLine, MemberReadInRun, MemberReadLine, true, memberRead)->Apply(bench::warmedUp);

}  // namespace
}  // namespace yeb
