set(BENCH_DEPS tinto_model platform_testing)
