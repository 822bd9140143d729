#!/usr/bin/env python3
"""Runs the Windows tonkari-convert.exe (under wine) and the Linux
tonkari-convert on the same songs and compares every byte they write:
channel sources saved with -o, and player files built with build.bat,
asm.exe and vpack.exe of the Windows program folder.

The golden corpus covers standard output and error; this covers the files.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

SONGS = ("music21-k525MIDIMvt1.mid", "test-2-tracks-type-1.mid", "music21-test10.mid")
# The channel files written, by name; ch1.asm and ch2.asm then make the players.
SETTINGS = (
    ("ch1.asm", ["--mode", "alternation", "--format", "asm"]),
    ("ch2.asm", ["--mode", "last", "--format", "asm", "--division", "1.5", "--octaves", "0"]),
    ("ch3.c", ["--mode", "average", "--format", "c", "--division", "10"]),
)
PLAYERS = (
    ("mono.89y", ["--mono", "ch1.asm"]),
    ("stereo.9xy", ["--stereo", "ch1.asm", "ch2.asm", "--name", "Kleine Nachtmusik", "--tempo", "150"]),
)
TIMEOUT_S = 300


def run(argv, cwd):
    done = subprocess.run(argv, cwd=cwd, stdin=subprocess.DEVNULL, capture_output=True, timeout=TIMEOUT_S)
    return done.returncode, done.stdout, done.stderr


class Side:
    """One front end: how to start it and the folder its files go to."""

    def __init__(self, name, argv, folder):
        self.name, self.argv, self.folder = name, argv, folder
        os.makedirs(folder)

    def convert(self, args):
        return run(self.argv + args, self.folder)

    def read(self, name):
        path = os.path.join(self.folder, name)
        if not os.path.isfile(path):
            return None
        with open(path, "rb") as f:
            return f.read()


def compare(what, linux, windows, written):
    """The differences of exit codes, streams and written files of one run."""
    failures = []
    for label, a, b in zip(("exit", "stdout", "stderr"), linux, windows):
        if a != b:
            failures.append(f"{what}: {label} differs\n  linux:   {a!r:.300}\n  windows: {b!r:.300}")
    for name, (a, b) in written:
        if a is None and linux[0] == 0:
            failures.append(f"{what}: {name} not written by linux")
        elif a != b:
            size = "missing" if b is None else f"{len(b)} bytes"
            failures.append(f"{what}: {name} differs (linux {len(a)} bytes, windows {size})")
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--linux", required=True, help="Linux tonkari-convert")
    parser.add_argument("--windows", required=True, help="tonkari-convert.exe of an unpacked program folder")
    parser.add_argument("--emulator", required=True, help="program that runs the Windows program (wine)")
    parser.add_argument("--midi", required=True, help="folder of the bundled MIDI files")
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="tonkari-compare-")
    linux = Side("linux", [os.path.abspath(args.linux)], os.path.join(work, "linux"))
    windows = Side("windows", [args.emulator, os.path.abspath(args.windows)], os.path.join(work, "windows"))
    failures, checks = [], 0
    try:
        for song in SONGS:
            for side in (linux, windows):
                shutil.copy(os.path.join(args.midi, song), side.folder)
            for out, setting in SETTINGS:
                argv = [song, "--tracks", "all"] + setting + ["-o", out]
                results = [side.convert(argv) for side in (linux, windows)]
                failures += compare(f"{song} {' '.join(setting)}", *results,
                                    [(out, [side.read(out) for side in (linux, windows)])])
                checks += 1
            for out, player_args in PLAYERS:
                argv = ["player"] + player_args + ["-o", out]
                results = [side.convert(argv) for side in (linux, windows)]
                failures += compare(f"{song} player {out}", *results,
                                    [(out, [side.read(out) for side in (linux, windows)])])
                checks += 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print("FAIL:", failure)
    print(f"compare_outputs: {checks - len(failures)} of {checks} runs gave the same bytes"
          if not failures else f"compare_outputs: {len(failures)} differences in {checks} runs")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
