set(BENCH_LIBS yeb_app)
