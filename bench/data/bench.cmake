set(BENCH_LIBS yeb_data yeb_test_support)
