#!/usr/bin/env bash
# Under Xvfb (a 1920x1080 desktop), the window at --scale 2, driven by
# xdotool: the wheel backlog, the right-click menu by the mouse (the item
# hiding the window, then the click showing it again) and by the keys
# (Escape opens it, Down warps the pointer onto the first item), a save
# through the slot menu and its question, 終了 answered はい (exit 0); started
# again, a load through the slot menu showing slot 1's date, and the backlog
# of the loaded save. Each moment is taken by F12 in the window and compared
# with the headless --screenshot of the same moment (the same events played
# headless first, which also give the items' rectangles). The shots are left
# in OUT (default: a folder removed at exit) to be looked at. Not part of
# ctest (it needs a display server); run it by hand:
#   tests/xvfb/system_menu.sh [VELMARIN [OUT]]   (default: build/src/velmarin)
set -euo pipefail
cd "$(dirname "$0")/../.."
exe=$(realpath "${1:-build/src/velmarin}")
work=$(mktemp -d)
out=${2:-$work/shots}
mkdir -p "$out" "$work/hgame" "$work/wgame" "$work/shots"
export XDG_CONFIG_HOME="$work/config" XDG_PICTURES_DIR="$work/pictures" TZ=UTC
display=:83
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
# The shots and the runs' output are kept in OUT.
pid=
finish() {
	set +e
	[ "$out" = "$work/shots" ] || cp "$work"/shots/*.png "$work"/*.jsonl "$work"/*.events "$out"/ 2>/dev/null
	[ -z "$pid" ] || kill "$pid" 2>/dev/null
	kill "$xvfb" 2>/dev/null
	rm -rf "$work"
}
trap finish EXIT
sleep 1
kill -0 "$xvfb" 2>/dev/null || { echo "FAIL no Xvfb on $display (in use?)"; exit 1; }
export DISPLAY=$display

python3 - "$work" <<'PY'
import sys
script = '''*define
caption "velmsysmenu"
rmenu "セーブ",save,"ロード",load,"消す",windowerase,"終了",end
savenumber 3
game
*start
bg #336699,1
mov %0,7
一ページ目%0\\
mov %0,8
二ページ目%0@
三ページ目%0\\
四ページ目\\
end
'''
for g in ('hgame', 'wgame'):
    open(sys.argv[1] + '/' + g + '/0.txt', 'wb').write(script.encode('cp932'))
PY

status=0
check() {  # what, got, expected
	if [ "$2" = "$3" ]; then echo "ok   $1: $2"; else echo "FAIL $1: $2, expected $3"; status=1; fi
}

# The items' rectangles: the headless menu at the second page's click wait.
printf 'wait 1000\nclick\nwait 300\nrclick\nwait 300\n' >"$work/probe"
"$exe" --headless --timeout 3000 --events "$work/probe" "$work/hgame" >"$work/probe.jsonl" 2>/dev/null || true
rect() {  # JSON type, index: the rectangle's centre in logical pixels
	python3 -c '
import json, sys
for line in open(sys.argv[1], encoding="utf-8"):
    o = json.loads(line)
    if o["type"] == sys.argv[2]:
        r = o["rects"][int(sys.argv[3])]
        print((r[0] + r[2]) // 2, (r[1] + r[3]) // 2)
        break' "$work/$3" "$1" "$2"
}
read -r erase_x erase_y < <(rect sysmenu 2 probe.jsonl)
read -r end_x end_y < <(rect sysmenu 3 probe.jsonl)
read -r load_x load_y < <(rect sysmenu 1 probe.jsonl)
# The slot menu's line 1 and the question's はい (fixed by the 640x480 layout).
slot_x=300 slot_y=253 yes_x=250 yes_y=280

# The headless runs: the same moments, screenshots by name. The first input
# comes after the start-up (whose look at the queue, applying envdata, would
# take it).
cat >"$work/first.events" <<EOF
move 600 450
wait 1000
click
wait 300
wheel 1
wait 300
screenshot $work/shots/h-backlog.png
wheel -1
wait 300
rclick
wait 300
move $erase_x $erase_y
wait 300
screenshot $work/shots/h-menu.png
click
wait 300
screenshot $work/shots/h-hidden.png
click
wait 300
move 600 450
wait 300
key ESCAPE
wait 300
key DOWN
wait 300
click
wait 300
screenshot $work/shots/h-save-slots.png
key DOWN
wait 300
click
wait 300
screenshot $work/shots/h-question.png
key LEFT
wait 300
key RETURN
wait 300
rclick
wait 300
move $end_x $end_y
wait 300
click
wait 300
move $yes_x $yes_y
wait 300
click
EOF
cat >"$work/second.events" <<EOF
move 600 450
wait 1000
click
wait 300
click
wait 300
click
wait 300
rclick
wait 300
move $load_x $load_y
wait 300
click
wait 300
move $slot_x $slot_y
wait 300
screenshot $work/shots/h-load-slots.png
click
wait 300
key LEFT
wait 300
key RETURN
wait 300
wheel 1
wait 300
screenshot $work/shots/h-loaded-backlog.png
wheel -1
wait 300
click
wait 300
click
wait 300
click
EOF
# A saved slot's time, given to it before the second start.
stamp='2001-05-03 09:05:00'
"$exe" --headless --timeout 30000 --events "$work/first.events" "$work/hgame" --print-text >"$work/h1.jsonl" 2>/dev/null &&
	h1=0 || h1=$?
touch -d "$stamp" "$work/hgame/save1.dat"
"$exe" --headless --print-text --timeout 30000 --events "$work/second.events" "$work/hgame" >"$work/h2.jsonl" \
	2>/dev/null && h2=0 || h2=$?
check "headless first run ends by 終了" "$h1" 0
check "headless second run" "$h2" 0
grep -q '"lines":\["しおり１　　５月　３日　９時０５分"' "$work/h2.jsonl" || {
	echo "FAIL the headless load menu shows no date: $(grep slotmenu "$work/h2.jsonl")"
	status=1
}

# The window: logical (x, y) is the window's (2x + 1, 40 + 2y + 1).
wx() { echo $((2 * $1 + 1)); }
wy() { echo $((40 + 2 * $1 + 1)); }
shot() {  # name: F12, the picture moved to OUT/w-NAME.png
	xdotool windowfocus --sync "$wid" key F12
	local f='' i
	for i in 1 2 3 4 5 6 7 8 9 10; do
		sleep 0.3
		f=$(ls "$XDG_PICTURES_DIR"/velmarin/*.png 2>/dev/null | head -1) || true
		[ -z "$f" ] || break
	done
	if [ -z "$f" ]; then
		echo "FAIL no F12 picture for $1"
		status=1
		return
	fi
	mv "$f" "$work/shots/w-$1.png"
	xwd -root -silent | convert xwd:- "$out/desktop-$1.png"
	check "$1 as headless" "$(python3 tests/xvfb/png_equal.py "$work/shots/w-$1.png" "$work/shots/h-$1.png")" same
}
press() {  # a key held for the loops' looks at the key table, shorter than an arrow's repeat (125 ms)
	xdotool keydown --window "$wid" "$1"
	sleep 0.08
	xdotool keyup --window "$wid" "$1"
	sleep 0.6
}
point() { xdotool mousemove --window "$wid" "$(wx "$1")" "$(wy "$2")"; sleep 0.6; }
click() { xdotool click "$1"; sleep 0.8; }
start() {
	xdotool mousemove 1900 1070
	"$exe" --scale 2 --print-text --timeout 60000 "$work/wgame" >"$work/$1.jsonl" 2>"$work/$1.err" &
	pid=$!
	wid=$(xdotool search --sync --pid "$pid" --name velmsysmenu | head -1)
	xdotool windowmove "$wid" 0 0
	sleep 2.5
}

start w1
check "window size at --scale 2" "$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')" 1280x1000
point 600 450
click 1
click 4
shot backlog
click 5
click 3
point "$erase_x" "$erase_y"
shot menu
click 1
shot hidden
click 1
point 600 450
press Escape
press Down
click 1
shot save-slots
press Down
click 1
shot question
press Left
press Return
click 3
point "$end_x" "$end_y"
click 1
point "$yes_x" "$yes_y"
click 1
sleep 1
if kill -0 "$pid" 2>/dev/null; then
	echo "FAIL 終了 did not end the run"
	status=1
	kill "$pid"
fi
wait "$pid" && w1=0 || w1=$?
pid=
check "window run ends by 終了" "$w1" 0
check "slot 1 written" "$(test -f "$work/wgame/save1.dat" && echo yes)" yes
check "the saves agree" "$(cmp -s "$work/wgame/save1.dat" "$work/hgame/save1.dat" && echo same)" same
touch -d "$stamp" "$work/wgame/save1.dat" || true

start w2
point 600 450
click 1
click 1
click 1
click 3
point "$load_x" "$load_y"
click 1
point "$slot_x" "$slot_y"
shot load-slots
click 1
press Left
press Return
click 4
shot loaded-backlog
click 5
click 1
click 1
click 1
sleep 1
wait "$pid" && w2=0 || w2=$?
pid=
check "window second run" "$w2" 0
check "the texts as headless" "$(cat "$work/w2.jsonl")" "$(grep '"type":"text"' "$work/h2.jsonl")"
echo "shots in $out"
[ "$out" != "$work/shots" ] || echo "(removed at exit: give OUT to keep them)"
exit $status
