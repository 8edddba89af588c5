#!/usr/bin/env bash
# The include check on small trees: each case writes an order and one
# include, then expects the check to pass or to fail with the message that
# names the file, the line and the rule.
set -uo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# case NAME INCLUDER INCLUDED EXPECTED: EXPECTED is "pass" or the line the
# check must print.
case_() {
  local name=$1 includer=$2 included=$3 expected=$4 tree="$work/$1"
  mkdir -p "$tree/docs" "$tree/game" "$tree/model" "$tree/popups" "$tree/platform/core" "$tree/stray"
  printf '# Engine\n\n## Library order\n\n```\ngame\nmodel popups\nplatform/core\n```\n' > "$tree/docs/engine.md"
  for f in game/a.h model/b.h popups/c.h platform/core/d.h; do echo '#pragma once' > "$tree/$f"; done
  printf '// a file\n#include <vector>\n  #  include "%s"\n' "$included" >> "$tree/$includer"
  local out rc
  out=$(bash "$check" "$tree" 2>&1)
  rc=$?
  if [[ $expected == pass ]]; then
    if (( rc != 0 )); then echo "FAIL $name: expected a pass, got: $out"; failed=1; fi
  elif (( rc == 0 )) || [[ $out != *"$expected"* ]]; then
    echo "FAIL $name: expected \"$expected\" (rc $rc), got: $out"
    failed=1
  fi
}

case_ downward   game/a.h          model/b.h        pass
case_ own_folder model/b.h         model/b.h        pass
case_ upward     model/b.h         game/a.h \
  'model/b.h:4: includes "game/a.h": model may not include game, which stands above it in the library order'
case_ peers      popups/c.h        model/b.h \
  'popups/c.h:4: includes "model/b.h": popups and model stand on one line of the library order'
case_ engine     platform/core/d.h model/b.h \
  'platform/core/d.h:4: includes "model/b.h": the engine (platform/) includes nothing of the game (model)'
case_ unknown    game/a.h          nowhere/e.h \
  'game/a.h:4: includes "nowhere/e.h", which is in no folder of the library order'
case_ stray      stray/f.h         model/b.h \
  'stray/f.h: this folder is not in the library order'

exit $failed
