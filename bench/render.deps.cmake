set(BENCH_DEPS platform_sdl)
