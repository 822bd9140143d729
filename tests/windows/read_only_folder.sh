#!/usr/bin/env bash
# The unpacked Windows program folder with every file and folder read-only
# (as after "attrib +r", or copied from read-only media), used by a user who
# is neither root nor the folder's owner, in a wine prefix of that user's
# own: the window program opens a song named on its command line, and
# tonkari-convert saves a channel and builds a player file from it. Both
# work in the user's own folder under %LOCALAPPDATA%, which holds no copy
# left half made afterwards.
#   tests/windows/read_only_folder.sh FOLDER SONG.mid WORK
# The user's files (a home with its wine prefix, made here by wineboot, the
# program folder and the song) live in a new folder under /tmp, which the
# user can reach wherever the checkout lies, and go when the test ends; WORK
# keeps the logs. Needs WINE and DISPLAY (scripts/lib/wine.sh sets them) and
# the cross build's test helper win32_press.exe.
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
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)

root=$(mktemp -d /tmp/tonkari-read-only.XXXXXXXX)
home=$root/home
# Runs a command as the user, in the user's folder for outputs, with the
# user's home (and so wine's default prefix, ~/.wine).
as_user() {
  (cd "$root/out" && setpriv --reuid="$user" --regid="$user" --clear-groups \
    env -i PATH="$PATH" HOME="$home" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=d" DISPLAY="$DISPLAY" "$@")
}
finish() {
  # Ends every wine process of the user's prefix (the window among them)
  # before its files go.
  as_user /usr/lib/wine/wineserver -k 2>/dev/null || true
  rm -rf "$root"
}
trap finish EXIT

mkdir -p "$home" "$root/out"
cp -r "$folder" "$root/program"
cp "$song" "$root/out/song.mid"
cp "$press" "$root/press.exe"
chmod -R a-w "$root/program"
chown -R "$user:$user" "$home" "$root/out"
chmod 755 "$root"

echo "read_only_folder: making the user's wine prefix (wineboot in $home)" >&2
# wineboot returns before the wine server has written the registry; the
# server's end says the prefix is whole.
if ! as_user "$WINE" wineboot -i >"$work/wineboot.log" 2>&1 || ! as_user /usr/lib/wine/wineserver -w ||
  [ ! -f "$home/.wine/system.reg" ]; then
  tail -n 20 "$work/wineboot.log" >&2
  fail "wineboot made no wine prefix for user $user in $home"
fi

echo "== the window opens a song from the read-only folder"
as_user "$WINE" "$root/program/tonkari-converter.exe" song.mid >"$work/window.log" 2>&1 &
# The caption names the song only after a successful Open; a refusal shows
# a message box instead, and the wait runs out.
if ! as_user "$WINE" "$root/press.exe" "Tonkari MIDI Converter (song)" ">" 60 --select-all 1; then
  fail "the window did not open the song"
fi
# Closes the window (and every other wine process of the user).
as_user /usr/lib/wine/wineserver -k 2>/dev/null || true
wait 2>/dev/null || true

echo "== tonkari-convert builds a player file from the read-only folder"
as_user "$WINE" "$root/program/tonkari-convert.exe" song.mid --tracks all -o song.asm 2>"$work/convert.log" ||
  fail "tonkari-convert could not save the channel: $(cat "$work/convert.log")"
as_user "$WINE" "$root/program/tonkari-convert.exe" player --mono song.asm --tempo 120 -o song.89y ||
  fail "tonkari-convert player failed"
[ -s "$root/out/song.89y" ] || fail "no player file was written"

users=$home/.wine/drive_c/users
own=$(find "$users" -path '*/tonkari-converter/*' -name midinote.exe | head -1)
[ -n "$own" ] || fail "the window did not work in the user's own folder"
left=$(find "$users" -path '*tonkari*' -name '.*.exe.*')
[ -z "$left" ] || fail "copies left half made: $left"
echo "read_only_folder: Open and the player build work from a read-only program folder as user $user"
