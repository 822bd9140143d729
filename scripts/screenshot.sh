#!/usr/bin/env bash
# Takes a picture of the main window after a conversion, without a display:
# opens SONG.mid through the window, moves every track to "Convert tracks",
# presses Convert and saves the window as a PNG.
#   scripts/screenshot.sh [OUT.png] [SONG.mid]
#   SCALE=2 scripts/screenshot.sh ...     the window at 200 %
#   BUILD=build-x scripts/screenshot.sh   another build folder (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-window.png}")
song=$(realpath "${2:-testdata/midi/test-2-tracks-type-1.mid}")
build=${BUILD:-build}

cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target tonkari-window-driver midinote >/dev/null

QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=${SCALE:-1} \
  "$build/converter/qt/tonkari-window-driver" "$build/dist" "$song" --png "$out" >/dev/null
echo "screenshot: $out"
