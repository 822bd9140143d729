#!/usr/bin/env bash
# The unpacked Windows program folder with every file and folder read-only
# (as after "attrib +r", or copied from read-only media), used by a user who
# is neither root nor the folder's owner, in a wine prefix of that user's
# own: the window program opens a song named on its command line, and
# tonkari-convert saves a channel and builds a player file from it. Both
# work in the user's own folder under %LOCALAPPDATA%, which holds no copy
# left half made afterwards.
#   tests/windows/read_only_folder.sh FOLDER SONG.mid WORK
# WORK is made anew, except WORK/prefix (the user's wine prefix, kept to
# save its set-up time). Needs WINE and DISPLAY (scripts/lib/wine.sh sets
# them) and the cross build's test helper win32_press.exe.
set -euo pipefail
folder=$1 song=$2 work=$3
press=${PRESS:-build-win/converter/win32/win32_press.exe}
user=65534  # nobody

fail() {
  echo "read_only_folder: $*" >&2
  exit 1
}

[ "$(id -u)" -eq 0 ] || {
  echo "read_only_folder: skipped, becoming another user needs root" >&2
  exit 0
}
mkdir -p "$work"
find "$work" -mindepth 1 -maxdepth 1 ! -name prefix -exec rm -rf {} +
mkdir -p "$work/prefix" "$work/out"
cp -r "$folder" "$work/program"
cp "$song" "$work/out/song.mid"
cp "$press" "$work/press.exe"
chmod -R a-w "$work/program"
chown -R "$user:$user" "$work/prefix" "$work/out"
chmod 755 "$work"

# Runs a command as the user, in WORK/out, with the user's wine prefix.
as_user() {
  (cd "$work/out" && setpriv --reuid="$user" --regid="$user" --clear-groups \
    env -i PATH="$PATH" HOME="$work/prefix" WINEPREFIX="$work/prefix/wine" WINEDEBUG=-all \
    WINEDLLOVERRIDES="mscoree,mshtml=d" DISPLAY="$DISPLAY" "$@")
}

if [ ! -f "$work/prefix/wine/system.reg" ]; then
  echo "read_only_folder: making the user's wine prefix" >&2
  as_user "$WINE" wineboot -i >/dev/null 2>&1
fi

echo "== the window opens a song from the read-only folder"
as_user "$WINE" "$work/program/tonkari-converter.exe" song.mid >/dev/null 2>&1 &
window=$!
# The caption names the song only after a successful Open; a refusal shows
# a message box instead, and the wait runs out.
if ! as_user "$WINE" "$work/press.exe" "Tonkari MIDI Converter (song)" ">" 60 --select-all 1; then
  kill "$window" 2>/dev/null || true
  fail "the window did not open the song"
fi
kill "$window" 2>/dev/null || true
wait "$window" 2>/dev/null || true

echo "== tonkari-convert builds a player file from the read-only folder"
as_user "$WINE" "$work/program/tonkari-convert.exe" song.mid --tracks all -o song.asm 2>/dev/null ||
  fail "tonkari-convert could not save the channel"
as_user "$WINE" "$work/program/tonkari-convert.exe" player --mono song.asm --tempo 120 -o song.89y ||
  fail "tonkari-convert player failed"
[ -s "$work/out/song.89y" ] || fail "no player file was written"

own=$(find "$work/prefix/wine/drive_c/users" -path '*/tonkari-converter/*' -name midinote.exe | head -1)
[ -n "$own" ] || fail "the window did not work in the user's own folder"
left=$(find "$work/prefix/wine/drive_c/users" -path '*tonkari*' -name '.*.exe.*')
[ -z "$left" ] || fail "copies left half made: $left"
echo "read_only_folder: Open and the player build work from a read-only program folder as user $user"
