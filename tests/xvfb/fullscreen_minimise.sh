#!/usr/bin/env bash
# Under Xvfb with a window manager (openbox; full screen and minimising need
# one): a game switches to full screen (menu_full), is minimised (xdotool
# windowminimize: the window becomes Iconic) and activated again; it comes
# back in full screen: the whole desktop, _NET_WM_STATE_FULLSCREEN, the
# game's picture at the centre and in the corners; and the engine knows it is
# in full screen again (Alt+Enter then gives a window). Screenshots of each
# moment are left in OUT. Not part of ctest (it needs a display server and a
# window manager); run it by hand:
#   tests/xvfb/fullscreen_minimise.sh [VELMARIN] [OUT]   (default: build/src/velmarin)
set -euo pipefail
cd "$(dirname "$0")/../.."
exe=$(realpath "${1:-build/src/velmarin}")
command -v openbox >/dev/null || { echo "needs openbox (apt-get install openbox)"; exit 2; }
work=$(mktemp -d)
trap 'kill "$run" "$wm" "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
run= wm= xvfb=
out=${2:-$work/shots}
mkdir -p "$out" "$work/game"
export XDG_CONFIG_HOME=$work/config SDL_AUDIODRIVER=dummy
python3 - "$work/game" <<'PY'
import sys
open(sys.argv[1] + '/0.txt', 'wb').write(''';mode320
*define
caption "velmfullmin"
game
*start
bg #336699,1
menu_full
wait 30000
end
'''.encode('cp932'))
PY
status=0
check() {  # what, got, expected
	if [ "$2" = "$3" ]; then echo "ok   $1: $2"; else echo "FAIL $1: $2, expected $3"; status=1; fi
}
shot() { xwd -root -silent | convert xwd:- "$out/$1.png"; }
pixel() { convert "$out/$1.png" -format "%[pixel:p{$2,$3}]" info:; }
geometry() { xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: //p'; }
fullscreen() { xprop -id "$win" _NET_WM_STATE | grep -c _NET_WM_STATE_FULLSCREEN || true; }

display=:$((200 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1
export DISPLAY=$display
openbox >/dev/null 2>&1 &
wm=$!
sleep 1.5
"$exe" "$work/game" >/dev/null 2>"$work/err.txt" &
run=$!
win=$(timeout 10 xdotool search --sync --name velmfullmin | head -1)
sleep 2
xdotool mousemove 512 400
sleep 0.5
shot full
check "full screen: size" "$(geometry)" 1024x768
check "full screen: state" "$(fullscreen)" 1
xdotool windowminimize "$win"
sleep 1
shot minimised
check "minimised: state" "$(xprop -id "$win" WM_STATE | sed -n 's/.*window state: //p')" Iconic
xdotool windowactivate "$win"
sleep 1.5
shot restored
check "restored: size" "$(geometry)" 1024x768
check "restored: state" "$(fullscreen)" 1
check "restored: not iconic" "$(xprop -id "$win" WM_STATE | sed -n 's/.*window state: //p')" Normal
for p in "512 384" "2 2" "1021 765"; do
	check "restored: the picture at $p" "$(pixel restored $p)" "$(pixel full $p)"
done
check "restored: the game's colour at the centre" "$(pixel restored 512 384)" "srgb(51,102,153)"
# The engine knows it is in full screen again: Alt+Enter goes back to a window.
xdotool mousemove 512 400 key --clearmodifiers alt+Return
sleep 1.5
shot window
check "Alt+Enter after the restore: state" "$(fullscreen)" 0
check "Alt+Enter after the restore: a window, not the desktop" "$([ "$(geometry)" != 1024x768 ] && echo window || echo desktop)" window
check "still running" "$(kill -0 "$run" 2>/dev/null && echo running)" running
echo "screenshots in $out"
exit $status
