#!/bin/sh
# The browser build's program, run headless under Node.js, plays the same
# game as the desktop program: the same seeded autoplay writes the same
# state dump, byte for byte.
#   same-game.sh DESKTOP_PROGRAM WEB_PROGRAM_JS SCENE [SECONDS]
# Exits 77 (skipped) when there is no browser build or no Node.js.
set -eu
desktop=$1 web=$2 scene=$3 seconds=${4:-60}
if [ ! -f "$web" ]; then echo "no browser build at $web (make web builds it): skipped"; exit 77; fi
if ! command -v node >/dev/null; then echo "no node on PATH: skipped"; exit 77; fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
run() {
  "$@" --headless --autoplay --seconds "$seconds" --seed 7 --quiet --scene "$scene" 2>/dev/null
}
run "$desktop" --save "$tmp/desktop/prefs.db" --dump-state "$tmp/desktop.json"
run node --no-experimental-fetch "$web" --save "$tmp/web/prefs.db" --dump-state "$tmp/web.json"
if cmp -s "$tmp/desktop.json" "$tmp/web.json"; then
  echo "same dump after $seconds s of autoplay ($(wc -c < "$tmp/web.json") bytes)"
  exit 0
fi
echo "the dumps differ after $seconds s of autoplay:"
diff "$tmp/desktop.json" "$tmp/web.json" | head -20
exit 1
