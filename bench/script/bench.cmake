# The run benchmarks drive the whole engine and resume waits with the test-side stepper.
set(BENCH_LIBS yeb_members yeb_script yeb_test_support)
