#!/usr/bin/env bash
# Fuzzes midinote's MIDI reader with libFuzzer for a bounded time.
#   scripts/fuzz.sh [SECONDS]    (default 60, or $FUZZ_SECONDS)
# Seeds are the bundled MIDI files and the kept regression inputs. Any input
# that crashes is copied to tools/midinote/fuzz_regressions/, which the
# midinote tests replay, and the script fails.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-${FUZZ_SECONDS:-60}}"
src=tools/midinote
regressions="$src/fuzz_regressions"
out=build-fuzz
mkdir -p "$out/corpus" "$out/artifacts"

# The reader's own sources and the UTF-8 rules of platform/ that it uses.
library=(tools/platform/utf8.cpp)
for file in "$src"/*.cpp; do
  [ "$(basename "$file")" = main.cpp ] || library+=("$file")
done
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$src" -Itools "${library[@]}" "$src/fuzz/fuzz_reader.cpp" -o "$out/fuzz_reader"

cp testdata/midi/*.mid "$out/corpus/"
find "$regressions" -type f ! -name '*.md' -exec cp {} "$out/corpus/" \;

status=0
"$out/fuzz_reader" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  -artifact_prefix="$out/artifacts/" -print_final_stats=1 "$out/corpus" || status=$?

for input in "$out"/artifacts/*; do
  [ -f "$input" ] || continue
  cp "$input" "$regressions/"
  echo "fuzz: kept $(basename "$input") in $regressions" >&2
  rm "$input"
done
if [ "$status" -ne 0 ]; then
  echo "fuzz: the reader failed on a fuzzed input (exit $status)" >&2
fi
exit "$status"
