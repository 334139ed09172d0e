#!/usr/bin/env bash
# Under Xvfb with xdotool: the window's start size on a 1920x1080 desktop (3x:
# 960x780 for a 320x240 game, whose logical screen is 320x260 with the menu
# strip), on a 3840x2160 one (6x: 1920x1560), with --scale 1 (320x260) and
# --window; a size the player chose is remembered for the next start; the
# screenshot key (F12) writes the same picture as a headless --screenshot of
# the same moment, and F12 stays the script's in a button wait with the
# function keys on. Screenshots of each desktop are left in OUT (default: a
# temporary folder) to be looked at. Not part of ctest (it needs a display
# server); run it by hand:
#   tests/xvfb/window_desktop.sh [VELMARIN] [OUT]   (default: build/src/velmarin)
set -euo pipefail
cd "$(dirname "$0")/../.."
exe=$(realpath "${1:-build/src/velmarin}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=${2:-$work/shots}
mkdir -p "$out" "$work/game" "$work/keys"
export XDG_CONFIG_HOME=$work/config XDG_PICTURES_DIR=$work/pictures
python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
def write(folder, text):
    open(f'{work}/{folder}/0.txt', 'wb').write(text.encode('cp932'))
# A still picture: a coloured background and one line of text, then a long wait.
write('game', ''';mode320
*define
caption "deskwin"
game
*start
bg #336699,1
「スクリーンショット」
wait 60000
end
''')
# A button wait that reads the function keys: F12 is -32 there.
write('keys', ''';mode320
*define
caption "deskkeys"
game
*start
bg #336699,1
btndef clear
getfunction
btnwait2 %0
「%0」
end
''')
PY

status=0
check() {  # what, got, expected
	if [ "$2" = "$3" ]; then echo "ok   $1: $2"; else echo "FAIL $1: $2, expected $3"; status=1; fi
}

# Starts the game on display $display, prints the window's size, leaves a screenshot.
geometry() {  # name, then velmarin's options
	local name=$1
	shift
	"$exe" --timeout 6000 "$@" "$work/game" >/dev/null 2>"$work/err.txt" &
	local pid=$!
	local wid
	wid=$(xdotool search --sync --name deskwin | head -1)
	sleep 2
	xwd -root -silent | convert xwd:- "$out/$name.png"
	xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p'
	wait "$pid" || true
}

desktop() {  # WxH, then the commands to run under it
	local size=$1
	shift
	local display=:$((90 + RANDOM % 9))$((RANDOM % 10))
	Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
	local xvfb=$!
	sleep 1
	DISPLAY=$display "$@"
	kill "$xvfb"
	wait "$xvfb" 2>/dev/null || true
}

on1080() {
	check "1920x1080 start" "$(geometry start-1080)" 960x780
	check "--scale 1" "$(geometry scale-1 --scale 1)" 320x260
	check "--window 1000x700" "$(geometry window-1000x700 --window 1000x700)" 1000x700
	# The player's size is remembered for the next start.
	"$exe" --timeout 6000 "$work/game" >/dev/null 2>&1 &
	local pid=$!
	local wid
	wid=$(xdotool search --sync --name deskwin | head -1)
	sleep 1
	xdotool windowsize "$wid" 700 500
	sleep 1
	wait "$pid" || true
	check "remembered size" "$(geometry remembered)" 700x500
	ls "$XDG_CONFIG_HOME"/velmarin/*.window >/dev/null || { echo "FAIL no settings file"; status=1; }
	echo garbage >"$(ls "$XDG_CONFIG_HOME"/velmarin/*.window)"
	check "damaged settings" "$(geometry damaged)" 960x780
	grep -q "ignoring the damaged window settings file" "$work/err.txt" || { echo "FAIL no warning"; status=1; }
	rm -f "$XDG_CONFIG_HOME"/velmarin/*.window
	# F12 at 3 s of a still picture, and the headless screenshot of the same moment.
	"$exe" --timeout 6000 "$work/game" >/dev/null 2>"$work/err.txt" &
	pid=$!
	wid=$(xdotool search --sync --name deskwin | head -1)
	sleep 3
	xdotool key --window "$wid" F12
	sleep 0.5
	wait "$pid" || true
	local shot
	shot=$(ls "$XDG_PICTURES_DIR"/velmarin/*.png 2>/dev/null | head -1)
	[ -n "$shot" ] || { echo "FAIL no screenshot from F12: $(grep -v ALSA "$work/err.txt")"; status=1; return; }
	grep -q "screenshot saved to $shot" "$work/err.txt" || { echo "FAIL no line says where"; status=1; }
	printf 'wait 3000\nscreenshot %s\n' "$work/headless.png" >"$work/events"
	"$exe" --headless --timeout 6000 --events "$work/events" "$work/game" >/dev/null 2>&1 || true
	check "F12 equals --screenshot" "$(python3 tests/xvfb/png_equal.py "$shot" "$work/headless.png")" same
	cp "$shot" "$out/f12.png"
	# In a button wait with the function keys on, F12 is the script's.
	rm -f "$XDG_PICTURES_DIR"/velmarin/*.png
	"$exe" --print-text --timeout 6000 "$work/keys" >"$work/keys.txt" 2>/dev/null &
	pid=$!
	wid=$(xdotool search --sync --name deskkeys | head -1)
	sleep 2
	xdotool key --window "$wid" F12
	wait "$pid" || true
	check "F12 in a function-key wait" "$(cat "$work/keys.txt")" '{"type":"text","text":"「－３２」"}'
	check "no screenshot then" "$(ls "$XDG_PICTURES_DIR"/velmarin/ 2>/dev/null | wc -l)" 0
}

on2160() {
	check "3840x2160 start" "$(geometry start-2160)" 1920x1560
}

desktop 1920x1080 on1080
desktop 3840x2160 on2160
echo "screenshots in $out"
[ "$out" != "$work/shots" ] || echo "(removed at exit: give OUT to keep them)"
exit $status
