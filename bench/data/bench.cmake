set(BENCH_LIBS yeb_gamedata yeb_test_support)
