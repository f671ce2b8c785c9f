#!/usr/bin/env bash
# Screenshots of the Windows desktop program under Wine, on a 1366 x 768 screen of its own
# (Xvfb): the launcher, each tool dialog opened from its button, and the viewer on a unit
# file. Run by hand, under xvfb-run; nothing here belongs in the test suite.
#
#   xvfb-run -a -s "-screen 0 1366x768x24" screenshots.sh KORVANE.EXE UNIT.FLC OUT_FOLDER PREFIX
set -euo pipefail
exe=$1 unit=$2 out=$(mkdir -p "$3" && cd "$3" && pwd)
export WINEPREFIX=$(mkdir -p "$4" && cd "$4" && pwd) WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
export WINEPATH=${WINEPATH:-}
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
[[ -d "$WINEPREFIX" ]] || { "$wine" wineboot --init >/dev/null 2>&1; "$wineserver" -w; }

shot() { sleep "${2:-3}"; import -window root "$out/$1.png"; }

# Under Wine, Qt's DirectWrite and GDI font engines draw no text in line edits and spin boxes
# (labels and buttons are fine); FreeType draws them all. Windows itself needs none of this.
platform=(-platform windows:fontengine=freetype)

stop() { "$wineserver" -k || true; "$wineserver" -w || true; }

"$wine" "$exe" "${platform[@]}" &
shot launcher 6
stop
# The launcher's buttons, top to bottom, where the launcher opens on this screen; a launcher
# of its own for each, since without a window manager a click after a closed dialog may only
# bring the launcher forward.
buttons=(single-unit:138 multi-figure:169 cossacks:201 american-conquest:234 legion-gold:276 viewer:306)
for entry in "${buttons[@]}"; do
  name=${entry%%:*} y=${entry##*:}
  "$wine" "$exe" "${platform[@]}" &
  sleep 6
  xdotool mousemove 672 "$y" click 1
  shot "$name" 10
  stop
done

"$wine" "$exe" "${platform[@]}" "$unit" &
shot viewer-unit 6
"$wineserver" -k || true
