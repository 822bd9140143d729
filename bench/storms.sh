#!/usr/bin/env bash
# Runs midinote and Debian's midicsv on the storm files of
# scripts/lib/storms.py (one event repeated millions of times, 60-64 MB) and
# prints, for each, both wall times and peak memories (from /usr/bin/time)
# and midinote's share of midicsv's peak (the target is at most 4x).
#   bench/storms.sh [BUILD_DIR]      (default: build; $MIDINOTE picks the binary)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
scripts/setup.sh  # midicsv, and /usr/bin/time
midinote="${MIDINOTE:-$build/dist/bin/midinote}"
if [ -z "${MIDINOTE:-}" ]; then
  [ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --target midinote >/dev/null
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
python3 scripts/lib/storms.py "$tmp" >/dev/null

# "SECONDS PEAK_KIB EXIT" of one run; its own output goes nowhere.
measure() {
  /usr/bin/time -f "%e %M %x" -o "$tmp/time" "$@" >/dev/null 2>"$tmp/err" || true
  echo "$(cat "$tmp/time" | tail -1) $(wc -c <"$tmp/err")"
}

printf '%-16s %22s %22s %8s %12s\n' storm "midinote s / MiB" "midicsv s / MiB" "peak" "midinote err"
for song in "$tmp"/storm-*.mid; do
  name=$(basename "$song" .mid)
  read -r mine_s mine_kib mine_exit mine_err < <(measure "$midinote" "$song" "$tmp/listing.txt")
  read -r theirs_s theirs_kib theirs_exit _ < <(measure midicsv "$song")
  printf '%-16s %10.2f / %6d %10.2f / %6d %7.2fx %10d B\n' "${name#storm-}" \
    "$mine_s" $((mine_kib / 1024)) "$theirs_s" $((theirs_kib / 1024)) \
    "$(awk "BEGIN { print $mine_kib / $theirs_kib }")" "$mine_err"
  [ "$theirs_exit" = 0 ] || echo "  (midicsv refused the file: exit $theirs_exit)"
done
