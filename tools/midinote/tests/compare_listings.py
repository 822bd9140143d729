#!/usr/bin/env python3
"""Checks that two midinote programs give the same bytes for every MIDI file.

Runs both on each file of a folder (the candidate through --emulator, e.g.
a Windows midinote under wine) and compares the exit code, standard output,
standard error and the listing file byte for byte. Exits 77 (skipped) when
no reference program is given.
"""

import argparse
import os
import sys
import tempfile

from captured_run import run_captured

SKIPPED = 77


def run(command, song, listing):
    """Exit code, standard output, standard error and listing bytes (None: no listing)."""
    code, out, err = run_captured(command + [song, listing])
    written = None
    if os.path.exists(listing):
        with open(listing, "rb") as file:
            written = file.read()
        os.remove(listing)
    return code, out, err, written


def first_difference(reference, candidate):
    """Empty when both runs agree, else what differs first."""
    for what, ref, cand in zip(("exit code", "standard output", "standard error", "listing"), reference, candidate):
        if ref == cand:
            continue
        if isinstance(ref, bytes) and isinstance(cand, bytes):
            at = next((i for i, (a, b) in enumerate(zip(ref, cand)) if a != b), min(len(ref), len(cand)))
            return f"{what} differs at byte {at}: {ref[at:at + 40]!r} / {cand[at:at + 40]!r}"
        return f"{what}: {ref!r} / {cand!r}"
    return ""


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--midinote", required=True, help="the candidate program")
    parser.add_argument("--emulator", default="", help="runs the candidate, e.g. wine")
    parser.add_argument("--reference", default="", help="the program whose bytes the candidate must give")
    parser.add_argument("--midi-dir", required=True)
    args = parser.parse_args()
    if not args.reference:
        print("no reference midinote given: comparison skipped")
        return SKIPPED
    candidate = ([args.emulator] if args.emulator else []) + [args.midinote]
    failed = 0
    names = sorted(n for n in os.listdir(args.midi_dir) if n.endswith(".mid"))
    with tempfile.TemporaryDirectory() as scratch:
        listing = os.path.join(scratch, "temp.txt")
        for name in names:
            song = os.path.join(args.midi_dir, name)
            problem = first_difference(run([args.reference], song, listing), run(candidate, song, listing))
            failed += bool(problem)
            print(f"FAIL {name}: {problem}" if problem else f"same {name}")
    print(f"{len(names) - failed} same, {failed} different")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
