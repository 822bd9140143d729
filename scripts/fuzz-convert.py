#!/usr/bin/env python3
"""Mutates the bundled MIDI files and runs tonkari-convert on every mutant.

Each mutant (bytes flipped, inserted, removed or repeated, a file cut short)
is converted with a few settings; a run must end on its own within the time
limit with exit status 0 or 1, print no sanitizer report, and an exit 0 must
give a channel source. Failing mutants are kept in the output folder.

Then the storms of scripts/lib/storms.py (one event repeated millions of
times): each must end within its limit with a short standard error (repeated
warnings are counted, not printed) and a peak memory of at most four times
the file's size, about what a reader that holds the file needs.

Then two kinds of attack, --attacks of each:
  collide    two outputs (or an output and an input: the song, a channel
             file of the player) that name one file by different spellings
             (./, an absolute path, sub/.., doubled separators, a link)
             must be refused with exit status 1, leaving every file as it was;
  interrupt  SIGINT, SIGTERM or SIGHUP at a random moment of a run with
             previews must leave no side file beside the outputs and nothing
             in the folder for temporary files.

  scripts/fuzz-convert.py CONVERT [--count N] [--attacks N] [--jobs J] [--seed S] [--out DIR]
"""
import argparse
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "scripts" / "lib"))
from storms import write_storms  # noqa: E402

SETTINGS = [
    ["--tracks", "all"],
    ["--tracks", "all", "--mode", "average", "--division", "1.5"],
    ["--tracks", "all", "--mode", "last", "--division", "10", "--format", "c"],
    ["--fit", "--tracks", "all"],
]


def mutate(data: bytes, rng: random.Random) -> bytes:
    out = bytearray(data)
    for _ in range(rng.randint(1, 8)):
        kind = rng.randrange(6)
        at = rng.randrange(len(out)) if out else 0
        if kind == 0 and out:
            out[at] = rng.randrange(256)
        elif kind == 1:
            out[at:at] = bytes(rng.randrange(256) for _ in range(rng.randint(1, 8)))
        elif kind == 2 and out:
            del out[at:at + rng.randint(1, 16)]
        elif kind == 3 and out:
            piece = out[at:at + rng.randint(1, 64)]
            out[at:at] = piece * rng.randint(1, 50)  # repeated events: held notes, long runs
        elif kind == 4 and out:
            out = out[:at]
        elif kind == 5 and out:
            out[at] = rng.choice([0x00, 0x7F, 0x80, 0xFF, 0x90, 0xF0, 0x51])
    return bytes(out)


def run(convert: str, song: Path, settings, limit: float):
    started = time.monotonic()
    try:
        done = subprocess.run([convert, str(song), *settings], capture_output=True, timeout=limit)
    except subprocess.TimeoutExpired:
        return f"no end within {limit:.0f} s", time.monotonic() - started
    seconds = time.monotonic() - started
    err = done.stderr.decode("latin-1")
    if "Sanitizer" in err or "runtime error" in err:
        return "sanitizer report: " + err.strip().splitlines()[0], seconds
    if done.returncode not in (0, 1):
        return f"exit status {done.returncode}", seconds
    if done.returncode == 0 and not done.stdout.startswith((b";Tempo", b"//Tempo")):
        return "exit 0 without a channel source", seconds
    return None, seconds


def peak_run(command, limit: float):
    """Runs `command` in a child Python that waits for it and reports the
    peak memory (KiB) of it and of the tools it waited for (midinote)."""
    probe = ("import resource, subprocess, sys\n"
             "done = subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)\n"
             "sys.stderr.buffer.write(done.stderr)\n"
             "print(done.returncode, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)\n")
    done = subprocess.run([sys.executable, "-c", probe, *command], capture_output=True, timeout=limit)
    status, peak_kib = (int(field) for field in done.stdout.split())
    return status, peak_kib, done.stderr


