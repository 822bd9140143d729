#!/usr/bin/env python3
"""Checks that every bundled song plays on the calculator as long as it lasts.

Each MIDI file with notes in the given folders is converted with
tonkari-convert at the division 3.0 (--tracks all --mode first). On the
calculator a step lasts 360 / T ms, T the Tonkari tempo, so the channel plays
for (sum of the pair durations) x 360 / T ms. That must be within 1 % of the end of the file's last note in
real time, as midicsv shows the file (timed exactly through its tempo map),
or within 3 steps for a very short song. Exits 77 (skipped) when midicsv is
not installed.
"""

import argparse
import os
import re
import struct
import subprocess
import sys
import tempfile

from midicsv_notes import Song, read_csv

SKIPPED = 77
ARGUMENTS = ["--tracks", "all", "--division", "3.0", "--mode", "first"]
STEP_MS_AT_TEMPO_1 = 360
TOLERANCE = 0.01
TOLERANCE_STEPS = 3
# Files midicsv reads but the converter refuses on purpose, with the reason.
REFUSED = {"MIDIBadHeaderSMTPE.mid": "invalid frame rate"}
PAIR_LINE = re.compile(r"^\tdc\.b\t[^,\s]+,(\d+)\r?$", re.MULTILINE)
TEMPO_LINE = re.compile(r"^Tonkari tempo: (\d+)$", re.MULTILINE)


def midi_chunks_only(path, scratch):
    """A copy of the file without the chunks that are neither MThd nor MTrk
    (which midicsv refuses and players skip), or None when the chunks do not
    parse."""
    with open(path, "rb") as f:
        data = f.read()
    kept, at = b"", 0
    while at + 8 <= len(data):
        kind, length = data[at:at + 4], struct.unpack(">I", data[at + 4:at + 8])[0]
        if at + 8 + length > len(data):
            return None
        if kind in (b"MThd", b"MTrk"):
            kept += data[at:at + 8 + length]
        at += 8 + length
    if at != len(data) or not kept.startswith(b"MThd"):
        return None
    copy = os.path.join(scratch, os.path.basename(path))
    with open(copy, "wb") as f:
        f.write(kept)
    return copy


def real_notes(midicsv, path, scratch):
    """The file's notes as midicsv shows them, or None when it cannot read
    the file even without its unknown chunks."""
    rows = read_csv(midicsv, path)
    if rows is None:
        copy = midi_chunks_only(path, scratch)
        rows = read_csv(midicsv, copy) if copy else None
    return Song(rows).notes if rows is not None else None


def played(convert, folder, name):
    """(steps, Tonkari tempo) of the converted song, or an error text."""
    run = subprocess.run([convert, name] + ARGUMENTS, cwd=folder, stdin=subprocess.DEVNULL,
                         capture_output=True, text=True, timeout=300)
    if run.returncode != 0:
        return " / ".join(run.stderr.strip().splitlines()) or f"exit {run.returncode}"
    tempo = TEMPO_LINE.search(run.stderr)
    if not tempo or int(tempo.group(1)) <= 0:
        return f"no usable Tonkari tempo in: {run.stderr.strip()!r}"
    return sum(int(steps) for steps in PAIR_LINE.findall(run.stdout)), int(tempo.group(1))


def check_file(args, folder, name, scratch):
    """(verdict, table row or reason): verdict is ok, FAIL or skip."""
    notes = real_notes(args.midicsv, os.path.join(folder, name), scratch)
    if notes is None:
        return "skip", "midicsv cannot read it"
    if not notes:
        return "skip", "no notes"
    result = played(args.convert, folder, name)
    if name in REFUSED:
        if isinstance(result, str) and REFUSED[name] in result:
            return "skip", f"refused as meant: {result}"
        return "FAIL", f"expected a refusal ({REFUSED[name]}), got {result!r}"
    if isinstance(result, str):
        return "FAIL", f"tonkari-convert failed: {result}"
    steps, tempo = result
    step_ms = STEP_MS_AT_TEMPO_1 / tempo
    played_ms = steps * step_ms
    real_ms = float(max(end for _, _, _, end in notes))
    allowed = max(TOLERANCE * real_ms, TOLERANCE_STEPS * step_ms)
    row = (f"tempo {tempo:3d}  steps {steps:7d}  played {played_ms / 1000:9.3f} s  "
           f"real {real_ms / 1000:9.3f} s  {100 * (played_ms - real_ms) / real_ms:+7.2f} %")
    return ("ok" if abs(played_ms - real_ms) <= allowed else "FAIL"), row


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--convert", required=True)
    parser.add_argument("--midicsv", default="")
    parser.add_argument("--midi-dir", required=True, action="append", help="may be given again")
    args = parser.parse_args()
    args.convert = os.path.abspath(args.convert)  # it runs in the MIDI folder
    if not args.midicsv or not os.access(args.midicsv, os.X_OK):
        print("midicsv is not installed: playback length check skipped")
        return SKIPPED
    passed = failed = 0
    with tempfile.TemporaryDirectory() as scratch:
        for folder in args.midi_dir:
            for name in sorted(n for n in os.listdir(folder) if n.endswith(".mid")):
                verdict, text = check_file(args, folder, name, scratch)
                print(f"{verdict:4s} {name:36s} {text}")
                passed += verdict == "ok"
                failed += verdict == "FAIL"
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
