set(BENCH_LIBS yeb_audio yeb_test_support)
