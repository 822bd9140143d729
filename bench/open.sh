#!/usr/bin/env bash
# Builds and runs the benchmark of File > Open + ChangeDataFormat + CreateTrackList
# on a listing of 1,000,000 event lines (16 tracks, all chosen), and prints the
# time per run (target < 2 s).
#   bench/open.sh [build-folder]      default: build-bench (release build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" --target open_benchmark >/dev/null
"$build/converter/testing/open_benchmark" --benchmark_format=console
