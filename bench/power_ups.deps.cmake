set(BENCH_DEPS tinto_game platform_testing)
