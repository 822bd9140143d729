#!/usr/bin/env bash
# Builds the Debian package of the program folder with CPack:
# build/tonkari-converter_VERSION_amd64.deb (dependencies from the built
# programs through dpkg-shlibdeps), and checks it with lintian.
#   scripts/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
scripts/setup.sh --package
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)"
rm -f "$build"/tonkari-converter_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/tonkari-converter_*_amd64.deb)

# lintian's errors fail the build; its warnings are shown.
echo "package: lintian"
lintian --fail-on error --tag-display-limit 0 "$deb"
echo "package: $deb ($(du -h "$deb" | cut -f1))"
