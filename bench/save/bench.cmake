set(BENCH_LIBS yeb_save yeb_test_support)
