#!/usr/bin/env python3
"""Checks the piano roll of tonkari-convert --roll with an XML parser.

For each song: the picture must parse as XML, be titled with the song's file
name, and hold one <rect> per note of the chosen tracks (the notes the
figures count, those unheard marked) and one per run of the channel (its
consecutive pairs of one note, pauses left out), read from the channel
source written beside it.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

SVG = "{http://www.w3.org/2000/svg}"
# Song, arguments; the first is copied under a name that needs escaping.
ESCAPED_NAME = "chords & <more> \"x\".mid"
# Windows forbids < > and " in file names.
ESCAPED_WINDOWS_NAME = "chords & 'more' é.mid"
CASES = [
    ("test-multichannel-chords-0.mid", ESCAPED_NAME, ["--tracks", "all", "--division", "50"]),
    ("music21-k525MIDIMvt1.mid", None, ["--tracks", "all"]),
    ("music21-cs1-1pre.mid", None, ["--tracks", "2", "--division", "100", "--mode", "last"]),
]


def channel_runs(asm):
    """Runs of the channel source: consecutive pairs of one note, no pauses."""
    notes = re.findall(r"^\tdc\.b\t([^,\r\n]+),\d+\r$", asm, re.M)
    runs = [note for i, note in enumerate(notes) if i == 0 or notes[i - 1] != note]
    return sum(1 for note in runs if note != "pause")


def check(convert, song, args, work):
    """`convert` is the command that runs tonkari-convert, as a list."""
    svg_path = os.path.join(work, "roll.svg")
    asm_path = os.path.join(work, "channel.asm")
    done = subprocess.run(convert + [song] + args + ["--roll", svg_path, "-o", asm_path],
                          capture_output=True, text=True)
    if done.returncode != 0:
        return [f"{song}: exit {done.returncode}: {done.stderr}"]
    heard = re.search(r"^Notes heard: (\d+) of (\d+)$", done.stderr, re.M)
    with open(asm_path, newline="") as source:
        runs = channel_runs(source.read())
    root = ET.parse(svg_path).getroot()  # raises on a picture that is not XML
    rects = [rect.get("class", "") for rect in root.iter(SVG + "rect")]
    notes = [cls for cls in rects if cls.startswith("t")]
    found = {
        "title": root.find(SVG + "title").text,
        "notes": len(notes),
        "unheard": sum(1 for cls in notes if cls.split()[-1] == "u"),
        "runs": rects.count("r"),
        "other rects": len(rects) - len(notes) - rects.count("r"),
    }
    expected = {
        "title": os.path.basename(song),
        "notes": int(heard.group(2)),
        "unheard": int(heard.group(2)) - int(heard.group(1)),
        "runs": runs,
        "other rects": 0,
    }
    return [f"{os.path.basename(song)}: {key} {found[key]!r}, expected {expected[key]!r}"
            for key in expected if found[key] != expected[key]]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--convert", required=True)
    parser.add_argument("--emulator", default="", help="runs --convert, e.g. wine for a Windows build")
    parser.add_argument("--midi", required=True)
    options = parser.parse_args()
    convert = ([options.emulator] if options.emulator else []) + [options.convert]
    faults = []
    with tempfile.TemporaryDirectory(prefix="tonkari-roll-") as work:
        for name, copy_as, args in CASES:
            song = os.path.join(options.midi, name)
            if copy_as:
                if options.convert.endswith(".exe"):
                    copy_as = ESCAPED_WINDOWS_NAME
                song = shutil.copy(song, os.path.join(work, copy_as))
            faults += check(convert, song, args, work)
    for fault in faults:
        print(fault)
    print(f"{len(CASES)} songs, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
