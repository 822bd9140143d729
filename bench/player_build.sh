#!/usr/bin/env bash
# Times the player build on the largest song a variable file holds: two
# channels of 16,000 pairs each (about 64 KB of data). Prints the best of
# three runs, in milliseconds, of each stage and of the whole command
# `tonkari-convert player` (whose figure includes its 100 ms process polls).
#   bench/player_build.sh [BUILD_DIR]      default: build
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
dist=$build/dist
for f in tonkari-convert bin/asm bin/vpack bin/build.sh bin/notes.h bin/mixlist.txt; do
  [ -e "$dist/$f" ] || { echo "$dist/$f not found (build first or pass the build folder)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
cp "$dist/tonkari-convert" "$work/"
cp "$dist"/bin/{asm,vpack,build.sh,notes.h,mixlist.txt} "$work/bin/"

notes=(_c _cd _d _dd _e _f _fd _g _gd _a _ad _b)
channel() {
  printf ';Tempo for this channel: 120\r\nchannel:\r\n'
  for ((i = 0; i < 16000; i++)); do
    printf '\tdc.b\t%s%d,%d\r\n' "${notes[i % 12]}" $((i % 10)) $((i % 255 + 1))
  done
  printf '\tdc.b\t255\r\n'
}
channel > "$work/ch1.asm"
cp "$work/ch1.asm" "$work/ch2.asm"

now_ns() { date +%s%N; }
best_ms() {
  local best=
  for _ in 1 2 3; do
    local t0 t1 ms
    t0=$(now_ns)
    "$@" >/dev/null 2>&1
    t1=$(now_ns)
    ms=$(( (t1 - t0) / 1000000 ))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  echo "$best"
}

whole() {
  (cd "$work" && ./tonkari-convert player --stereo ch1.asm ch2.asm --name Bench --tempo 120 -o song.89y)
}
# The whole command leaves bin/temp.asm behind: time the two tools on it.
whole >/dev/null 2>&1
assemble() { (cd "$work/bin" && ./build.sh); }
pack() { (cd "$work/bin" && ./vpack -89 -e mus mixlist.txt Myfile main); }

echo "player build, 2 x 16000 pairs ($(stat -c %s "$work/song.89y") bytes file):"
echo "  whole command:        $(best_ms whole) ms"
echo "  assembler (build.sh): $(best_ms assemble) ms"
echo "  packer (vpack):       $(best_ms pack) ms"
