#!/usr/bin/env bash
# Builds the Debian package (scripts/package.sh) and tries it on this system:
#   1. installs it with apt-get (dependencies from Debian);
#   2. checks the links, the menu entry, the metainfo and the manual page;
#   3. as an unprivileged user: the installed tonkari-convert converts a
#      bundled song to the bytes of the built one, the menu entry's command
#      opens a song given to it, and the window's picture is taken from the
#      installed copy, both with the work folder in the user's cache;
#   4. removes the package and checks that none of its files is left.
# Needs root or sudo (it installs and removes the package).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

scripts/package.sh
deb=$(ls "$root"/build/tonkari-converter_*_amd64.deb)
cmake --build build --target tonkari-window-driver >/dev/null

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive

fail() {
  echo "test-package: $*" >&2
  exit 1
}

# The user the installed programs run as, with a home of its own.
user=$(id -un)
[ "$(id -u)" -eq 0 ] && user=nobody
home=$(mktemp -d)
"${sudo_cmd[@]}" chown "$user" "$home"
as_user() {
  "${sudo_cmd[@]}" runuser -u "$user" -- env -i PATH=/usr/bin:/bin HOME="$home" QT_QPA_PLATFORM=offscreen "$@"
}
song=$home/song.mid
cp testdata/midi/music21-k525MIDIMvt1.mid "$song"
# The window driver of the build, copied where the user may run it.
cp build/converter/qt/tonkari-window-driver "$home/"
"${sudo_cmd[@]}" chown -R "$user" "$home"
# A failed run takes the package away again too.
installed=
cleanup() {
  "${sudo_cmd[@]}" rm -rf "$home"
  [ -z "$installed" ] || "${sudo_cmd[@]}" apt-get purge -y tonkari-converter >/dev/null 2>&1 || true
}
trap cleanup EXIT

echo "== install"
installed=1
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "$deb" >/dev/null
dpkg-query -W -f='${Status} ${Version}\n' tonkari-converter

echo "== installed files"
program_folder=/usr/lib/tonkari-converter
for program in tonkari-converter tonkari-convert varwrap tokcut; do
  [ "$(readlink -f /usr/bin/$program)" = "$program_folder/$program" ] || fail "/usr/bin/$program is not a link to $program_folder/$program"
done
for tool in midinote build.sh asm vpack notepad notes.h mixlist.txt; do
  [ -f "$program_folder/bin/$tool" ] || fail "$program_folder/bin/$tool is missing"
done
desktop-file-validate /usr/share/applications/tonkari-converter.desktop
# The id is the programs' name, not a reverse domain name (there is no
# domain to name): that warning alone is let pass.
appstreamcli validate --no-net --override=cid-desktopapp-is-not-rdns=info /usr/share/metainfo/tonkari-converter.metainfo.xml
for size in 16 24 32 48 64 128 256; do
  [ -f /usr/share/icons/hicolor/${size}x${size}/apps/tonkari-converter.png ] || fail "no ${size}x${size} icon"
done
for page in tonkari-converter tonkari-convert varwrap tokcut; do
  man -P cat "$page" 2>/dev/null | grep -q "^NAME" || fail "man $page shows no page"
done
# The program folder cannot be written by the user: the work folder must move.
as_user test ! -w "$program_folder/bin" || fail "$user may write into $program_folder/bin"

echo "== the installed tonkari-convert, as $user"
as_user tonkari-convert "$song" --tracks all -o "$home/installed.asm" 2>/dev/null
build/dist/tonkari-convert "$song" --tracks all -o "$home/built.asm" 2>/dev/null
cmp "$home/built.asm" "$home/installed.asm" || fail "the installed tonkari-convert wrote other bytes"
as_user tonkari-convert --version

echo "== the menu entry's command opens a song, as $user"
exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/tonkari-converter.desktop)
work=$home/.cache/tonkari-converter$program_folder/bin
# The window opens the song through the user's work folder, where midinote
# leaves its listing, then waits for its user until the time is up.
as_user timeout 15 ${exec_line/\%f/$song} || true
[ -f "$work/temp.txt" ] || fail "the menu entry's command did not open $song"
as_user rm "$work/temp.txt"

echo "== the window's picture from the installed copy, as $user"
as_user "$home/tonkari-window-driver" "$program_folder" "$song" --png "$home/window.png" >/dev/null
[ -s "$home/window.png" ] || fail "no picture"
cp "$home/window.png" build/package-window.png
# File > Open ran midinote in the user's own work folder, which links the
# installed tools; its listing stays there.
[ "$(readlink "$work/midinote")" = "$program_folder/bin/midinote" ] || fail "the work folder $work does not link the tools"
[ -f "$work/temp.txt" ] && [ ! -L "$work/temp.txt" ] || fail "the window did not open the song in $work"
echo "picture: build/package-window.png"

echo "== remove"
files=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\.||' | grep -v '/$')
"${sudo_cmd[@]}" apt-get purge -y tonkari-converter >/dev/null
installed=
if dpkg-query -W -f='${Status}' tonkari-converter 2>/dev/null | grep -q installed; then fail "still installed"; fi
left=()
for f in $files $program_folder /usr/share/doc/tonkari-converter; do
  if [ -e "$f" ] || [ -L "$f" ]; then left+=("$f"); fi
done
[ ${#left[@]} -eq 0 ] || fail "left behind: ${left[*]}"
echo "test-package: installed, ran and removed $(basename "$deb")"
