#!/usr/bin/env bash
# Under Xvfb with xdotool, at window scales 1.92 and 1.44 (and an uneven
# letterbox): movemousecursor then getmousepos read back a grid of points
# exactly; a selection is chosen by the mouse and another by the arrow keys
# (the pointer lands on the options), a picture-button menu is clicked, and a
# custom cursor file is set. Not part of ctest (it needs a display
# server); run it by hand:
#   tests/xvfb/mouse_and_selection.sh [VELMARIN]   (default: build/src/velmarin)
set -euo pipefail
if [ "${1:-}" = --inner ]; then
	inner=1
	exe=$2
	work=$3
	shift 3
else
	inner=0
	cd "$(dirname "$0")/../.."
	exe=$(realpath "${1:-build/src/velmarin}")
	work=$(mktemp -d)
	trap 'rm -rf "$work"' EXIT
	mkdir "$work/game"
	# The window sizes this test sets are not to be remembered for the player.
	export XDG_CONFIG_HOME="$work/config"
fi
if [ "$inner" = 0 ]; then
python3 - "$work/game/0.txt" <<'PY'
import sys
script = '''*define
caption "velmxtest"
game
*start
wait 2000
mov %9,0
for %1=0 to 600 step 75
for %2=0 to 450 step 75
movemousecursor %1,%2
wait 30
getmousepos %3,%4
if %3!=%1 inc %9
if %4!=%2 inc %9
next
next
selnum %10,"あ","い","う"
selnum %11,"あ","い","う"
mousecursor "arrow.cur"
btndef "menu.bmp"
btn 1,100,300,100,40,0,0
btn 2,300,300,100,40,0,40
btnwait %12
「%9 %10 %11 %12」
end
'''
open(sys.argv[1], 'wb').write(script.encode('cp932'))
import os, struct
folder = os.path.dirname(sys.argv[1])
w, h = 100, 80
stride = (w * 3 + 3) // 4 * 4
rows = b''.join(bytes([0, 0, 255] * w) + b'\0' * (stride - w * 3) for _ in range(h))
open(os.path.join(folder, 'menu.bmp'), 'wb').write(
    b'BM' + struct.pack('<IHHI', 54 + len(rows), 0, 0, 54) +
    struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(rows), 2835, 2835, 0, 0) + rows)
header = struct.pack('<IiiHHIIiiII', 40, 2, 4, 1, 1, 0, 0, 0, 0, 2, 0)
image = header + bytes([0, 0, 0, 0, 255, 255, 255, 0, 0x40, 0, 0, 0, 0x80, 0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0])
open(os.path.join(folder, 'arrow.cur'), 'wb').write(
    struct.pack('<HHHBBBBHHII', 0, 2, 1, 2, 2, 0, 0, 1, 0, len(image), 22) + image)
PY
fi

run() {  # window width, height, scale x, scale y, offset x, offset y
	"$exe" --print-text --timeout 20000 "$work/game" >"$work/out.txt" 2>"$work/err.txt" &
	local pid=$!
	local wid
	wid=$(xdotool search --sync --name velmxtest | head -1)
	xdotool windowsize "$wid" "$1" "$2"
	xdotool windowmove "$wid" 0 0
	sleep 6
	# option 1 ("い", cells from y 44 to 71 in the default window) by the mouse
	xdotool mousemove --window "$wid" "$(python3 -c "print(int($5 + 30 * $3))")" "$(python3 -c "print(int($6 + 50 * $4))")"
	sleep 0.3
	xdotool click 1
	sleep 1
	# from option 1 (under the pointer) Down twice wraps to option 0
	xdotool key Down
	sleep 0.4
	xdotool key Down
	sleep 0.4
	xdotool click 1
	sleep 1
	# button 2 of the picture-button menu
	xdotool mousemove --window "$wid" "$(python3 -c "print(int($5 + 350 * $3))")" "$(python3 -c "print(int($6 + 320 * $4))")"
	sleep 0.3
	xdotool click 1
	wait "$pid" || true
	local got
	got=$(cat "$work/out.txt")
	if [ "$got" = '{"type":"text","text":"「０１０２」"}' ]; then
		echo "ok   $1x$2"
	else
		echo "FAIL $1x$2: $got $(cat "$work/err.txt")"
		return 1
	fi
}

if [ "$inner" = 1 ]; then
	run "$@"
	exit
fi
status=0
# The logical screen is 640x500 (the menu strip's 20 rows above the picture),
# centred with its aspect kept: scale, then the picture's top left corner.
for size in "1280 960 1.92 1.92 25.6 38.4" "960 720 1.44 1.44 19.2 28.8" "1000 700 1.4 1.4 52 28"; do
	# shellcheck disable=SC2086
	xvfb-run -a -s "-screen 0 1600x1200x24" "$0" --inner "$exe" "$work" $size || status=1
done
exit $status
