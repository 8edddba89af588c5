set(BENCH_DEPS tinto_content tinto_game platform_testing)
