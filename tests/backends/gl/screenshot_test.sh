#!/bin/sh
# Renders a picture off-screen on a virtual display, then checks it.
# Usage: screenshot_test.sh ZANDROVE CHECKER OUTDIR [NAME]
#   NAME sandbox (the default): the sandbox scene after a fixed number of frames;
#   main_menu, fight: the game from its first scene, driven by NAME.txt, on the saved
#   game and preferences of game_data/ (tutorials done, a hero of every kind);
#   unlock_panel: a new game through NAME.txt (the lesson's merge opens the hero unlock
#   panel); result, gun_shop, cards, settings: the same saved game through NAME.txt;
#   defeat: a hopeless level (lose_data/) through NAME.txt; tall_menu: the main menu on a
#   tall phone's shape (9:19.5).
# Exits 77 (ctest: skipped) where there is no virtual display or no GL context.
set -u
game=$1
checker=$2
out=$3
name=${4:-sandbox}
size=540x960
here=$(cd "$(dirname "$0")" && pwd)
clock="2024-05-06 07:08:09"
for tool in xvfb-run Xvfb xauth; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed"
    exit 77
  fi
done
mkdir -p "$out"
picture="$out/$name.png"
log="$out/$name.log"
rm -f "$picture"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
if [ "$name" = sandbox ]; then
  frames=30
  set -- --frames "$frames" --scene sandbox
  export ZANDROVE_SCREENSHOT_FRAMES="$frames" ZANDROVE_SCREENSHOT_SCENE=sandbox
  filter="SandboxScreenshot.*"
else
  script="$here/$name.txt"
  set -- --script "$script" --clock "$clock"
  export ZANDROVE_SCREENSHOT_SCRIPT="$script" ZANDROVE_SCREENSHOT_CLOCK="$clock"
  saved=game_data
  [ "$name" = defeat ] && saved=lose_data
  if [ "$name" = tall_menu ]; then
    script="$here/main_menu.txt"
    set -- --script "$script" --clock "$clock"
    export ZANDROVE_SCREENSHOT_SCRIPT="$script"
    size=585x1266
  fi
  if [ "$name" != unlock_panel ]; then
    cp -R "$here/$saved/." "$data/"
    export ZANDROVE_SCREENSHOT_DATA="$here/$saved"
  fi
  case $name in
    main_menu) filter="MainMenuScreenshot.*" ;;
    fight) filter="FightScreenshot.*" ;;
    unlock_panel) filter="UnlockPanelScreenshot.*" ;;
    result) filter="ResultScreenshot.*" ;;
    defeat) filter="DefeatScreenshot.*" ;;
    gun_shop) filter="GunShopScreenshot.*" ;;
    cards) filter="CardsScreenshot.*" ;;
    settings) filter="SettingsScreenshot.*" ;;
    tall_menu) filter="TallMenuScreenshot.*" ;;
    *) echo "no picture named $name"; exit 2 ;;
  esac
fi
xvfb-run -a -s "-screen 0 1280x1024x24" "$game" --screenshot "$picture" --size "$size" \
  --data-dir "$data" "$@" >"$log" 2>&1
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
ZANDROVE_SCREENSHOT="$picture" exec "$checker" --gtest_filter="$filter"
