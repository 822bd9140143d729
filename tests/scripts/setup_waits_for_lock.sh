#!/usr/bin/env bash
# scripts/setup.sh against stand-ins for dpkg-query and apt-get: a package
# is missing, and apt-get finds the package manager's lock held twice
# before it installs. Setup must wait, say so, and succeed; an error that is
# not the lock must still fail at once.
#   tests/scripts/setup_waits_for_lock.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
stand_ins=$(mktemp -d)
trap 'rm -rf "$stand_ins"' EXIT

cat >"$stand_ins/dpkg-query" <<'SCRIPT'
#!/bin/sh
echo "unknown ok not-installed"
SCRIPT
# Fails as apt does while the lock is held, as often as locked.count says.
cat >"$stand_ins/apt-get" <<'SCRIPT'
#!/bin/sh
here=$(dirname "$0")
echo "$*" >>"$here/calls"
locked=$(cat "$here/locked.count")
if [ "$locked" -gt 0 ]; then
  echo $((locked - 1)) >"$here/locked.count"
  echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)" >&2
  exit 100
fi
if [ -f "$here/broken" ]; then
  echo "E: Unable to locate package midicsv" >&2
  exit 100
fi
exit 0
SCRIPT
chmod +x "$stand_ins/dpkg-query" "$stand_ins/apt-get"

fail() {
  echo "setup_waits_for_lock: $*" >&2
  exit 1
}

# The stand-ins run as root would; sudo is never needed then.
run_setup() {
  PATH="$stand_ins:$PATH" bash "$source_dir/scripts/setup.sh" 2>"$stand_ins/said"
}

echo 2 >"$stand_ins/locked.count"
: >"$stand_ins/calls"
if [ "$(id -u)" -ne 0 ]; then
  echo "setup_waits_for_lock: skipped, setup asks sudo when not run as root" >&2
  exit 77
fi
run_setup || fail "setup failed while the lock was held for a while: $(cat "$stand_ins/said")"
grep -q "waiting for it" "$stand_ins/said" || fail "setup did not say that it waits: $(cat "$stand_ins/said")"
[ "$(grep -c '^install' "$stand_ins/calls")" -eq 3 ] || fail "apt-get install ran $(grep -c '^install' "$stand_ins/calls") times, not 3"

echo 0 >"$stand_ins/locked.count"
: >"$stand_ins/calls"
touch "$stand_ins/broken"
if run_setup; then fail "setup succeeded although apt-get failed"; fi
grep -q "waiting" "$stand_ins/said" && fail "setup waited for a failure that is not the lock"
grep -q "Unable to locate package" "$stand_ins/said" || fail "apt-get's error was not shown"
echo "setup_waits_for_lock: setup waited for the lock and fails at once otherwise"
