#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz (clang, AddressSanitizer and
# UBSan) and runs them: ./fuzz.sh [TARGET|all] [SECONDS]. TARGET is one of
# the names below (default all); SECONDS is each target's run time (default
# 60). Up to FUZZ_JOBS targets (default 4) run at once. Each keeps its
# growing corpus in build/fuzz/corpus/TARGET, seeded from the committed
# tests/fuzz/corpus/TARGET; an input that crashes is saved under
# build/fuzz/crashes/TARGET/ and fails the run with its path printed.
# Replay one with: build/fuzz/tests/fuzz/fuzz_TARGET FILE
# (FUZZ_BUILD names another build folder than build/fuzz.)
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
tinto_install_deps test

targets=(picture_file save_file prefs catalog script command_line image next_id notifications http_answer)
which="${1:-all}"
seconds="${2:-60}"
jobs="${FUZZ_JOBS:-4}"
if [ "$which" != all ]; then
  if [[ ! " ${targets[*]} " =~ " $which " ]]; then
    echo "fuzz.sh: unknown target '$which'; one of: ${targets[*]}" >&2
    exit 2
  fi
  targets=("$which")
fi
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "fuzz.sh: SECONDS must be a whole number of seconds, not '$seconds'" >&2
  exit 2
fi

build="${FUZZ_BUILD:-build/fuzz}"
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTINTO_FUZZ=ON -DTINTO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target fuzz_targets --parallel "$(nproc)"

export ASAN_OPTIONS="${FUZZ_ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy

# One target: its run, then a line of figures from libFuzzer's final stats.
run_one() {
  local name="$1"
  local corpus="$build/corpus/$name" crashes="$build/crashes/$name" log="$build/logs/$name.log"
  mkdir -p "$corpus" "$crashes" "$(dirname "$log")"
  local status=0
  # A target's dictionary (tests/fuzz/TARGET.dict) names the tokens of its format.
  local dict=()
  [ -f "tests/fuzz/$name.dict" ] && dict=(-dict="tests/fuzz/$name.dict")
  "$build/tests/fuzz/fuzz_$name" "$corpus" "tests/fuzz/corpus/$name" "${dict[@]}" -max_total_time="$seconds" \
    -artifact_prefix="$crashes/" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 >"$log" 2>&1 || status=$?
  local runs rate
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  local found
  found=$(find "$crashes" -type f -newer "$log.start" 2>/dev/null | head -5)
  if [ "$status" -ne 0 ] || [ -n "$found" ]; then
    echo "fuzz $name: FAILED after ${seconds}s (status $status); log $log"
    grep -m3 -E "ERROR: |runtime error|fuzz check failed" "$log" | sed 's/^/  /' || true
    for file in $found; do echo "  reproducer: $file"; done
    return 1
  fi
  echo "fuzz $name: ${seconds}s, ${runs:-?} runs, ${rate:-?} exec/s, corpus $(ls "$corpus" | wc -l) inputs, no crash"
}

rm -f "$build"/logs/*.failed
for name in "${targets[@]}"; do
  mkdir -p "$build/logs"
  touch "$build/logs/$name.log.start"
  ( run_one "$name" || touch "$build/logs/$name.failed" ) &
  # Keep at most $jobs running.
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
done
wait
if compgen -G "$build/logs/*.failed" >/dev/null; then
  echo "fuzz: a target failed; its reproducer is listed above" >&2
  exit 1
fi
