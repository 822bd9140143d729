#!/usr/bin/env bash
# Cross-builds the program folder for 64-bit Windows with mingw-w64 (static
# runtime, so nothing but the system's own DLLs is needed) into
# build-win/dist/, and packs it into build-win/tonkari-converter-windows.zip.
#   scripts/build-windows.sh
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-win
scripts/setup.sh --windows
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build "$build" -j "$(nproc)"

# The zip holds exactly the product: tests may have left work files in
# dist/bin, and test programs live elsewhere in the build tree.
files=(
  tonkari-converter.exe tonkari-convert.exe varwrap.exe tokcut.exe
  bin/midinote.exe bin/build.bat bin/asm.exe bin/vpack.exe bin/notes.h bin/mixlist.txt
)
stage=$build/package/tonkari-converter
rm -rf "$build/package"
mkdir -p "$stage/bin"
for f in "${files[@]}"; do
  if [ ! -f "$build/dist/$f" ]; then
    echo "build-windows: $build/dist/$f was not built" >&2
    exit 1
  fi
  cp "$build/dist/$f" "$stage/$f"
done

zip_path=$PWD/$build/tonkari-converter-windows.zip
rm -f "$zip_path"
(cd "$build/package" && zip -q -r -X "$zip_path" tonkari-converter)
echo "build-windows: $zip_path ($(du -h "$zip_path" | cut -f1))"
