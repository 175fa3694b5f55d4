set(BENCH_LIBS yeb_render)
