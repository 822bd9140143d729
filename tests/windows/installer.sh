#!/usr/bin/env bash
# The Windows installer under wine, as its user: a silent install (/S) puts
# the program folder under %LOCALAPPDATA%\Programs with a Start menu entry,
# "Open with" for .mid and .midi and an entry in the installed programs; the
# installed tonkari-convert.exe converts a song to the Linux program's bytes;
# a silent uninstall leaves none of it behind.
#   tests/windows/installer.sh SETUP.exe ZIP LINUX_TONKARI_CONVERT SONG.mid WORK_DIR
# Needs WINE and WINEPREFIX (scripts/lib/wine.sh).
set -euo pipefail
setup=$1 zip=$2 linux_convert=$3 song=$4 work=$5

fail() {
  echo "installer: $*" >&2
  exit 1
}
windows_variable() { "$WINE" cmd /c "echo %$1%" 2>/dev/null | tr -d '\r'; }
unix_path() { "$WINE" winepath -u "$1" 2>/dev/null | tr -d '\r'; }
registry_has() { "$WINE" reg query "$1" >/dev/null 2>&1; }

product="Tonkari MIDI Converter"
folder_win="$(windows_variable LOCALAPPDATA)\\Programs\\$product"
folder=$(unix_path "$folder_win")
shortcut=$(unix_path "$(windows_variable APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs\\$product.lnk")
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\TonkariMidiConverter'
open_with_keys=('HKCU\Software\Classes\Applications\tonkari-converter.exe'
  'HKCU\Software\Classes\.mid\OpenWithList\tonkari-converter.exe'
  'HKCU\Software\Classes\.midi\OpenWithList\tonkari-converter.exe')
[ ! -e "$folder" ] || fail "$folder exists before the install"

"$WINE" "$setup" /S
[ -d "$folder" ] || fail "nothing installed in $folder"

# The same files as the zip, plus the uninstaller.
rm -rf "$work"
mkdir -p "$work/zip"
unzip -q "$zip" -d "$work/zip"
diff <(cd "$work/zip/tonkari-converter" && find . -type f | sort) \
  <(cd "$folder" && find . -type f ! -name uninstall.exe | sort) || fail "the installed files differ from the zip's"
[ -f "$folder/uninstall.exe" ] || fail "no uninstaller"
[ -f "$shortcut" ] || fail "no Start menu entry $shortcut"
for key in "$uninstall_key" "${open_with_keys[@]}"; do
  registry_has "$key" || fail "no registry key $key"
done
"$WINE" reg query "${open_with_keys[0]}\\shell\\open\\command" 2>/dev/null | grep -qF "$folder_win\\tonkari-converter.exe" ||
  fail "\"Open with\" does not start the installed program"

"$WINE" "$folder/tonkari-convert.exe" "$song" --tracks all -o "$work/installed.asm" 2>/dev/null
"$linux_convert" "$song" --tracks all -o "$work/linux.asm" 2>/dev/null
cmp "$work/linux.asm" "$work/installed.asm" || fail "the installed tonkari-convert.exe wrote other bytes than Linux's"

# The uninstaller runs from a copy of itself and returns at once.
"$WINE" "$folder/uninstall.exe" /S
for _ in $(seq 100); do
  [ -e "$folder" ] || break
  sleep 0.3
done
[ ! -e "$folder" ] || fail "left behind: $(cd "$folder" && find . | tr '\n' ' ')"
[ ! -e "$shortcut" ] || fail "the Start menu entry is left"
for key in "$uninstall_key" "${open_with_keys[@]}"; do
  ! registry_has "$key" || fail "the registry key $key is left"
done
echo "installer: installed, converted to Linux's bytes and removed without a trace"
