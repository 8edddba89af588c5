#!/usr/bin/env bash
# Builds Release and runs every benchmark program in bench/; extra arguments go
# to each program (for example --benchmark_filter=Load).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
tinto_install_deps test

build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTINTO_BUILD_TESTS=OFF -DTINTO_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)"
for program in "$build"/bench/bench_*; do
  [ -x "$program" ] || continue
  echo "== $(basename "$program")"
  "$program" "$@"
done
