#!/usr/bin/env python3
"""Replays the golden corpus of tonkari-convert, or regenerates it with --update.

Every case runs the command line program with a fixed argument list and
compares its exit code, standard output and standard error byte for byte
with the recorded ones. The format of the golden files is described in
testdata/golden/README.md.
"""
import argparse
import concurrent.futures
import difflib
import json
import lzma
import os
import subprocess
import sys

FORMAT_LINE = b"tonkari-golden 1\n"
SUFFIX = ".golden.xz"
MODES = ("alternation", "average", "first", "last")
FORMATS = ("asm", "c")
DIVISIONS = ("3.0", "1.5", "4", "10")
OCTAVES = ("0", "2")
CASE_TIMEOUT_S = 120
DIFF_LINES = 12

# Cases recorded on top of the grid, by source file ("midi/NAME" is a
# bundled file, "fixtures/NAME" a file made for the corpus), mostly refusals.
EXTRA_CASES = {
    "midi/test-c-major-scale.mid": [
        ["--tracks", "all", "--division", "0"],
        ["--tracks", "all", "--mode", "average", "--octaves", "9"],
        ["--tracks", "all", "--mode", "average", "--octaves", "9", "--format", "c"],
        ["--tracks", "9"],
    ],
    "midi/music21-k525MIDIMvt1.mid": [
        ["--tracks", "all", "--division", "0"],
        ["--tracks", "all", "--mode", "average", "--octaves", "9"],
    ],
    # Track 1 holds no note: it is not offered.
    "midi/ce3k-smpte25.mid": [["--tracks", "1"]],
    "fixtures/name-only-track.mid": [["--tracks", "1"], ["--tracks", "2"], ["--tracks", "2,3"]],
}


def grid_cases():
    """Argument lists of the full grid, after the file name."""
    for mode in MODES:
        for fmt in FORMATS:
            for division in DIVISIONS:
                for octaves in OCTAVES:
                    yield ["--tracks", "all", "--mode", mode, "--format", fmt,
                           "--division", division, "--octaves", octaves]


def source_dirs(args):
    return {"midi": args.midi, "fixtures": os.path.join(args.golden, "fixtures")}


def run_case(convert, dirs, source, case_args, emulator=()):
    """Runs one case in the folder of its MIDI file, so that messages that
    name the file do not depend on where the corpus lies. `emulator` is put
    before the program (wine for the Windows build)."""
    folder, name = source.split("/", 1)
    try:
        done = subprocess.run([*emulator, convert, name] + case_args, cwd=dirs[folder],
                              stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=CASE_TIMEOUT_S)
    except subprocess.TimeoutExpired:
        return {"exit": "timeout", "stdout": b"", "stderr": b""}
    return {"exit": done.returncode, "stdout": done.stdout, "stderr": done.stderr}


# ---- golden file format ----------------------------------------------------

def encode_golden(source, cases):
    parts = [FORMAT_LINE, b"source " + source.encode() + b"\n"]
    for case in cases:
        parts.append(b"case " + json.dumps(case["args"]).encode() + b"\n")
        parts.append(b"exit %d\n" % case["exit"])
        for stream in ("stdout", "stderr"):
            data = case[stream]
            parts.append(b"%s %d\n" % (stream.encode(), len(data)))
            parts.append(data)
            parts.append(b"\n")
    return b"".join(parts)


class Reader:
    def __init__(self, data, path):
        self.data, self.pos, self.path = data, 0, path

    def line(self):
        end = self.data.index(b"\n", self.pos)
        text = self.data[self.pos:end].decode()
        self.pos = end + 1
        return text

    def keyed(self, key):
        text = self.line()
        found, _, value = text.partition(" ")
        if found != key:
            raise ValueError(f"{self.path}: expected '{key}' at byte {self.pos}, found '{found}'")
        return value

    def block(self, key):
        size = int(self.keyed(key))
        data = self.data[self.pos:self.pos + size]
        if self.data[self.pos + size:self.pos + size + 1] != b"\n":
            raise ValueError(f"{self.path}: {key} block of {size} bytes is not followed by a newline")
        self.pos += size + 1
        return data


def decode_golden(data, path):
    if not data.startswith(FORMAT_LINE):
        raise ValueError(f"{path}: not a golden file of format 1")
    reader = Reader(data, path)
    reader.line()
    source = reader.keyed("source")
    cases = []
    while reader.pos < len(data):
        case = {"args": json.loads(reader.keyed("case"))}
        case["exit"] = int(reader.keyed("exit"))
        case["stdout"] = reader.block("stdout")
        case["stderr"] = reader.block("stderr")
        cases.append(case)
    return source, cases


def golden_name(source):
    folder, name = source.split("/", 1)
    stem = os.path.splitext(name)[0]
    return os.path.join("fixtures", stem + SUFFIX) if folder == "fixtures" else stem + SUFFIX


def load_goldens(golden_dir):
    goldens = []
    for sub in ("", "fixtures"):
        folder = os.path.join(golden_dir, sub)
        if not os.path.isdir(folder):
            continue
        for entry in sorted(os.listdir(folder)):
            if entry.endswith(SUFFIX):
                path = os.path.join(folder, entry)
                with lzma.open(path, "rb") as f:
                    goldens.append(decode_golden(f.read(), path))
    return goldens


# ---- regeneration ------------------------------------------------------------

def corpus_sources(dirs):
    sources = []
    for folder in ("midi", "fixtures"):
        if os.path.isdir(dirs[folder]):
            sources += [f"{folder}/{n}" for n in sorted(os.listdir(dirs[folder])) if n.endswith(".mid")]
    return sources


