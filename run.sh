#!/usr/bin/env bash
# Installs what is missing to play, builds the game and starts it; arguments
# go to tinto. The build shows its progress; a build that fails prints the
# compiler's messages.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/scripts/deps.sh"
tinto_install_deps play

build="$here/build/release"
mkdir -p "$build"
log="$build/build.log"

# Runs a build step into the log, showing ninja's step count as it goes (on
# one line on a terminal, every tenth of the way otherwise); prints the whole
# log and fails when the step fails.
tinto_build_step() {
  local what=$1
  shift
  local status=0 shown=-1
  "$@" > "$log" 2>&1 &
  local pid=$!
  local line done total tenth
  while kill -0 "$pid" 2>/dev/null; do
    line=$(grep -o '^\[[0-9]*/[0-9]*\]' "$log" 2>/dev/null | tail -n 1 || true)
    if [[ $line =~ ([0-9]+)/([0-9]+) ]]; then
      done=${BASH_REMATCH[1]}
      total=${BASH_REMATCH[2]}
      if [ -t 2 ]; then
        printf '\rtinto: %s %s/%s ' "$what" "$done" "$total" >&2
      else
        tenth=$((done * 10 / total))
        if [ "$tenth" -ne "$shown" ]; then
          echo "tinto: $what $done/$total" >&2
          shown=$tenth
        fi
      fi
    fi
    sleep 0.5
  done
  wait "$pid" || status=$?
  if [ "$status" -ne 0 ]; then
    echo >&2
    cat "$log" >&2
    echo "tinto: $what failed (the messages above are also in $log)" >&2
    exit 1
  fi
}

echo "tinto: building the game in $build (the first build takes a few minutes)" >&2
tinto_build_step configuring cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTINTO_BUILD_TESTS=OFF
tinto_build_step building cmake --build "$build" --parallel "$(nproc)" --target tinto
if [ -t 2 ]; then printf '\r\033[K' >&2; fi
exec "$build/app/tinto" "$@"
