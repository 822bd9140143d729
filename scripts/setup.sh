#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need,
# asking apt only for what is missing.
#   scripts/setup.sh            the Linux build, its tests and benchmarks
#   scripts/setup.sh --windows  also the Windows cross build, its installer
#                               and its tests under wine in a virtual display
#   scripts/setup.sh --package  also the Debian package and its checks
set -euo pipefail

packages=(
  cmake g++ ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libgl-dev qt6-multimedia-dev
  libtifiles-dev
  midicsv time
  clang libclang-rt-14-dev
  python3
)
case "${1:-}" in
  --windows) packages+=(mingw-w64 wine64 googletest zip unzip xvfb xauth x11-apps imagemagick nsis) ;;
  --package) packages+=(librsvg2-bin dpkg-dev lintian desktop-file-utils appstream man-db) ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

# apt-get with these arguments. While another process (an update running
# in the background, another setup) holds the package manager's lock, apt
# fails at once: wait for the lock instead, saying so, for at most
# lock_wait seconds.
lock_wait=300
apt_errors=$(mktemp)
trap 'rm -f "$apt_errors"' EXIT
apt_get() {
  local waited=0 status
  while :; do
    status=0
    "${sudo_cmd[@]}" apt-get "$@" 2>"$apt_errors" || status=$?
    if [ "$status" -eq 0 ] || ! grep -q 'Could not get lock' "$apt_errors" || [ "$waited" -ge "$lock_wait" ]; then
      cat "$apt_errors" >&2
      return "$status"
    fi
    if [ "$waited" -eq 0 ]; then
      echo "setup: another process holds the package manager's lock; waiting for it (at most $((lock_wait / 60)) minutes)" >&2
    fi
    sleep 2
    waited=$((waited + 2))
  done
}

echo "setup: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
if ! apt_get install -y --no-install-recommends "${missing[@]}"; then
  apt_get update
  apt_get install -y --no-install-recommends "${missing[@]}"
fi
