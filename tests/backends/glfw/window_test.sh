#!/bin/sh
# Plays a few frames in a real window on a virtual display: the window opens with a GL
# context, the loop runs and leaves through the quit path, and nothing logs an error.
# Usage: window_test.sh ZANDROVE OUTDIR. Exits 77 (ctest: skipped) without a virtual display
# or a GL context.
set -u
game=$1
out=$2
for tool in xvfb-run Xvfb xauth; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed"
    exit 77
  fi
done
mkdir -p "$out"
log="$out/window.log"
dump="$out/window.json"
rm -f "$dump"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
xvfb-run -a -s "-screen 0 1280x1024x24" "$game" --frames 20 --data-dir "$data" --dump "$dump" \
  >"$log" 2>&1
rc=$?
cat "$log"
if grep -q "running headless" "$log"; then
  echo "skipped: no window or GL context on the virtual display"
  exit 77
fi
[ "$rc" -eq 0 ] || { echo "the game exited with $rc"; exit 1; }
grep -q "^window: " "$log" || { echo "no window was opened"; exit 1; }
if grep -q "^error:" "$log"; then
  echo "the run logged errors"
  exit 1
fi
grep -q '"frame": 20' "$dump" || { echo "the dump does not show 20 frames"; exit 1; }
echo "window ran 20 frames"
