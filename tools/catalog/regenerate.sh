#!/usr/bin/env bash
# Rebuilds the built-in pictures, the catalog list and the UI icons from the
# Noto emoji images, then checks the result. The emoji package is installed
# with npm into a folder outside the repository (TINTO_EMOJI_DIR, by default
# /tmp/tinto-emoji); the game's build never needs it. Extra arguments go to
# the catalog tool.
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
emoji_root="${TINTO_EMOJI_DIR:-/tmp/tinto-emoji}"
package="$emoji_root/node_modules/emoji-datasource-google"
version="16.0.0"

if ! grep -q "\"version\": \"$version\"" "$package/package.json" 2>/dev/null; then
  mkdir -p "$emoji_root"
  (cd "$emoji_root" && npm install --no-save --no-audit --no-fund "emoji-datasource-google@$version")
fi

build="$root/build/catalog-tool"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTINTO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target catalog --parallel 4
"$build/tools/catalog/catalog" --emoji "$package" --content "$root/content" \
  --recipe "$root/tools/catalog/recipe.txt" "$@"
