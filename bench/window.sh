#!/usr/bin/env bash
# The window's two commands on the largest bundled MIDI file, each against
# the command-line work it matches (offscreen, dialogs answered by the
# driver, every track chosen, the window's initial settings):
#   Open    (File > Open: the copy, midinote and its listing read, the track
#           list) against midicsv reading the same file     (target <= 1.5)
#   Convert (the window's Convert, which writes the channel source into a
#           file for the viewer) against tonkari-convert's stages after the
#           MIDI file is read (import .. output, from --times), writing its
#           source into a file too with -o                 (target <= 1.2)
# Prints the medians of RUNS interleaved rounds, in milliseconds; the window's
# figure of a round is itself the median of REPEAT Opens and Converts in one
# window.
#   bench/window.sh [BUILD_DIR]      default: build-bench (release build)
#   RUNS=5, REPEAT=20 by default
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
runs=${RUNS:-5}
repeat=${REPEAT:-20}
song=testdata/midi/music21-k525MIDIMvt1.mid
command -v midicsv >/dev/null || { echo "bench/window.sh: midicsv is not installed" >&2; exit 1; }

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" --target tonkari-convert tonkari-window-driver midinote >/dev/null
export QT_QPA_PLATFORM=offscreen
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export XDG_RUNTIME_DIR=$tmp  # Qt's runtime folder, and the command line's output file

median() { sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

cli= midicsv= open= convert=
for ((i = 0; i < runs; i++)); do
  stages=$("$build/dist/tonkari-convert" "$song" --tracks all --times -o "$tmp/song.asm" 2>&1 >/dev/null)
  cli+="$(awk '/^time / && $2 != "open" && $2 != "total" {sum += $3 * 1000} END {print sum}' <<<"$stages") "

  midi_ms=()
  for ((k = 0; k < repeat; k++)); do
    t0=${EPOCHREALTIME/./}
    midicsv "$song" >/dev/null
    t1=${EPOCHREALTIME/./}
    midi_ms+=("$(((t1 - t0)))")
  done
  midicsv+="$(printf '%s\n' "${midi_ms[@]}" | median | awk '{print $1 / 1000}') "

  figures=$("$build/converter/qt/tonkari-window-driver" "$build/dist" "$song" --repeat "$repeat" 2>/dev/null)
  open+="$(awk '/^open_ms/ {print $2}' <<<"$figures") "
  convert+="$(awk '/^convert_ms/ {print $2}' <<<"$figures") "
done

m() { tr ' ' '\n' <<<"$1" | grep . | median; }
cli=$(m "$cli") midicsv=$(m "$midicsv") open=$(m "$open") convert=$(m "$convert")
echo "song: $song (medians of $runs rounds, milliseconds)"
printf '%-50s %8.2f\n' "midicsv, whole command" "$midicsv"
printf '%-50s %8.2f\n' "window, File > Open (midinote included)" "$open"
printf '%-50s %8.2f  (target <= 1.5)\n' "ratio Open / midicsv" "$(awk "BEGIN{print $open / $midicsv}")"
printf '%-50s %8.2f\n' "tonkari-convert -o FILE, stages import .. output" "$cli"
printf '%-50s %8.2f\n' "window, Convert" "$convert"
printf '%-50s %8.2f  (target <= 1.2)\n' "ratio Convert / tonkari-convert stages" "$(awk "BEGIN{print $convert / $cli}")"
