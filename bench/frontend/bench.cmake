set(BENCH_LIBS yeb_frontend yeb_test_support)
