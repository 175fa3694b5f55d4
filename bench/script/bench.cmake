# The run benchmarks drive the whole engine and resume waits with the program's own loop.
set(BENCH_LIBS yeb_members yeb_script yeb_app yeb_test_support)
