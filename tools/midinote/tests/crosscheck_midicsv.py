#!/usr/bin/env python3
"""Cross-checks the notes midinote lists against Debian's midicsv.

For every MIDI file in a folder, the notes that midicsv shows (paired and
timed exactly in midicsv_notes) are compared as (track, key, start ms, end
ms) with the "Note" lines (and "Unlisted note" Info lines) of midinote's
listing. The listing counts time at 120 beats per minute of the song's
opening tempo: real ms times W / 120, W the whole bpm of its "Tempo" lines,
which is worked out here from the file's opening tempo. Exits 77 (skipped)
when midicsv is not installed. A Windows midinote runs through --emulator
(wine).
"""

import argparse
import collections
import os
import re
import sys
import tempfile
from fractions import Fraction

from captured_run import run_captured
from midicsv_notes import Song, listing_whole_bpm, read_csv

SKIPPED = 77
# Files midicsv cannot read; the corpus test checks them against SOURCES.md.
MIDICSV_REJECTS = {"test-non-midi-track.mid", "test-not-a-midi-file.mid"}
# Files midicsv reads but midinote refuses on purpose, with the reason.
MIDINOTE_REJECTS = {"MIDIBadHeaderSMTPE.mid": "invalid frame rate"}
NAMES = ["c", "c#", "d", "d#", "e", "f", "f#", "g", "g#", "a", "a#", "b"]
NOTE_LINE = re.compile(r"^Note\t(\d+)ms\tT(\d\d)\tC (\d+)ms\t([a-g]#?)(\d)\tVel \d+$")
UNLISTED_LINE = re.compile(r"^Info\t(\d+)ms\tT(\d\d)\tUnlisted note\tkey (\d+)\tlength (\d+)ms\t")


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
    command = ([args.emulator] if args.emulator else []) + [args.midinote, path, output]
    returncode, _, stderr = run_captured(command)
    stderr = stderr.decode(errors="replace")
    rows = read_csv(args.midicsv, path)
    if rows is None:
        if name not in MIDICSV_REJECTS:
            return "midicsv rejects a file that is not known to be broken"
        return None
    if name in MIDINOTE_REJECTS:
        expected = MIDINOTE_REJECTS[name]
        if returncode == 1 and expected in stderr and not os.path.exists(output):
            return ""
        return f"expected midinote to refuse it ({expected}), got: {returncode} {stderr!r}"
    if returncode != 0:
        return f"midinote failed: {stderr.strip()}"
    song = Song(rows)
    scale = Fraction(listing_whole_bpm(song.opening_us), 120)
    reference = [(track, key, start * scale, end * scale) for track, key, start, end in song.notes]
    with open(output, newline="", encoding="ascii") as listing:
        return compare(reference, listed_notes(listing.read()))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--midinote", required=True)
    parser.add_argument("--midicsv", default="")
    parser.add_argument("--emulator", default="", help="runs --midinote, e.g. wine for a Windows build")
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
