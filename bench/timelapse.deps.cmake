set(BENCH_DEPS tinto_services platform_testing)
