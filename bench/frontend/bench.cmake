set(BENCH_LIBS yeb_frontend)
