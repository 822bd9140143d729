#!/usr/bin/env bash
# Cross-builds the program folder for 64-bit Windows with mingw-w64 (static
# runtime, so nothing but the system's own DLLs is needed) into
# build-win/dist/, lays out what it ships with `cmake --install` and packs
# that twice: build-win/tonkari-converter-windows.zip and the installer
# build-win/tonkari-converter-windows-setup.exe (NSIS, for one user, no
# administrator rights).
#   scripts/build-windows.sh
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-win
scripts/setup.sh --windows
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build "$build" -j "$(nproc)"

# The product exactly, from the install rules: tests may have left work
# files in dist/bin, and test programs live elsewhere in the build tree.
stage=$build/package/tonkari-converter
rm -rf "$build/package"
cmake --install "$build" --prefix "$stage" >/dev/null
for f in tonkari-converter.exe tonkari-convert.exe bin/midinote.exe README.txt LICENSE.txt; do
  if [ ! -f "$stage/$f" ]; then
    echo "build-windows: $stage/$f was not installed" >&2
    exit 1
  fi
done

# Every program carries its version (Properties > Details on Windows).
while read -r exe; do
  if ! x86_64-w64-mingw32-windres -i "$exe" -O rc 2>/dev/null | grep ' VERSIONINFO$' >/dev/null; then
    echo "build-windows: $exe has no version resource" >&2
    exit 1
  fi
done < <(find "$stage" -name '*.exe')

zip_path=$PWD/$build/tonkari-converter-windows.zip
rm -f "$zip_path"
(cd "$build/package" && zip -q -r -X "$zip_path" tonkari-converter)
echo "build-windows: $zip_path ($(du -h "$zip_path" | cut -f1))"

# The installer holds the same files: one line per file to install it, one
# to remove it, folder by folder.
files=$build/package/files.nsh
remove=$build/package/remove.nsh
: >"$files"
: >"$remove"
(cd "$stage" && find . -type d | sort) | while read -r dir; do
  rel=${dir#.}
  win=${rel//\//\\}
  echo "SetOutPath \"\$INSTDIR$win\"" >>"$files"
  (cd "$stage/$dir" && find . -maxdepth 1 -type f | sort) | while read -r file; do
    name=${file#./}
    echo "File \"$PWD/$stage$rel/$name\"" >>"$files"
    echo "Delete \"\$INSTDIR$win\\$name\"" >>"$remove"
  done
done
setup_path=$PWD/$build/tonkari-converter-windows-setup.exe
rm -f "$setup_path"
makensis -V2 -DOUTFILE="$setup_path" -DFILES="$PWD/$files" -DREMOVE="$PWD/$remove" \
  "$build/packaging/tonkari-converter.nsi" >/dev/null
echo "build-windows: $setup_path ($(du -h "$setup_path" | cut -f1))"
