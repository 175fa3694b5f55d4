set(BENCH_LIBS yeb_game yeb_test_support)
