# The library is benchmarked directly, not through the runtime's binding.
set(BENCH_LIBS MathYeb)
