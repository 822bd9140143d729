#!/usr/bin/env bash
# tonkari-convert side by side with two peers that read a MIDI file in one
# pass, Debian's midicsv (MIDI to text) and miditones (MIDI to one-voice tone
# data, built here from shared/peers/miditones), on generated and real songs:
# CPU times (user + system, steadier than wall time on a busy machine, in
# microseconds; median of interleaved runs), peak memory and tonkari-convert's
# ratio to each; then one run's stages, and the walk of each mode on the
# 100k-note and held-note songs.
#   bench/convert.sh [BUILD_DIR] [RUNS]     (default: build, 5; $CONVERT picks the binary)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-5}
scripts/setup.sh  # midicsv, a C compiler

convert="${CONVERT:-$build/dist/tonkari-convert}"
if [ -z "${CONVERT:-}" ]; then
  [ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --target tonkari-convert >/dev/null
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
peer=""
for shared in ../shared ../../shared /work/shared; do
  [ -f "$shared/peers/miditones/miditones.c" ] && { peer="$shared/peers/miditones/miditones.c"; break; }
done
# Runs a command (its output to /dev/null) and prints its CPU time in
# microseconds, its peak resident size in KiB and its exit status. The command
# is forked from this small program: a child of Python would count Python's
# pages in its peak, and /usr/bin/time gives times only to 10 ms.
cat >"$tmp/usage.c" <<'C'
#include <fcntl.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const pid_t pid = fork();
  if (pid < 0) return 2;
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  int status = 0;
  struct rusage usage;
  if (wait4(pid, &status, 0, &usage) != pid) return 2;
  const long us = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000L + usage.ru_utime.tv_usec +
                  usage.ru_stime.tv_usec;
  printf("%ld %ld %d\n", us, usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : 128);
  return 0;
}
C
cc -O2 -o "$tmp/usage" "$tmp/usage.c"

if [ -n "$peer" ] && cc -O2 -w -o "$tmp/miditones" "$peer" 2>/dev/null; then
  miditones="$tmp/miditones"
else
  echo "bench: miditones not built (no shared/peers/miditones/miditones.c); its column stays empty" >&2
  miditones=""
fi

PYTHONPATH=bench python3 - "$tmp" "$convert" "$miditones" "$runs" <<'PY'
import os, random, shutil, statistics, subprocess, sys

from midi_file import track, write_song

tmp, convert, miditones, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])

def song(path, tracks_of_notes, ppq=480):
    """A format 1 file at 120 bpm: a tempo track, then one track of
    (start, end, key) notes each."""
    tracks = []
    for t, notes in enumerate(tracks_of_notes):
        events = []
        for start, end, key in notes:
            events.append((start, bytes([0x90 | t % 16, key, 100])))
            events.append((end, bytes([0x80 | t % 16, key, 0])))
        tracks.append(track(events))
    write_song(path, tracks, ppq)

TICKS = 600 * 2 * 480  # 10 minutes at 120 bpm
random.seed(1)