def case_list(convert, dirs, source):
    """The listing run decides: a file the program cannot open keeps only
    that refusal; any other gets the whole grid and its extra cases."""
    listing = run_case(convert, dirs, source, [])
    if listing["exit"] != 0:
        return [[]]
    return [[]] + list(grid_cases()) + EXTRA_CASES.get(source, [])


def update(args, dirs):
    sources = corpus_sources(dirs)
    unknown = set(EXTRA_CASES) - set(sources)
    if unknown:
        sys.exit(f"extra cases name missing files: {sorted(unknown)}")
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for source in sources:
            arg_lists = case_list(args.convert, dirs, source)
            results = pool.map(lambda a: run_case(args.convert, dirs, source, a), arg_lists)
            cases = [dict(r, args=a) for a, r in zip(arg_lists, results)]
            timed_out = [c["args"] for c in cases if c["exit"] == "timeout"]
            if timed_out:
                sys.exit(f"{source}: cases timed out, nothing written: {timed_out}")
            path = os.path.join(args.golden, golden_name(source))
            with lzma.open(path, "wb", preset=9 | lzma.PRESET_EXTREME) as f:
                f.write(encode_golden(source, cases))
            print(f"{path}: {len(cases)} cases, {os.path.getsize(path)} bytes")


# ---- replay ------------------------------------------------------------------

def shown_lines(data):
    """Lines of a stream with carriage returns made visible, so that a change
    of line ends shows in the diff."""
    text = data.decode("utf-8", "backslashreplace")
    return [line.replace("\r", "\\r") for line in text.split("\n")]


def stream_diff(name, expected, actual):
    old, new = shown_lines(expected), shown_lines(actual)
    lines = list(difflib.unified_diff(old, new, f"golden {name}", f"actual {name}", n=1, lineterm=""))
    if not lines:  # different bytes that decode alike
        lines = [f"{name}: {len(expected)} bytes expected, {len(actual)} bytes written"]
    shown = lines[:DIFF_LINES]
    if len(lines) > DIFF_LINES:
        shown.append(f"... ({len(lines) - DIFF_LINES} more diff lines)")
    return "".join(line + "\n" for line in shown)


def compare(source, case, actual):
    """The report of one case, or None when it matches."""
    report = []
    if actual["exit"] != case["exit"]:
        report.append(f"exit code: {case['exit']} expected, {actual['exit']} got\n")
    for stream in ("stdout", "stderr"):
        if actual[stream] != case[stream]:
            report.append(stream_diff(stream, case[stream], actual[stream]))
    if not report:
        return None
    name = source.split("/", 1)[1]
    header = "FAIL: tonkari-convert " + " ".join([name] + case["args"]) + f"  (in {source.split('/')[0]}/)\n"
    return header + "".join(report)


def replay(args, dirs):
    goldens = load_goldens(args.golden)
    if not goldens:
        sys.exit(f"no golden files in {args.golden}")
    # Every n-th case of each file (its first one, the listing or refusal,
    # always), for slow emulators.
    work = [(source, case) for source, cases in goldens for i, case in enumerate(cases) if i % args.every == 0]
    for source in sorted(set(corpus_sources(dirs)) - {s for s, _ in goldens}):
        print(f"note: {source} has no golden file (not replayed)")

    def check(item):
        """The report of a failed case, and whether a second run passed: an
        emulator (wine) may fail to start a program on a loaded machine, so a
        case that fails under one runs again, and both runs are shown."""
        source, case = item
        report = compare(source, case, run_case(args.convert, dirs, source, case["args"], args.emulator))
        if report and args.emulator:
            again = compare(source, case, run_case(args.convert, dirs, source, case["args"], args.emulator))
            if again is None:
                return report, True
            report += again
        return report, False

    failed = passed_again = 0
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for report, second_run_passed in pool.map(check, work):
            if second_run_passed:
                passed_again += 1
                print("PASSED ON A SECOND RUN, first run:\n" + report, end="", flush=True)
            elif report:
                failed += 1
                print(report, end="", flush=True)
    again = f" ({passed_again} on a second run)" if passed_again else ""
    print(f"golden_corpus: {len(work) - failed} passed{again}, {failed} failed")
    return 1 if failed else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--convert", required=True, help="path of the tonkari-convert program")
    parser.add_argument("--midi", required=True, help="folder of the bundled MIDI files")
    parser.add_argument("--golden", required=True, help="folder of the golden files")
    parser.add_argument("--update", action="store_true",
                        help="rewrite the golden files from this program's output")
    parser.add_argument("-j", "--jobs", type=int, default=4, help="cases run at the same time")
    parser.add_argument("--emulator", default="",
                        help="program that runs tonkari-convert, e.g. wine for the Windows build")
    parser.add_argument("--every", type=int, default=1, help="replay only every n-th case of each file")
    args = parser.parse_args()
    args.emulator = [args.emulator] if args.emulator else []
    args.convert = os.path.abspath(args.convert)
    args.midi = os.path.abspath(args.midi)
    args.golden = os.path.abspath(args.golden)
    if not (os.access(args.convert, os.X_OK) or args.emulator and os.path.isfile(args.convert)):
        sys.exit(f"cannot run {args.convert}")
    if args.jobs < 1 or args.every < 1:
        sys.exit("-j and --every need a number of at least 1")
    if args.update and (args.emulator or args.every != 1):
        sys.exit("--update records the whole corpus from the program itself")
    dirs = source_dirs(args)
    if args.update:
        update(args, dirs)
        return 0
    return replay(args, dirs)


if __name__ == "__main__":
    sys.exit(main())
