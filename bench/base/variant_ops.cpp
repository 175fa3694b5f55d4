// Additions and comparisons of dynamic values on Long, Double and String operands, one operation per
// iteration (the time column is the time per operation), against the same operation on plain numbers.
#include <benchmark/benchmark.h>

#include <vector>

#include "base/text.h"
#include "base/variant_ops.h"

namespace yeb {
namespace {

constexpr std::size_t Operands = 1024;  // a power of two, so the index wraps with a mask

std::vector<Variant> operands(VarType type) {
    std::vector<Variant> values;
    for (std::size_t i = 0; i < Operands; ++i) {
        const auto n = static_cast<std::int32_t>(i * 37 % 1000);
        switch (type) {
            case VarType::Long:
                values.push_back(Variant::fromLong(n));
                break;
            case VarType::Double:
                values.push_back(Variant::fromDouble(n * 0.25));
                break;
            default:
                values.push_back(Variant::fromString(u"item " + toText(n)));
                break;
        }
    }
    return values;
}

using Binary = Variant (*)(const Variant&, const Variant&);

// The operator comes through a pointer, as an evaluator's dispatch would call it.
void BM_Variant(benchmark::State& state, Binary op, VarType leftType, VarType rightType) {
    const std::vector<Variant> left = operands(leftType), right = operands(rightType);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(op(left[i & (Operands - 1)], right[(i + 1) & (Operands - 1)]));
        ++i;
    }
}

BENCHMARK_CAPTURE(BM_Variant, AddLongLong, add, VarType::Long, VarType::Long);
BENCHMARK_CAPTURE(BM_Variant, AddDoubleDouble, add, VarType::Double, VarType::Double);
BENCHMARK_CAPTURE(BM_Variant, AddLongDouble, add, VarType::Long, VarType::Double);
BENCHMARK_CAPTURE(BM_Variant, AddStringString, add, VarType::String, VarType::String);
BENCHMARK_CAPTURE(BM_Variant, LessLongLong, lessThan, VarType::Long, VarType::Long);
BENCHMARK_CAPTURE(BM_Variant, LessDoubleDouble, lessThan, VarType::Double, VarType::Double);
BENCHMARK_CAPTURE(BM_Variant, LessLongDouble, lessThan, VarType::Long, VarType::Double);
BENCHMARK_CAPTURE(BM_Variant, EqualStringString, equalTo, VarType::String, VarType::String);

// Baseline: the same loop on plain numbers.
template <class Number>
void BM_NativeAddBaseline(benchmark::State& state) {
    std::vector<Number> left(Operands), right(Operands);
    for (std::size_t i = 0; i < Operands; ++i) left[i] = right[i] = static_cast<Number>(i * 37 % 1000);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(left[i & (Operands - 1)] + right[(i + 1) & (Operands - 1)]);
        ++i;
    }
}
BENCHMARK(BM_NativeAddBaseline<std::int32_t>);
BENCHMARK(BM_NativeAddBaseline<double>);

}  // namespace
}  // namespace yeb
