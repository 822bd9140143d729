#!/usr/bin/env python3
"""Cross-checks the notes midinote lists against Debian's midicsv.

For every MIDI file in a folder, midicsv's CSV events are paired into notes
here (per track, channel and key, first in first out), their ticks turned into
exact milliseconds with the file's tempo map, and compared as (track, key,
start ms, end ms) with the "Note" lines (and "Unlisted note" Info lines) of
midinote's listing. Exits 77 (skipped) when midicsv is not installed.
"""

import argparse
import collections
import csv
import os
import re
import subprocess
import sys
import tempfile
from fractions import Fraction

SKIPPED = 77
# Files midicsv cannot read; the corpus test checks them against SOURCES.md.
MIDICSV_REJECTS = {"test-non-midi-track.mid", "test-not-a-midi-file.mid"}
# Files midicsv reads but midinote refuses on purpose, with the reason.
MIDINOTE_REJECTS = {"MIDIBadHeaderSMTPE.mid": "invalid frame rate"}
NAMES = ["c", "c#", "d", "d#", "e", "f", "f#", "g", "g#", "a", "a#", "b"]
NOTE_LINE = re.compile(r"^Note\t(\d+)ms\tT(\d\d)\tC (\d+)ms\t([a-g]#?)(\d)\tVel \d+$")
UNLISTED_LINE = re.compile(r"^Info\t(\d+)ms\tT(\d\d)\tUnlisted note\tkey (\d+)\tlength (\d+)ms\t")


def read_csv(midicsv, path):
    """midicsv's rows for a file, or None when midicsv rejects it."""
    run = subprocess.run([midicsv, path], capture_output=True)
    if run.returncode != 0:
        return None
    text = run.stdout.decode("latin-1")
    return [[field.strip() for field in row] for row in csv.reader(text.splitlines(), skipinitialspace=True)]


class TempoMap:
    """Exact milliseconds of ticks for one sequence."""

    def __init__(self, division, tempos):
        if division < 0:
            raw = division & 0xFFFF
            fps, ticks_per_frame = 256 - (raw >> 8), raw & 0xFF
            frame_ms = Fraction(1001, 30) if fps == 29 else Fraction(1000, fps)
            self.segments = [(0, Fraction(0), frame_ms / ticks_per_frame)]
            return
        self.segments = [(0, Fraction(0), Fraction(500000, 1000 * division))]
        for tick, us in sorted(tempos, key=lambda t: t[0]):
            start, ms, per_tick = self.segments[-1]
            new_per_tick = Fraction(us, 1000 * division)
            if tick == start:
                self.segments[-1] = (start, ms, new_per_tick)
            else:
                self.segments.append((tick, ms + (tick - start) * per_tick, new_per_tick))

    def ms(self, tick):
        start, ms, per_tick = [s for s in self.segments if s[0] <= tick][-1]
        return ms + (tick - start) * per_tick


def reference_notes(rows):
    """(track, key, start ms, end ms) of every note in midicsv's rows."""
    header = next(row for row in rows if row[2] == "Header")
    file_format, division = int(header[3]), int(header[5])
    tracks = collections.defaultdict(list)
    for row in rows:
        if int(row[0]) > 0:
            tracks[int(row[0])].append(row)
    by_channel = file_format == 0 and len(tracks) == 1
    tempos = {number: [(int(r[1]), int(r[3])) for r in events if r[2] == "Tempo"]
              for number, events in tracks.items()}
    shared = TempoMap(division, [t for number in sorted(tempos) for t in tempos[number]])
    notes = []
    for number, events in tracks.items():
        tempo_map = TempoMap(division, tempos[number]) if file_format == 2 else shared
        sounding = collections.defaultdict(collections.deque)
        end_tick = 0
        for row in events:
            tick, kind = int(row[1]), row[2]
            end_tick = tick
            if kind not in ("Note_on_c", "Note_off_c"):
                continue
            channel, key, velocity = int(row[3]), int(row[4]), int(row[5])
            queue = sounding[(channel, key)]
            if kind == "Note_on_c" and velocity > 0:
                queue.append([channel, key, tick])
            elif queue:
                channel, key, start = queue.popleft()
                notes.append((number, channel, key, start, tick, tempo_map))
        for queue in sounding.values():
            for channel, key, start in queue:
                notes.append((number, channel, key, start, end_tick, tempo_map))
    return [(channel + 1 if by_channel else number, key, tempo_map.ms(start), tempo_map.ms(end))
            for number, channel, key, start, end, tempo_map in notes]


def listed_notes(listing):
    """(track, key, start ms, end ms) of every note in a midinote listing."""
    notes = []
    for line in listing.split("\r\n")[2:]:
        match = NOTE_LINE.match(line)
        if match:
            start, track, duration, name, octave = match.groups()
            key = 12 * (int(octave) + 1) + NAMES.index(name)
        else:
            match = UNLISTED_LINE.match(line)
            if not match:
                continue
            start, track, key, duration = match.groups()
        notes.append((int(track), int(key), int(start), int(start) + int(duration)))
    return notes


def rounded(ms):
    """The whole ms a value may be written as: both neighbours of an exact .5."""
    floor = ms.numerator // ms.denominator
    if ms - floor == Fraction(1, 2):
        return (floor, floor + 1)
    return (floor + 1,) if ms - floor > Fraction(1, 2) else (floor,)


def compare(reference, listed):
    """Empty when the notes agree, else a description of the first difference."""
    remaining = collections.Counter(listed)
    for track, key, start, end in sorted(reference):
        match = next(((track, key, s, e) for s in rounded(start) for e in rounded(end)
                      if remaining[(track, key, s, e)] > 0), None)
        if match is None:
            return f"midicsv note T{track:02d} key {key} {float(start):.3f}..{float(end):.3f} ms not listed"
        remaining[match] -= 1
    extra = [note for note, count in remaining.items() if count > 0]
    return f"listed notes midicsv does not have: {extra[:3]}" if extra else ""


def check_file(args, name, scratch):
    path = os.path.join(args.midi_dir, name)
    output = os.path.join(scratch, name + ".txt")
    run = subprocess.run([args.midinote, path, output], capture_output=True, text=True)
    rows = read_csv(args.midicsv, path)
    if rows is None:
        if name not in MIDICSV_REJECTS:
            return "midicsv rejects a file that is not known to be broken"
        return None
    if name in MIDINOTE_REJECTS:
        expected = MIDINOTE_REJECTS[name]
        if run.returncode == 1 and expected in run.stderr and not os.path.exists(output):
            return ""
        return f"expected midinote to refuse it ({expected}), got: {run.returncode} {run.stderr!r}"
    if run.returncode != 0:
        return f"midinote failed: {run.stderr.strip()}"
    with open(output, newline="", encoding="ascii") as listing:
        return compare(reference_notes(rows), listed_notes(listing.read()))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--midinote", required=True)
    parser.add_argument("--midicsv", default="")
    parser.add_argument("--midi-dir", required=True)
    args = parser.parse_args()
    if not args.midicsv or not os.access(args.midicsv, os.X_OK):
        print("midicsv is not installed: cross-check skipped")
        return SKIPPED
    passed = failed = 0
    with tempfile.TemporaryDirectory() as scratch:
        for name in sorted(n for n in os.listdir(args.midi_dir) if n.endswith(".mid")):
            problem = check_file(args, name, scratch)
            if problem is None:
                print(f"skip {name}: midicsv rejects it; checked by the corpus test")
            elif problem:
                failed += 1
                print(f"FAIL {name}: {problem}")
            else:
                passed += 1
                print(f"ok   {name}")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
