#!/usr/bin/env bash
# Installs what is missing, builds, and runs the converter.
#   scripts/run.sh [SONG.mid]
# With a display, the window program opens SONG.mid when one is given (its
# Open dialog starts in the folder of SONG.mid, by default the bundled
# samples). Without one, the headless front end converts SONG.mid and prints
# the channel source. Only the programs are built, not the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
song=$(realpath "${1:-testdata/midi/test-2-tracks-type-1.mid}")

scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
cmake --build build -j "$(nproc)"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x build/dist/tonkari-converter ]; then
  cd "$(dirname "$song")"
  exec "$root/build/dist/tonkari-converter" ${1:+"$song"}
fi

echo "run: no display found; converting $song with tonkari-convert instead" >&2
"$root/build/dist/tonkari-convert" "$song"
exec "$root/build/dist/tonkari-convert" "$song" --tracks all --division 3.0 --octaves 2 --mode alternation --format asm
