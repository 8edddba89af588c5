set(BENCH_DEPS platform_json)
