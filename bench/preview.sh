#!/usr/bin/env bash
# Times the previews of the largest bundled song (music21-k525MIDIMvt1.mid,
# all tracks): the piano roll (the roll model and its SVG, written), the
# channel's WAV and the tracks' WAV (rendered and written), each the best of
# several runs of tonkari-convert --times. Target: each under 100 ms.
#   bench/preview.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=7
song=testdata/midi/music21-k525MIDIMvt1.mid

if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target tonkari-convert midinote >/dev/null

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

for _ in $(seq $runs); do
  rm -f "$tmp"/song.*
  "$build/dist/tonkari-convert" "$song" --tracks all --times -o "$tmp/song.asm" \
    --roll "$tmp/song.svg" --wav "$tmp/song.wav" --wav-original "$tmp/song-tracks.wav" 2>>"$tmp/stages" >/dev/null
done

echo "song: $song, all tracks, division 3.0 ($(grep -m1 '^Notes heard' "$tmp/stages"))"
echo "files: roll $(stat -c %s "$tmp/song.svg") bytes ($(grep -c '<rect ' "$tmp/song.svg") rects)," \
  "channel WAV $(stat -c %s "$tmp/song.wav") bytes, tracks WAV $(stat -c %s "$tmp/song-tracks.wav") bytes"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
for stage in roll wav wav-original; do
  awk -v stage="$stage" -v runs="$runs" '
    $1 == "time" && $2 == stage { ms = $3 * 1000; if (best == "" || ms < best) best = ms; sum += ms }
    END { printf "%-13s best of %d: %6.1f ms  (mean %6.1f ms)  %s\n", stage, runs, best, sum / runs,
                  best < 100 ? "under 100 ms" : "OVER 100 ms" }' "$tmp/stages"
done
