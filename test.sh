#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, runs every test with leak checks on, builds the
# browser version and plays it in Chromium (tests/web), builds the game a
# second time with clang, then runs each fuzz target for 20 seconds
# (./fuzz.sh). Exits non-zero on any failure,
# a leak included; a fuzz crash prints the path of the input that caused it.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
tinto_install_deps test

build=build/test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTINTO_SANITIZE=ON -DTINTO_BUILD_TESTS=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)"
# Leaks fail the tests; the suppressions name the system libraries whose
# process-long blocks are not ours. The programs the end-to-end tests start
# inherit both settings.
# The leak checker's walk of the thread-local blocks of libraries loaded at
# run time (the GL driver of a window run) can crash it at exit; it is left
# out, the leak checks stay on.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/leak_suppressions.txt:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 900
# The browser version: Emscripten and the web libraries from Debian's
# sources (cached under build/web-deps), the site built, and its runs in
# Debian's Chromium through playwright-core.
source scripts/web_deps.sh
tinto_web_install_tools
tinto_web_build_deps
tinto_web_build_site >/dev/null
tinto_web_install_node_modules
node --test --test-concurrency=1 tests/web/

# The second compiler: the game and the benchmark programs built by clang as
# a release, warnings as errors (the benchmarks are only built here, so a
# change that breaks them shows), and the game's program free of the folder it
# was built in.
clang_build=build/clang
CC=clang CXX=clang++ cmake -S . -B "$clang_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTINTO_BUILD_TESTS=OFF -DTINTO_BUILD_BENCH=ON >/dev/null
cmake --build "$clang_build" --parallel "$(nproc)"
if grep -qF "$PWD/" "$clang_build/app/tinto"; then
  echo "test.sh: $clang_build/app/tinto names the source folder $PWD" >&2
  exit 1
fi
./fuzz.sh all 20
