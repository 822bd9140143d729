#!/usr/bin/env python3
"""Checks Fit on every bundled song.

For each MIDI file of the folder that tonkari-convert reads,
`--fit --tracks all` must exit 0 with a channel of at most 65,512 bytes and
no WARNING about the channel (no name the player's notes.h lacks), hear at
least as many notes as the best of the four modes alternation, average,
first and last that fits at the division 3.0 and the octave shift 2, and the
settings of its "Options:" line must give the same channel source byte for
byte. A file the program refuses must make --fit fail with an ERROR line.
Prints what Fit chose for each song.
"""

import argparse
import os
import re
import subprocess
import sys

PLAYER_BYTES = 65512
MODES = ["alternation", "average", "first", "last"]
HEARD = re.compile(r"^Notes heard: (\d+) of (\d+)$", re.MULTILINE)
SIZE = re.compile(r"^Data size: (\d+) octets?$", re.MULTILINE)
OPTIONS = re.compile(r"^Options: (.*)$", re.MULTILINE)
# What keeps a channel from a player file (the MIDI reader's repairs are
# WARNING lines too).
CHANNEL_WARNING = re.compile(r"^WARNING: (The channel takes|\d+ notes? of the channel)", re.MULTILINE)


def run(convert, args):
    return subprocess.run([convert] + args, capture_output=True)


def figures(result):
    err = result.stderr.decode("utf-8", "replace")
    heard = HEARD.search(err)
    size = SIZE.search(err)
    return (int(heard.group(1)) if heard else None, int(size.group(1)) if size else None,
            bool(CHANNEL_WARNING.search(err)), err)


def check(convert, song):
    """The faults found for one song, each a sentence."""
    fit = run(convert, [song, "--fit", "--tracks", "all"])
    heard, size, warned, err = figures(fit)
    if run(convert, [song, "--tracks-only"]).returncode != 0:
        # A file the program refuses: nothing to fit, said so.
        if fit.returncode != 1 or not err.startswith("ERROR: "):
            return [f"--fit on a refused file exits {fit.returncode}: {err.strip()}"]
        return None
    if fit.returncode != 0:
        return [f"--fit exits {fit.returncode}: {err.strip()}"]
    chosen = [line for line in err.splitlines() if line.startswith("Fit: ")]
    print(f"{os.path.basename(song)}: {chosen[0] if chosen else 'no Fit: line'}")
    faults = []
    if size is None or size > PLAYER_BYTES:
        faults.append(f"the channel takes {size} bytes")
    if warned:
        faults.append("a WARNING: " + err)
    best = 0
    for mode in MODES:
        plain = run(convert, [song, "--tracks", "all", "--mode", mode, "--division", "3.0", "--octaves", "2"])
        mode_heard, mode_size, mode_warned, _ = figures(plain)
        if plain.returncode == 0 and not mode_warned and mode_size is not None and mode_size <= PLAYER_BYTES:
            best = max(best, mode_heard)
    if heard is None or heard < best:
        faults.append(f"Fit hears {heard} notes, a mode at the division 3.0 hears {best}")
    options = OPTIONS.search(err)
    if not options:
        faults.append("no Options: line")
    else:
        again = run(convert, [song] + options.group(1).split())
        if again.returncode != 0 or again.stdout != fit.stdout:
            faults.append(f"the options {options.group(1)} give another channel")
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--convert", required=True)
    parser.add_argument("--midi-dir", required=True)
    args = parser.parse_args()
    failed = checked = 0
    for name in sorted(os.listdir(args.midi_dir)):
        if not name.endswith(".mid"):
            continue
        faults = check(args.convert, os.path.join(args.midi_dir, name))
        if faults is None:
            print(f"{name}: refused by the program")
            continue
        checked += 1
        for fault in faults:
            print(f"{name}: {fault}")
        failed += bool(faults)
    print(f"fit_corpus: {checked - failed} passed, {failed} failed")
    return 1 if failed or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
