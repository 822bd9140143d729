#!/usr/bin/env bash
# Starts the window program of an unpacked Windows program folder under wine
# with SONG named on its command line (as "Open with" does), moves every
# track to "Convert tracks" and presses Convert, with the window's default
# settings. Checks that the viewer shows the channel source with the bytes
# of EXPECTED, closes the viewer, and that the piano roll then shows the
# channel; leaves a picture of the display in OUT.png.
#   tests/windows/smoke_window.sh FOLDER SONG.mid EXPECTED.asm OUT.png
# Needs WINE, WINEPREFIX and DISPLAY (scripts/lib/wine.sh sets them) and the
# cross build's test helper win32_press.exe.
set -euo pipefail
folder=$1 song=$2 expected=$3 out=$4
press=${PRESS:-build-win/converter/win32/win32_press.exe}
mkdir -p "$(dirname "$out")"
base=$(basename "${song%.*}")
shown="$folder/bin/shown/$base.asm"
rm -f "$shown"

fail() {
  echo "smoke_window: $*" >&2
  exit 1
}

# Pixels of the colour the roll paints the channel's runs with.
channel_pixels() {
  xwd -root -silent -display "$DISPLAY" | convert xwd:- "$out"
  convert "$out" -fill black +opaque "#1F2A6B" -fill white -opaque "#1F2A6B" \
    -format "%[fx:round(mean*w*h)]" info:
}

viewer_running() {
  pgrep -f "notepad.exe .*shown.$base.asm" >/dev/null
}

"$WINE" "$folder/tonkari-converter.exe" "$song" &
program=$!
trap 'kill $program 2>/dev/null || true' EXIT

title="Tonkari MIDI Converter ($base)"
"$WINE" "$press" "$title" ">" 60 --select-all 1
"$WINE" "$press" "$title" "Convert" 30

for _ in $(seq 120); do viewer_running && break; sleep 0.5; done
viewer_running || fail "the viewer never showed $shown"
cmp "$expected" "$shown" || fail "the window's channel source differs from $expected"

# Without a window manager the viewer lies over the main window.
pkill -f "notepad.exe .*shown.$base.asm"
for _ in $(seq 20); do
  pixels=$(channel_pixels)
  if [ "$pixels" -gt 500 ]; then
    echo "smoke_window: $title converted to the same bytes as on Linux; the roll shows the channel ($out)"
    exit 0
  fi
  sleep 0.5
done
fail "the roll of $title shows no channel (picture: $out)"
