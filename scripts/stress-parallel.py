#!/usr/bin/env python3
"""Runs of the converter side by side must never meet.

On a copy of the program folder, each round starts at once 8 player builds
(`tonkari-convert player`, mono and stereo, of different channels) and 8
conversions (`tonkari-convert SONG --tracks all -o`, of different songs),
while the window (tonkari-window-driver, offscreen) opens and converts songs
in a loop on the same program folder. Every run must give exactly what the
same run gave alone first: exit status, standard output, standard error and
the bytes of its file (for the window: its messages and a picture of it).
The program's work folder must hold no file of a player build afterwards.

    scripts/stress-parallel.py [--build DIR] [--rounds N]

Prints the runs and failures of each kind; exits 1 on any failure.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
MIDI = ROOT / "testdata" / "midi"
SONGS = [
    "MIDIOkFormat0", "ce3k-smpte25", "music21-cs1-1pre", "music21-test05",
    "music21-test09", "music21-test10", "test-2-tracks-type-1", "test-multichannel-chords-0",
]
WINDOW_SONGS = ["test-2-tracks-type-1", "music21-test11"]
TARGETS = ["tonkari-convert", "tonkari-window-driver", "midinote", "tonkari_asm", "vpack",
           "tonkari_build_script", "tonkari_notes_header", "tonkari_mixlist"]
RUN_LIMIT = 120  # seconds for one run; a run that hangs counts as a failure


def player_files(bin_folder):
    """The files a player build makes, found in `bin_folder`."""
    return [p for p in bin_folder.iterdir() if p.name in ("temp.asm", "temp.bin") or p.suffix in (".89y", ".9xy")]


def run(command, folder, output=None, env=None):
    """What a run gives: exit status, standard output, standard error, file bytes."""
    try:
        done = subprocess.run(command, cwd=folder, capture_output=True, timeout=RUN_LIMIT, env=env)
    except subprocess.TimeoutExpired:
        return ("timed out",)
    produced = (folder / output).read_bytes() if output and (folder / output).exists() else None
    return (done.returncode, done.stdout, done.stderr, produced)


class Job:
    """One command, run in a folder of its own, and what it gave alone."""

    def __init__(self, kind, name, command, output):
        self.kind, self.name, self.command, self.output = kind, name, command, output
        self.expected = None

    def run_in(self, round_folder):
        folder = round_folder / self.kind / self.name
        folder.mkdir(parents=True)
        return run(self.command, folder, self.output)


def conversion_jobs(convert):
    return [Job("convert", song, [convert, str(MIDI / f"{song}.mid"), "--tracks", "all", "-o", f"{song}.asm"],
                f"{song}.asm") for song in SONGS]


def player_jobs(convert, channels):
    jobs = []
    for i, song in enumerate(SONGS):
        output = f"player{i}.{'89y' if i % 4 < 2 else '9xy'}"
        if i % 2 == 0:
            files = ["--mono", str(channels[song])]
        else:
            files = ["--stereo", str(channels[song]), str(channels[SONGS[(i + 1) % len(SONGS)]])]
        command = [convert, "player", *files, "--name", f"Song {i}", "--var", f"song{i}", "-o", output]
        jobs.append(Job("player", f"{i}-{song}", command, output))
    return jobs


class WindowLoop(threading.Thread):
    """The window opening and converting songs over and over until told to stop."""

    def __init__(self, driver, program, folder):
        super().__init__()
        self.driver, self.program, self.folder = driver, program, folder
        self.env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        self.expected = {}
        self.runs = self.failures = 0
        self.stop = threading.Event()

    def once(self, song, picture):
        command = [self.driver, str(self.program), str(MIDI / f"{song}.mid"), "--png", str(picture)]
        picture.unlink(missing_ok=True)
        result = run(command, self.folder, picture.name, self.env)
        if len(result) == 1:
            return result
        # Timings vary and Qt notes its platform: the messages and the picture are the window's own.
        messages = [line for line in result[2].splitlines() if line.startswith(b"message:")]
        return (result[0], messages, result[3])

    def learn(self):
        for song in WINDOW_SONGS:
            self.expected[song] = self.once(song, self.folder / "alone.png")
            if self.expected[song][0] != 0:
                sys.exit(f"the window alone failed on {song}: {self.expected[song]}")

    def run(self):
        while not self.stop.is_set():
            song = WINDOW_SONGS[self.runs % len(WINDOW_SONGS)]
            got = self.once(song, self.folder / "loop.png")
            self.runs += 1
            if got != self.expected[song]:
                self.failures += 1
                print(f"window: {song} differs from its run alone (exit {got[0]})", file=sys.stderr)


def describe(job, got):
    if len(got) == 1:
        return f"{job.kind} {job.name}: timed out"
    return f"{job.kind} {job.name}: exit {got[0]}, stderr {got[2][-300:]!r}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default="build", help="build folder (default: build)")
    parser.add_argument("--rounds", type=int, default=20, help="rounds of 16 runs at once (default: 20)")
    args = parser.parse_args()
    build = (ROOT / args.build).resolve()
    subprocess.run(["cmake", "--build", str(build), "--target", *TARGETS], check=True,
                   stdout=subprocess.DEVNULL)

    with tempfile.TemporaryDirectory(prefix="tonkari-stress-") as scratch:
        scratch = Path(scratch)
        program = scratch / "program"
        shutil.copytree(build / "dist", program, symlinks=True)
        for stale in player_files(program / "bin"):
            stale.unlink()
        convert = str(program / "tonkari-convert")
        driver = str(build / "converter" / "qt" / "tonkari-window-driver")

        # Alone first: the conversions also write the channels that the builds take.
        alone = scratch / "alone"
        conversions = conversion_jobs(convert)
        for job in conversions:
            job.expected = job.run_in(alone)
            if job.expected[0] != 0:
                sys.exit("alone, " + describe(job, job.expected))
        builds = player_jobs(convert, {song: alone / "convert" / song / f"{song}.asm" for song in SONGS})
        for job in builds:
            job.expected = job.run_in(alone)
            if job.expected[0] != 0:
                sys.exit("alone, " + describe(job, job.expected))
        window = WindowLoop(driver, program, scratch)
        window.learn()

        jobs = builds + conversions
        counts = {kind: [0, 0] for kind in ("player", "convert")}
        started = time.monotonic()
        window.start()
        try:
            with ThreadPoolExecutor(max_workers=len(jobs)) as pool:
                for round_number in range(args.rounds):
                    folder = scratch / f"round{round_number}"
                    results = pool.map(lambda job: job.run_in(folder), jobs)
                    for job, got in zip(jobs, results):
                        counts[job.kind][0] += 1
                        if got != job.expected:
                            counts[job.kind][1] += 1
                            print("differs from its run alone: " + describe(job, got), file=sys.stderr)
        finally:
            window.stop.set()
            window.join()
        elapsed = time.monotonic() - started

        left = sorted(p.name for p in player_files(program / "bin"))

    print(f"rounds: {args.rounds} in {elapsed:.1f} s, 16 command-line runs at once in each, the window beside them")
    print(f"player builds: {counts['player'][0]} runs, {counts['player'][1]} failures")
    print(f"conversions:   {counts['convert'][0]} runs, {counts['convert'][1]} failures")
    print(f"window:        {window.runs} runs, {window.failures} failures")
    print(f"player files left in the work folder: {', '.join(left) if left else 'none'}")
    failures = counts["player"][1] + counts["convert"][1] + window.failures + len(left)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
