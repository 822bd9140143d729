#!/usr/bin/env bash
# Open + Convert of the largest bundled MIDI file through the window
# (offscreen, dialogs answered by the driver) against tonkari-convert doing
# the same work (every track, the window's initial settings). Prints the best
# of RUNS runs of each, in milliseconds, and their ratio (target <= 1.2).
#   bench/window.sh [BUILD_DIR]      default: build-bench (release build)
#   RUNS=5 by default
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
runs=${RUNS:-5}
song=testdata/midi/music21-k525MIDIMvt1.mid

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" --target tonkari-convert tonkari-window-driver midinote >/dev/null
export QT_QPA_PLATFORM=offscreen

now_ns() { date +%s%N; }
min() { if [ -z "$1" ] || awk "BEGIN{exit !($2 < $1)}"; then echo "$2"; else echo "$1"; fi; }

cli_total= cli_whole= win_work= win_whole=
for ((i = 0; i < runs; i++)); do
  t0=$(now_ns)
  stages=$("$build/dist/tonkari-convert" "$song" --tracks all --times 2>&1 >/dev/null)
  t1=$(now_ns)
  cli_whole=$(min "$cli_whole" $(((t1 - t0) / 1000000)))
  cli_total=$(min "$cli_total" "$(awk '/^time total/ {print $3 * 1000}' <<<"$stages")")

  t0=$(now_ns)
  figures=$("$build/converter/qt/tonkari-window-driver" "$build/dist" "$song" 2>/dev/null)
  t1=$(now_ns)
  win_whole=$(min "$win_whole" $(((t1 - t0) / 1000000)))
  win_work=$(min "$win_work" "$(awk '/_ms/ {sum += $2} END {print sum}' <<<"$figures")")
done

echo "song: $song (best of $runs runs, milliseconds)"
printf '%-44s %8.1f\n' "tonkari-convert, open + convert stages" "$cli_total"
printf '%-44s %8.1f\n' "window, File > Open + Convert" "$win_work"
printf '%-44s %8.2f  (target <= 1.2)\n' "ratio window / tonkari-convert" "$(awk "BEGIN{print $win_work / $cli_total}")"
printf '%-44s %8.1f\n' "tonkari-convert, whole command" "$cli_whole"
printf '%-44s %8.1f\n' "window driver, whole command (Qt start too)" "$win_whole"
printf '%-44s %8.2f\n' "ratio of the whole commands" "$(awk "BEGIN{print $win_whole / $cli_whole}")"
