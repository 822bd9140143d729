#!/usr/bin/env bash
# Times tokcut extracting most of a 256 MiB file against reading the same file
# with `cat FILE > /dev/null`, and prints both times and their ratio (target <= 3).
#   bench/tokcut.sh [path/to/tokcut]      default: build/dist/tokcut
set -euo pipefail
cd "$(dirname "$0")/.."
tokcut=${1:-build/dist/tokcut}
[ -x "$tokcut" ] || { echo "tokcut not found at $tokcut (build first or pass its path)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
file=$work/input.bin
start='<<tokcut-bench-start>>'
end='<<tokcut-bench-end>>'
{
  head -c 1M /dev/urandom
  printf '%s' "$start"
  head -c 254M /dev/urandom
  printf '%s' "$end"
  head -c 1M /dev/urandom
} > "$file"

now_ns() { date +%s%N; }

# Best of three runs of a command, in milliseconds.
best_ms() {
  local best=
  for _ in 1 2 3; do
    local t0 t1
    t0=$(now_ns)
    "$@"
    t1=$(now_ns)
    local ms=$(( (t1 - t0) / 1000000 ))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  echo "$best"
}

read_file() { cat "$file" > /dev/null; }
extract() { "$tokcut" -quiet "$file" "$work/out.bin" "$start" "$end"; }

read_file  # warm the page cache for both contenders
cat_ms=$(best_ms read_file)
tokcut_ms=$(best_ms extract)
expected=$((254 * 1024 * 1024))
actual=$(stat -c %s "$work/out.bin")
[ "$actual" -eq "$expected" ] || { echo "tokcut wrote $actual bytes, expected $expected" >&2; exit 1; }

echo "file:    256 MiB, extracting $expected bytes between two tokens"
echo "cat:     ${cat_ms} ms"
echo "tokcut:  ${tokcut_ms} ms"
awk -v t="$tokcut_ms" -v c="$cat_ms" 'BEGIN { if (c < 1) c = 1; printf "ratio:   %.2fx (target <= 3x)\n", t / c }'
