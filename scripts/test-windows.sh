#!/usr/bin/env bash
# Builds the Windows program folder (scripts/build-windows.sh) and runs its
# tests under wine in a virtual display:
#   1. every test program of the cross build, each once (ctest);
#   2. tonkari-convert.exe replaying the golden corpus of the Linux program
#      (every 3rd case; EVERY=1 for all of it);
#   3. the files it writes (channel sources, player files through build.bat,
#      asm.exe and vpack.exe) against the Linux build's, from the unpacked zip;
#   4. the window program of the unpacked zip: opens a song, converts it to
#      the Linux program's bytes, and leaves a picture in build-win/smoke/;
#   5. the installer: installs for the user, converts, uninstalls;
#   6. the manifests of the seven programs (long paths), and the program
#      folder made read-only, used by another user than root.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

scripts/build-windows.sh
# The Linux program the outputs are compared with (built already by scripts/test.sh).
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target tonkari-convert midinote tonkari_asm vpack \
  tonkari_build_script tonkari_notes_header tonkari_mixlist

# The Windows midinote must write the Linux midinote's bytes.
cmake -S . -B build-win -DTONKARI_REFERENCE_MIDINOTE="$root/build/dist/bin/midinote" >/dev/null

. scripts/lib/wine.sh
wine_start build-win

echo "== test programs under wine"
ctest --test-dir build-win --output-on-failure -j "$(nproc)"

echo "== golden corpus through tonkari-convert.exe"
python3 tests/golden/golden_replay.py --emulator "$WINE" --convert build-win/dist/tonkari-convert.exe \
  --midi testdata/midi --golden testdata/golden --every "${EVERY:-3}" -j "$(nproc)"

echo "== files written by the unpacked program folder"
unpacked=build-win/unpacked
rm -rf "$unpacked"
mkdir -p "$unpacked"
unzip -q build-win/tonkari-converter-windows.zip -d "$unpacked"
python3 tests/windows/compare_outputs.py --linux build/dist/tonkari-convert \
  --windows "$unpacked/tonkari-converter/tonkari-convert.exe" --emulator "$WINE" --midi testdata/midi

echo "== the window program"
song=$root/testdata/midi/music21-k525MIDIMvt1.mid
mkdir -p build-win/smoke
build/dist/tonkari-convert "$song" --tracks all -o build-win/smoke/expected.asm 2>/dev/null
tests/windows/smoke_window.sh "$unpacked/tonkari-converter" "$song" build-win/smoke/expected.asm \
  build-win/smoke/window.png

echo "== the installer"
tests/windows/installer.sh build-win/tonkari-converter-windows-setup.exe build-win/tonkari-converter-windows.zip \
  build/dist/tonkari-convert "$song" build-win/installer

echo "== the programs' manifests"
tests/windows/check_manifests.sh "$unpacked/tonkari-converter"

echo "== a read-only program folder, used by a user who is not root"
# A short song: its channel with all tracks fits a player file.
tests/windows/read_only_folder.sh "$unpacked/tonkari-converter" "$root/testdata/midi/test-c-major-scale.mid" \
  build-win/read-only
