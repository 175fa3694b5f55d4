set(BENCH_LIBS yeb_interface)
