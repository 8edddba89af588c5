set(BENCH_DEPS tinto_create platform_testing)
