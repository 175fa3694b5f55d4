# The member benchmarks run scripts through the whole engine on maps built in memory.
set(BENCH_LIBS yeb_members yeb_script yeb_test_support)
