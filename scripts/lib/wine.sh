# Sourced by the Windows scripts: a wine prefix of the build and a virtual
# display for the window programs, both ended when the script exits.
#   wine_start BUILD_DIR   sets WINE, WINEPREFIX and DISPLAY
#   SCREEN=WxH             the display's size (default 1280x1024)
# Debian keeps wine's launcher in wine's library folder, not on PATH.
WINE=/usr/lib/wine/wine64

wine_stop() {
  WINEPREFIX=$WINEPREFIX /usr/lib/wine/wineserver -k 2>/dev/null || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
}

wine_start() {
  export WINE WINEPREFIX=$PWD/$1/wine WINEDEBUG=-all
  # No Mono or Gecko: nothing here needs them, and their installers ask.
  export WINEDLLOVERRIDES="mscoree,mshtml=d"
  trap wine_stop EXIT
  local n=90
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 "${SCREEN:-1280x1024}x24" -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=":$n"
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "wine: making the prefix $WINEPREFIX" >&2
    "$WINE" wineboot -i >/dev/null 2>&1
  fi
  # A wineserver that stays, started by a process whose output goes nowhere:
  # otherwise the first programs' wine services inherit a caller's pipes and
  # keep them open, and a caller waiting for the end of its output hangs.
  # One left by wineboot or an earlier run is ended first.
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  /usr/lib/wine/wineserver -w
  /usr/lib/wine/wineserver -p >/dev/null 2>&1 </dev/null
  "$WINE" cmd /c exit >/dev/null 2>&1 </dev/null
}
