#!/usr/bin/env bash
# Times the two stages of tonkari-convert that grow with voices x time, on
# generated songs where VOICES notes (tracks of 64 keys from c1) sound at
# once for MINUTES minutes, each voice struck again every 1 to 8 seconds:
# the Average frequency walk (the conversion alone) and the tracks' audio
# (--wav-original, the conversion included). Each size is run once; the
# figures per voice-minute show how the cost grows.
#   bench/voices.sh [BUILD_DIR] [CONVERT]   (defaults: build, its tonkari-convert)
#   SIZES="256x5 2048x5 2048x20" bench/voices.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
convert=${2:-$build/dist/tonkari-convert}
sizes=${SIZES:-"512x5 2048x5 2048x10"}

if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target tonkari-convert midinote >/dev/null

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

make_song() {  # VOICES MINUTES FILE
  PYTHONPATH=bench python3 - "$@" <<'PY'
import random, sys

from midi_file import track, write_song

voices, minutes, path = int(sys.argv[1]), float(sys.argv[2]), sys.argv[3]
PPQ = 480
end = int(minutes * 60 * 2 * PPQ)  # 120 bpm: two quarter notes a second
random.seed(voices)

tracks = []
for number in range((voices + 63) // 64):
    channel = number % 16
    events = []
    for key in range(24, 24 + min(64, voices - 64 * number)):
        t = 0
        while t < end:
            length = min(random.randint(2 * PPQ, 16 * PPQ), end - t)
            events.append((t, 0x90 | channel, key, 64))
            events.append((t + length, 0x80 | channel, key, 0))
            t += length
    events.sort(key=lambda e: (e[0], e[1] & 0xF0))  # a key's end before its next start
    tracks.append(track([(t, bytes([status, key, velocity])) for t, status, key, velocity in events]))
write_song(path, tracks, PPQ, tempo_track=False)
PY
}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors; $convert"
printf '%-8s %-8s %-26s %-26s\n' voices minutes "average walk" "tracks' audio"
for size in $sizes; do
  voices=${size%x*} minutes=${size#*x}
  song=$tmp/song-$size.mid
  make_song "$voices" "$minutes" "$song"
  measure() {  # prints "SECONDS s MB MB (MS ms per voice-minute)"
    /usr/bin/time -f "%e %M" -o "$tmp/time" "$convert" "$song" --tracks all "$@" >/dev/null 2>"$tmp/err" ||
      { echo "failed: $(head -1 "$tmp/err")"; return; }
    read -r seconds kb <"$tmp/time"
    awk -v s="$seconds" -v kb="$kb" -v vm="$((voices))*$minutes" 'BEGIN {
      split(vm, f, "*"); printf "%6.1f s %5d MB %6.2f ms/vm", s, kb / 1024, 1000 * s / (f[1] * f[2]) }'
  }
  walk=$(measure --mode average --division 3)
  audio=$(measure --division 3 --wav-original "$tmp/o.wav")
  printf '%-8s %-8s %-26s %-26s\n' "$voices" "$minutes" "$walk" "$audio"
done
