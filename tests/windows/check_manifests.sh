#!/usr/bin/env bash
# Every program of an unpacked Windows program folder (the seven .exe files)
# embeds a manifest that declares longPathAware, so that Windows passes it
# paths longer than MAX_PATH where long paths are enabled.
#   tests/windows/check_manifests.sh FOLDER
set -euo pipefail
folder=$1
programs=(tonkari-converter.exe tonkari-convert.exe varwrap.exe tokcut.exe bin/midinote.exe bin/asm.exe bin/vpack.exe)
found=$(cd "$folder" && find . -name '*.exe' | sort | sed 's|^\./||')
expected=$(printf '%s\n' "${programs[@]}" | sort)
if [ "$found" != "$expected" ]; then
  echo "check_manifests: the folder holds other programs than expected:" >&2
  diff <(echo "$expected") <(echo "$found") >&2 || true
  exit 1
fi
for program in "${programs[@]}"; do
  # The manifest is stored as it is written, UTF-8 text in the resources.
  if ! grep -aq '<longPathAware xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">true</longPathAware>' \
    "$folder/$program"; then
    echo "check_manifests: $program declares no longPathAware" >&2
    exit 1
  fi
done
echo "check_manifests: all ${#programs[@]} programs declare longPathAware"
