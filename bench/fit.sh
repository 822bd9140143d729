#!/usr/bin/env bash
# Times Fit (tonkari-convert --fit --tracks all) on one core on two generated
# songs of 20,000 notes: "band", 4 tracks over 5 minutes (a melody, chords, a
# bass and drums), and "crowd", 8 tracks of random notes of 20 to 170 ms over
# 10 minutes, where the finer divisions do not fit. For each: what Fit chose,
# the stage times of one run ("fit" is the search itself) and the best time
# of the whole command.
#   bench/fit.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=3

if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target tonkari-convert midinote >/dev/null

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

PYTHONPATH=bench python3 - "$tmp" <<'PY'
import random, sys

from midi_file import track, write_song

PPQ = 480  # at 120 bpm: two quarter notes a second

def note(events, channel, start, length, key):
    events.append((start, bytes([0x90 | channel, key, 100])))
    events.append((start + length, bytes([0x80 | channel, key, 0])))

def song(path, parts):
    write_song(path, [track(events) for events in parts], PPQ)

random.seed(1)
ticks = 300 * 2 * PPQ
band = []
# (channel, lowest key, notes at once, share of the 20,000 notes)
for channel, low, chord, share in [(0, 72, 1, 0.35), (1, 55, 3, 0.35), (2, 36, 1, 0.1), (9, 35, 1, 0.2)]:
    count = int(20_000 * share) // chord
    gap = ticks // count
    events = []
    for i in range(count):
        length = random.randint(gap // 2, gap)
        for voice in range(chord):
            note(events, channel, i * gap, length, random.randint(low, low + 12) + 4 * voice)
    band.append(events)
song(sys.argv[1] + "/band.mid", band)

ticks = 600 * 2 * PPQ
crowd = []
for channel in range(8):
    events = []
    for _ in range(2500):
        note(events, channel, random.randint(0, ticks), random.randint(PPQ // 25, PPQ // 3), random.randint(12, 127))
    crowd.append(events)
song(sys.argv[1] + "/crowd.mid", crowd)
PY

best() { sort -n | head -1; }
seconds() { local start=$(date +%s.%N); "$@" >/dev/null 2>&1; echo "$(date +%s.%N) - $start" | bc -l; }
fit() { taskset -c 0 "$build/dist/tonkari-convert" "$tmp/$1.mid" --fit --tracks all --times -o "$tmp/$1.asm"; }

for name in band crowd; do
  fit_time=$(for _ in $(seq $runs); do seconds fit "$name"; done | best)
  fit "$name" 2>"$tmp/stages" >/dev/null
  echo "$name: 20000 notes; --fit --tracks all on one core"
  grep -E '^(Fit|Options)' "$tmp/stages" | sed 's/^/  /'
  grep -E '^time (open|fit|total) ' "$tmp/stages" | sed 's/^time /  /'
  printf '  whole command, best of %d: %.3f s (target: the search under 1 s)\n' "$runs" "$fit_time"
done
