#!/bin/sh
# Renders the sandbox off-screen on a virtual display, then checks the picture.
# Usage: screenshot_test.sh ZANDROVE CHECKER OUTDIR
# Exits 77 (ctest: skipped) where there is no virtual display or no GL context.
set -u
game=$1
checker=$2
out=$3
frames=30
for tool in xvfb-run Xvfb xauth; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed"
    exit 77
  fi
done
mkdir -p "$out"
picture="$out/sandbox.png"
log="$out/sandbox.log"
rm -f "$picture"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
xvfb-run -a -s "-screen 0 1280x1024x24" "$game" --screenshot "$picture" --frames "$frames" \
  --size 540x960 --scene sandbox --data-dir "$data" >"$log" 2>&1
rc=$?
cat "$log"
if [ "$rc" -eq 3 ]; then
  echo "skipped: no GL context on the virtual display"
  exit 77
fi
if [ "$rc" -ne 0 ]; then
  echo "the game exited with $rc"
  exit 1
fi
if grep -q "^error:" "$log"; then
  echo "the run logged errors"
  exit 1
fi
ZANDROVE_SCREENSHOT="$picture" ZANDROVE_SCREENSHOT_FRAMES="$frames" exec "$checker"