def storm_failures(convert: str, work: Path, limit: float):
    """Every storm through the whole command line: its faults, and a line of
    figures per storm."""
    failures = []
    for name, (path, events) in write_storms(work).items():
        started = time.monotonic()
        try:
            status, peak_kib, err = peak_run([convert, str(path), "--tracks", "all"], limit)
        except subprocess.TimeoutExpired:
            failures.append(f"storm {name}: no end within {limit:.0f} s")
            continue
        seconds = time.monotonic() - started
        size = path.stat().st_size
        print(f"fuzz-convert: storm {name} ({events:,} events, {size:,} bytes): exit {status}, "
              f"{seconds:.1f} s, peak {peak_kib // 1024} MiB, {len(err):,} bytes on standard error")
        text = err.decode("latin-1")
        if "Sanitizer" in text or "runtime error" in text:
            failures.append(f"storm {name}: sanitizer report: " + text.strip().splitlines()[0])
        if status not in (0, 1):
            failures.append(f"storm {name}: exit status {status}")
        if len(err) > 64 << 10:
            failures.append(f"storm {name}: {len(err):,} bytes of messages")
        if peak_kib * 1024 > 4 * size:
            failures.append(f"storm {name}: peak memory {peak_kib // 1024} MiB for a file of {size >> 20} MiB")
        path.unlink()
    return failures


OUTPUT_OPTIONS = ["-o", "--roll", "--wav", "--wav-original"]


def spellings(folder: Path, name: str, rng: random.Random):
    """Two different spellings of folder/name, relative to folder."""
    ways = [name, "./" + name, str(folder / name), "sub/../" + name, "sub//..//" + name, "./sub/./../" + name]
    if os.name != "nt":
        link = f"link{rng.randrange(10**6)}-{name}"
        os.symlink(name, folder / link)
        ways.append(link)
    return rng.sample(ways, 2)


def snapshot(folder: Path):
    return {p.name: (p.read_bytes() if p.is_file() else None) for p in folder.iterdir()}


def collide(convert: str, seed: Path, n: int, rng: random.Random, work: Path, limit: float):
    """One collision; its fault, or None."""
    folder = work / f"collide{n:04d}"
    (folder / "sub").mkdir(parents=True)
    shutil.copy(seed, folder / "song.mid")
    kind = rng.randrange(3)
    if kind == 0:  # two outputs
        first, second = rng.sample(OUTPUT_OPTIONS, 2)
        name = rng.choice(["x.svg", "out.asm", "w.wav"])
        if rng.randrange(2):
            (folder / name).write_bytes(b"an earlier file")
        a, b = spellings(folder, name, rng)
        args = ["song.mid", "--tracks", "all", first, a, second, b]
        expected = "name the same file"
    elif kind == 1:  # an output that is the song
        a, b = spellings(folder, "song.mid", rng)
        args = [a, "--tracks", "all", rng.choice(OUTPUT_OPTIONS), b]
        expected = "is the MIDI file itself"
    else:  # the player's output that is its channel file
        made = subprocess.run([convert, "song.mid", "--tracks", "all", "-o", "ch.asm"], cwd=folder,
                              capture_output=True, timeout=limit)
        if made.returncode != 0:
            shutil.rmtree(folder)
            return None  # a mutant-free seed always converts; nothing to attack otherwise
        os.replace(folder / "ch.asm", folder / "ch.89y")
        a, b = spellings(folder, "ch.89y", rng)
        args = ["player", "--mono", a, "-o", b]
        expected = "is the channel file"
    before = snapshot(folder)
    try:
        done = subprocess.run([convert, *args], cwd=folder, capture_output=True, timeout=limit)
    except subprocess.TimeoutExpired:
        return f"collide {args}: no end within {limit:.0f} s"
    err = done.stderr.decode("latin-1")
    fault = None
    if done.returncode != 1 or expected not in err:
        fault = f"collide {args}: exit {done.returncode}, {err.strip()[:200]!r}"
    elif snapshot(folder) != before:
        fault = f"collide {args}: the files changed"
    shutil.rmtree(folder)
    return fault


