#!/usr/bin/env bash
# Takes a picture of the main window after a conversion, without a display:
# opens SONG.mid through the window, moves every track to "Convert tracks",
# presses Convert and saves the window as a PNG.
#   scripts/screenshot.sh [OUT.png] [SONG.mid]             the Qt window
#   scripts/screenshot.sh --windows [OUT.png] [SONG.mid]   the Win32 window, under wine
#   SCALE=2 scripts/screenshot.sh ...     the window at 200 %
#   SCROLL=N scripts/screenshot.sh ...    the roll scrolled by N notches of the wheel
#   SCREEN=WxH scripts/screenshot.sh ...  on a screen of W x H pixels (default 1280x1024)
#   FIT=1 scripts/screenshot.sh ...       Fit pressed instead of Convert (the Qt window)
#   BUILD=build-x scripts/screenshot.sh   another build folder (default: build, build-win)
set -euo pipefail
cd "$(dirname "$0")/.."
windows=
if [ "${1:-}" = "--windows" ]; then
  windows=1
  shift
fi
out=$(realpath -m "${1:-window.png}")
song=$(realpath "${2:-testdata/midi/test-2-tracks-type-1.mid}")

if [ -z "$windows" ]; then
  build=${BUILD:-build}
  cmake -S . -B "$build" -G Ninja -DBUILD_TESTING=ON >/dev/null
  cmake --build "$build" --target tonkari-window-driver midinote >/dev/null
  screen=${SCREEN:-1280x1024}
  config=$(mktemp --suffix=.json)
  printf '{"screens": [{"name": "screen", "x": 0, "y": 0, "width": %d, "height": %d}]}\n' \
    "${screen%x*}" "${screen#*x}" >"$config"
  QT_QPA_PLATFORM="offscreen:configfile=$config" QT_SCALE_FACTOR=${SCALE:-1} \
    "$build/converter/qt/tonkari-window-driver" "$build/dist" "$song" ${FIT:+--fit} --png "$out" --scroll "${SCROLL:-0}" >/dev/null
  rm -f "$config"
else
  build=${BUILD:-build-win}
  scripts/setup.sh --windows
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" >/dev/null
  cmake --build "$build" --target tonkari-window-driver midinote >/dev/null
  . scripts/lib/wine.sh
  wine_start "$build"
  bmp=$(mktemp --suffix=.bmp)
  "$WINE" "$build/converter/win32/tonkari-window-driver.exe" "$build/dist" "$song" \
    --bmp "$bmp" --scale "${SCALE:-1}" --scroll "${SCROLL:-0}" >/dev/null
  convert "$bmp" "$out"
  rm -f "$bmp"
fi
echo "screenshot: $out"