def many_notes(count, tracks=16):
    """`count` notes over 10 minutes in 16 tracks, each track one note at a time."""
    out, per_track = [], count // tracks
    for t in range(tracks):
        gap, low = TICKS // per_track, 36 + (t % 4) * 12
        out.append([(i * gap, i * gap + random.randint(gap // 2, gap), random.randint(low, low + 24))
                    for i in range(per_track)])
    return out

def held_notes(count=1808, tracks=16):
    """`count` notes that start over the first minute and sound to the end."""
    per_track = count // tracks
    return [[(i * 960 + t * 7, TICKS, 36 + (i * 5 + t) % 60) for i in range(per_track)] for t in range(tracks)]

inputs = []
song(os.path.join(tmp, "notes100k.mid"), many_notes(100_000))
inputs += [("100k notes", "notes100k.mid", "3.0"), ("100k notes", "notes100k.mid", "1")]
song(os.path.join(tmp, "held.mid"), held_notes())
inputs += [("1808 held notes", "held.mid", "3.0"), ("1808 held notes", "held.mid", "1")]
song(os.path.join(tmp, "notes1m.mid"), many_notes(1_000_000))
inputs += [("1M notes", "notes1m.mid", "3.0")]
for real in ("music21-k525MIDIMvt1.mid", "music21-cs1-1pre.mid", "test-all-gm-percussion.mid"):
    shutil.copy(os.path.join("testdata", "midi", real), os.path.join(tmp, real))
    inputs.append((real[:-4], real, "1"))

def measure(command, cwd):
    """CPU ms, peak KiB and exit status of one run, from the usage helper."""
    report = subprocess.run([os.path.join(tmp, "usage"), *command], cwd=cwd, check=True,
                            stdout=subprocess.PIPE, text=True).stdout
    us, peak, status = map(int, report.split())
    return us / 1000, peak, status

def programs(name, division):
    base = name[:-4]
    yield "tonkari-convert", [os.path.abspath(convert), name, "--tracks", "all", "--division", division,
                              "-o", base + ".asm"]
    yield "midicsv", ["midicsv", name, base + ".csv"]
    if miditones:
        yield "miditones", [miditones, "-t1", base]

print(f"CPU ms (user + system), medians of {runs} interleaved runs; peak = maximum resident set size")
print(f"{'input':24} {'div':>4}  {'tonkari-convert':>19}  {'midicsv':>19}  {'miditones':>19}  {'vs midicsv':>10}  {'vs miditones':>12}")
for label, name, division in inputs:
    times, peaks, refused = {}, {}, set()
    for _ in range(runs):
        for program, command in programs(name, division):
            ms, peak, status = measure(command, tmp)
            times.setdefault(program, []).append(ms)
            peaks[program] = max(peaks.get(program, 0), peak)
            if status != 0:
                refused.add(program)
    def cell(program):
        if program not in times:
            return f"{'-':>19}"
        mark = "!" if program in refused else " "
        return f"{statistics.median(times[program]):8.1f} ms {peaks[program] / 1024:5.1f} MB{mark}"
    def ratio(other):
        if other not in times or other in refused:
            return "-"
        return f"{statistics.median(times['tonkari-convert']) / statistics.median(times[other]):.2f}x"
    print(f"{label:24} {division:>4}  {cell('tonkari-convert')}  {cell('midicsv')}  {cell('miditones')}  "
          f"{ratio('midicsv'):>10}  {ratio('miditones'):>12}")
print("! the program refused the file (exit status not 0); no ratio is given against a refusal")
print("- no ratio: the peer refused the file or was not built")
PY

echo "stages of one run of tonkari-convert on the 100k-note file at division 1:"
"$convert" "$tmp/notes100k.mid" --tracks all --division 1 --times -o "$tmp/x.asm" 2>&1 >/dev/null |
  grep '^time' | sed 's/^time /  /'

# The walk of each mode (ConvertData), median of the runs: the added modes
# should cost no more a step than first note, and held notes no more than
# the notes that enter and end.
echo "ConvertData by mode at division 1 (median of $runs; arpeggio 20 ms):"
printf '  %-28s %12s %12s\n' mode "100k notes" "held notes"
for mode in alternation first highest lowest arpeggio "highest --separate-repeats"; do
  cells=()
  for song in notes100k held; do
    cells+=("$(for _ in $(seq "$runs"); do
      # shellcheck disable=SC2086
      "$convert" "$tmp/$song.mid" --tracks all --division 1 --times --mode $mode \
        -o "$tmp/mode.asm" 2>&1 >/dev/null | awk '$1 == "time" && $2 == "ConvertData" { print $3 }'
    done | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }') s")
  done
  printf '  %-28s %12s %12s\n' "$mode" "${cells[0]}" "${cells[1]}"
done
