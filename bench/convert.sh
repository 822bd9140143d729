#!/usr/bin/env bash
# Times tonkari-convert on a large generated MIDI file (100,000 notes over
# 10 minutes in 16 tracks) at division 1.0, stage by stage (with the page
# faults of each stage: fresh memory is costly on small pages), and compares
# the whole conversion (listing included) with midicsv reading the same file,
# and times the walk of the modes that pick one note (the added modes against
# first note).
#   bench/convert.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=3

if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target tonkari-convert midinote >/dev/null
command -v midicsv >/dev/null || { echo "bench: midicsv is missing (scripts/setup.sh installs it)" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
song=$tmp/large.mid

python3 - "$song" <<'PY'
import random, struct, sys

NOTES, TRACKS, SECONDS, PPQ = 100_000, 16, 600, 480
TICKS = SECONDS * 2 * PPQ            # 120 bpm: two quarter notes a second
random.seed(1)

def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))

def chunk(kind, body):
    return kind + struct.pack(">I", len(body)) + body

def track(events):
    body, now = bytearray(), 0
    for tick, data in sorted(events, key=lambda e: e[0]):
        body += vlq(tick - now) + data
        now = tick
    return chunk(b"MTrk", bytes(body + vlq(0) + b"\xff\x2f\x00"))

tracks = [track([(0, b"\xff\x51\x03\x07\xa1\x20")])]     # 500000 us per quarter
per_track = NOTES // TRACKS
for t in range(TRACKS):
    channel, gap = t % 16, TICKS // per_track
    low = 36 + (t % 4) * 12
    events = []
    for i in range(per_track):
        start = i * gap
        length = random.randint(gap // 2, gap)
        key = random.randint(low, low + 24)
        events.append((start, bytes([0x90 | channel, key, 100])))
        events.append((start + length, bytes([0x80 | channel, key, 0])))
    tracks.append(track(events))
header = chunk(b"MThd", struct.pack(">HHH", 1, len(tracks), PPQ))
open(sys.argv[1], "wb").write(header + b"".join(tracks))
PY

best() { sort -n | head -1; }
seconds() { local start=$(date +%s.%N); "$@" >/dev/null 2>&1; echo "$(date +%s.%N) - $start" | bc -l; }

midicsv_time=$(for _ in $(seq $runs); do seconds midicsv "$song"; done | best)
convert_time=$(for _ in $(seq $runs); do
  seconds "$build/dist/tonkari-convert" "$song" --tracks all --division 1.0 -o "$tmp/large.asm"
done | best)
"$build/dist/tonkari-convert" "$song" --tracks all --division 1.0 --times -o "$tmp/large.asm" 2>"$tmp/stages" >/dev/null

echo "input: $(stat -c %s "$song") bytes, 100000 notes, 16 tracks, 10 minutes; division 1.0"
grep -E '^(MIDI tempo|Tonkari tempo|Notes lost|Data size)' "$tmp/stages"
echo "stages of one run (open = intake with midinote, listing read, track search):"
grep '^time' "$tmp/stages" | sed 's/^time /  /'
printf 'midicsv            best of %d: %.3f s\n' "$runs" "$midicsv_time"
printf 'tonkari-convert    best of %d: %.3f s (whole command)\n' "$runs" "$convert_time"
printf 'ratio tonkari-convert / midicsv: %.2fx (target < 2x)\n' "$(echo "$convert_time / $midicsv_time" | bc -l)"

# The walk of each mode that picks one note (ConvertData), best of the runs:
# the added modes should cost no more a step than first note.
echo "ConvertData by mode (best of $runs; arpeggio 20 ms, separated repeats as marked):"
for mode in first highest lowest arpeggio "highest --separate-repeats"; do
  walk=$(for _ in $(seq $runs); do
    # shellcheck disable=SC2086
    "$build/dist/tonkari-convert" "$song" --tracks all --division 1.0 --times --mode $mode -o "$tmp/mode.asm" \
      2>&1 >/dev/null | awk '$1 == "time" && $2 == "ConvertData" { print $3 }'
  done | best)
  printf '  %-28s %s\n' "$mode" "$walk"
done
