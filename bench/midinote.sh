#!/usr/bin/env bash
# Times midinote against Debian's midicsv on one large generated MIDI file
# (format 1, 16 tracks, 500,000 notes, tempo changes, running status) and
# prints both CPU times (user + system, best of RUNS) and their ratio; the
# target is <= 1.0x.
#   bench/midinote.sh [RUNS]      (default 3; $MIDINOTE picks the binary)
set -euo pipefail
cd "$(dirname "$0")/.."

runs="${1:-3}"
midinote="${MIDINOTE:-build/dist/bin/midinote}"
if [ ! -x "$midinote" ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build --target midinote >/dev/null
fi
if ! command -v midicsv >/dev/null; then
  echo "bench: midicsv is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

python3 - "$work" "$midinote" "$runs" <<'PY'
import os, struct, subprocess, sys, time

work, midinote, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
TRACKS, NOTES = 16, 500_000

def varlen(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, 0x80 | (value & 0x7F))
        value >>= 7
    return bytes(out)

def chunk(kind, data):
    return kind + struct.pack(">I", len(data)) + data

def track(number, notes):
    """Back-to-back notes on one channel, note-offs as velocity 0; the first
    track also changes tempo every 2000 notes."""
    channel = number % 16
    status = bytes([0x90 | channel])
    events = bytearray()
    for i in range(notes):
        key = 36 + (i * 7 + number) % 60
        if number == 0 and i % 2000 == 0:
            tempo = 400000 + (i // 2000 % 7) * 50000
            events += varlen(0) + b"\xff\x51\x03" + tempo.to_bytes(3, "big")
            events += varlen(0) + status + bytes([key, 90])
        elif i == 0:
            events += varlen(0) + status + bytes([key, 90])
        else:
            events += varlen(0) + bytes([key, 90])  # running status
        events += varlen(60 + (i % 4) * 60) + bytes([key, 0])
    events += varlen(0) + b"\xff\x2f\x00"
    return chunk(b"MTrk", bytes(events))

path = os.path.join(work, "large.mid")
with open(path, "wb") as out:
    out.write(chunk(b"MThd", struct.pack(">HHH", 1, TRACKS, 480)))
    for number in range(TRACKS):
        out.write(track(number, NOTES // TRACKS))

def cpu_seconds(command):
    """User + system CPU time of one run: steadier than wall time on a busy machine."""
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"bench: {command[0]} failed")
    return usage.ru_utime + usage.ru_stime

def line_count(path):
    with open(path, "rb") as f:
        return sum(1 for _ in f)

size = os.path.getsize(path)
listing, events = os.path.join(work, "listing.txt"), os.path.join(work, "events.csv")
mine, theirs = [], []
for _ in range(runs):  # alternated, so both see the same load
    mine.append(cpu_seconds([midinote, path, listing]))
    theirs.append(cpu_seconds(["midicsv", path, events]))
mine, theirs = min(mine), min(theirs)
mine_lines, their_lines = line_count(listing), line_count(events)
print(f"input:    {size:,} bytes, {TRACKS} tracks, {NOTES:,} notes")
print(f"midinote: {mine:.3f} s CPU (best of {runs}), {mine_lines:,} lines")
print(f"midicsv:  {theirs:.3f} s CPU (best of {runs}), {their_lines:,} lines")
print(f"ratio midinote/midicsv: {mine / theirs:.2f}x (target <= 1.0x)")
PY