def interrupt(convert: str, seed: Path, n: int, rng: random.Random, work: Path, limit: float):
    """One interrupted run; its fault, or None."""
    folder = work / f"interrupt{n:04d}"
    temporary = folder / "tmp"
    out = folder / "out"
    temporary.mkdir(parents=True)
    out.mkdir()
    sig = rng.choice([signal.SIGINT, signal.SIGTERM, signal.SIGHUP])
    args = [convert, str(seed), "--tracks", "all", "--division", rng.choice(["1", "3", "0.5"]),
            "--roll", "out/r.svg", "--wav", "out/w.wav", "--wav-original", "out/o.wav", "-o", "out/c.asm"]
    env = dict(os.environ, TMPDIR=str(temporary))
    run = subprocess.Popen(args, cwd=folder, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(rng.uniform(0, 0.4))
    run.send_signal(sig)
    try:
        status = run.wait(timeout=limit)
    except subprocess.TimeoutExpired:
        run.kill()
        run.wait()
        return f"interrupt {sig.name}: no end within {limit:.0f} s"
    fault = None
    hidden = [p.name for p in out.iterdir() if p.name.startswith(".")]
    left = [p.name for p in temporary.iterdir()]
    if status not in (0, 1, -sig):
        fault = f"interrupt {sig.name} of {seed.name}: exit status {status}"
    elif hidden or left:
        fault = f"interrupt {sig.name} of {seed.name}: left {hidden + left}"
    shutil.rmtree(folder)
    return fault


def attacks(convert: str, count: int, seeds, rng: random.Random, work: Path, jobs: int, limit: float):
    """Runs `count` of each attack; their faults."""
    plans = [(kind, rng.choice(seeds), n, random.Random(rng.random())) for n in range(count)
             for kind in (collide, interrupt) if kind is collide or os.name != "nt"]
    with ThreadPoolExecutor(jobs) as pool:
        found = pool.map(lambda plan: plan[0](convert, plan[1], plan[2], plan[3], work, limit), plans)
        return [fault for fault in found if fault]


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("convert")
    parser.add_argument("--count", type=int, default=5000)
    parser.add_argument("--attacks", type=int, default=100)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--limit", type=float, default=10.0)
    parser.add_argument("--out", default="build-fuzz-convert")
    parser.add_argument("--storm-limit", type=float, default=120.0,
                        help="seconds for one storm (a sanitized build reads 60 MB files slowly)")
    args = parser.parse_args()
    # The attacks run the program from folders of their own.
    args.convert = str(Path(args.convert).resolve())

    seeds = sorted((ROOT / "testdata" / "midi").glob("*.mid"))
    rng = random.Random(args.seed)
    out = Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    work = Path(tempfile.mkdtemp(prefix="fuzz-convert-"))
    jobs = []
    for n in range(args.count):
        seed = rng.choice(seeds)
        mutant = work / f"mutant{n:05d}.mid"
        mutant.write_bytes(mutate(seed.read_bytes(), rng))
        jobs.append((mutant, SETTINGS[n % len(SETTINGS)]))

    failures, slowest, total = [], 0.0, 0.0
    with ThreadPoolExecutor(args.jobs) as pool:
        for (mutant, settings), (fault, seconds) in zip(
                jobs, pool.map(lambda job: run(args.convert, job[0], job[1], args.limit), jobs)):
            slowest, total = max(slowest, seconds), total + seconds
            if fault:
                kept = out / mutant.name
                kept.write_bytes(mutant.read_bytes())
                failures.append(f"{kept} {' '.join(settings)}: {fault}")
            mutant.unlink()
    failures += storm_failures(args.convert, work, args.storm_limit)
    attack_faults = attacks(args.convert, args.attacks, seeds, rng, work, args.jobs, args.limit)
    failures += attack_faults
    work.rmdir()
    print(f"fuzz-convert: {args.count} mutants, {len(failures) - len(attack_faults)} failures, "
          f"slowest run {slowest:.2f} s, mean {total / max(args.count, 1):.3f} s")
    print(f"fuzz-convert: {args.attacks} of each attack (collide, interrupt), {len(attack_faults)} failures")
    for failure in failures[:20]:
        print("  " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
