#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it; arguments go to tinto.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/scripts/deps.sh"
tinto_install_deps

build="$here/build/release"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTINTO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target tinto >/dev/null
exec "$build/app/tinto" "$@"
