#!/usr/bin/env bash
# Under Xvfb, in a real window with SDL's disk audio driver, movies made by
# our generator (build/tests/make_test_movie): an 800x600 movie with sound
# whose picture turns white exactly while its sound is a tone (each second)
# keeps its pictures within one frame of its sound (each change timed on
# the screen and in the driver's file by tests/xvfb/movie_probe.c, compared
# by tests/xvfb/movie_sync.py); a click ends a `movie ...,click` movie and the
# script goes on; a positioned asynchronous movie stays on top of shown
# text; a looping asynchronous movie with sound loops, its tone heard again
# with its pictures after each loop; the window closed mid-movie (its
# question answered はい) ends with exit 0 and nothing left running; with a
# window manager (openbox), Alt+Enter during a movie gives full screen and
# back while it plays on. With a sanitizer build, a run's exit 86 counts as
# 0 when its leaks are those of a windowed run without a movie (SDL's desktop
# libraries leave a few small blocks; a first run measures them). Screenshots are left in OUT (default: a folder
# removed at exit) to be looked at. Not part of ctest (it needs a display
# server); run it by hand:
#   tests/xvfb/movie_window.sh [VELMARIN [OUT]]   (default: build/src/velmarin)
# The generator is taken from the same build folder (MAKE_TEST_MOVIE names another).
set -euo pipefail
cd "$(dirname "$0")/../.."
exe=$(realpath "${1:-build/src/velmarin}")
maker=$(realpath "${MAKE_TEST_MOVIE:-$(dirname "$exe")/../tests/make_test_movie}")
here=$PWD/tests/xvfb
for tool in Xvfb xdotool xwd xwininfo convert cc openbox; do
	command -v "$tool" >/dev/null || { echo "FAIL needs $tool"; exit 2; }
done
work=$(mktemp -d)
out=${2:-$work/shots}
mkdir -p "$out"
run= wm= xvfb= probe= name=
finish() {
	set +e
	for p in $probe $run $wm; do kill "$p" 2>/dev/null; done
	[ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null
	wait 2>/dev/null
	rm -rf "$work"
}
trap finish EXIT
export XDG_CONFIG_HOME=$work/config SDL_AUDIODRIVER=disk
cc -O2 -o "$work/movie_probe" "$here/movie_probe.c" -lX11
cc -o "$work/wm_delete" "$here/wm_delete.c" -lX11

# The games, one folder each (800 x 600, a caption to find the window by).
python3 - "$work" <<'PY'
import os, sys
work = sys.argv[1]
def game(name, body):
    os.makedirs(f'{work}/{name}', exist_ok=True)
    text = ';mode800\n*define\ncaption "velmmovie' + name + '"\ngame\n*start\nbg #336699,1\n' + body
    open(f'{work}/{name}/0.txt', 'wb').write(text.encode('cp932'))
game('plain', 'wait 1500\nend\n')
game('sync', 'movie "long.avi"\nbg #00ff00,1\nwait 1000\nend\n')
game('click', 'movie "blink.avi",click\nbg #00ff00,1\nwait 2000\nend\n')
lines = ['ムービーの下を通るテキストです。一二三四五'] * 9
game('pos', 'movie "pos.avi",pos,100,80,320,240,async\ntextspeed 0\n' + '\n'.join(lines) + '\\\n'
     '二ページ目のテキストです。\\\nmovie stop\nwait 1000\nend\n')
game('loop', 'movie "loop.avi",loop,async\nwait 6500\nmovie stop\nwait 1000\nend\n')
game('close', 'movie "blink.avi"\nbg #00ff00,1\nwait 1000\nend\n')
game('altenter', 'movie "blink.avi"\nbg #00ff00,1\nwait 1000\nend\n')
PY
# blink: 800 x 600, 25 frames/s, 8 s: black in even seconds, white in odd
# ones, the 441 Hz square tone (PCM) exactly while it is white.
"$maker" "$work/blink.avi" avi mpeg4 800 600 25 200 blink blink
for g in click close altenter; do ln -s ../blink.avi "$work/$g/blink.avi"; done
# long: the same for 16 s (the sync's check: a clock that drifts from the
# sound's by a few ms a second shows as more than a frame at its end).
"$maker" "$work/sync/long.avi" avi mpeg4 800 600 25 400 blink blink
# pos: 320 x 240, 10 frames/s, 2 s, red then blue, no sound.
"$maker" "$work/pos/pos.avi" avi mpeg4 320 240 10 20 redblue none
# loop: the blink movie's first 2 s at 160 x 120 (stretched to the screen).
"$maker" "$work/loop/loop.avi" avi mpeg4 160 120 25 50 blink blink

display=:$((300 + RANDOM % 60))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1
kill -0 "$xvfb" 2>/dev/null || { echo "FAIL no Xvfb on $display (in use?)"; exit 1; }
export DISPLAY=$display

status=0
check() {  # what, got, expected
	if [ "$2" = "$3" ]; then echo "ok   $1: $2"; else echo "FAIL $1: $2, expected $3"; status=1; fi
}
shot() { xwd -root -silent | convert xwd:- "$out/$1.png"; }
pixel() {  # shot, x, y: R,G,B
	convert "$out/$1.png" -format "%[fx:int(255*p{$2,$3}.r+.5)],%[fx:int(255*p{$2,$3}.g+.5)],%[fx:int(255*p{$2,$3}.b+.5)]" info:
}
shade() {  # shot, x, y: black, white or R,G,B
	pixel "$@" | awk -F, '{ m = ($1 + $2 + $3) / 3; print (m < 40 ? "black" : (m > 215 ? "white" : $0)) }'
}
# Starts game NAME in a window; sets win and the client area's top left (cx, cy):
# the window's rows below its menu strip.
start() {  # name
	name=$1
	SDL_DISKAUDIOFILE=$work/$1.raw "$exe" "$work/$1" >"$work/$1.jsonl" 2>"$work/$1.err" &
	run=$!
	win=$(timeout 10 xdotool search --sync --name "velmmovie$1" | head -1)
	[ -n "$win" ] || { echo "FAIL $1: no window"; exit 1; }
	local info
	info=$(xwininfo -id "$win")
	cx=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
	cy=$(( $(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info") + $(sed -n 's/.*Height: *//p' <<<"$info") - 600 ))
}
# Waits for the run to end (at most SECONDS); sets rc.
finish_run() {  # seconds
	local i
	for i in $(seq $(($1 * 10))); do kill -0 "$run" 2>/dev/null || break; sleep 0.1; done
	local late=
	if kill -0 "$run" 2>/dev/null; then
		kill "$run"
		late=yes
	fi
	rc=0
	wait "$run" || rc=$?
	[ -z "$late" ] || rc="still running after $1 s"
	# A sanitizer build: its exit 86 for the baseline's leaks alone counts as 0.
	if [ "$rc" = 86 ] && [ -n "$baseline" ] && [ "$(leaks "$work/$name.err")" = "$baseline" ]; then rc=0; fi
	run=
}
ends() { sed -n 's/.*"action":"end".*"reason":"\([a-z]*\)".*/\1/p' "$work/$1.jsonl" | tr '\n' ' ' | sed 's/ $//'; }
count() { grep -c "$2" "$work/$1.jsonl" || true; }

# With a sanitizer build, the leaks of a windowed run without a movie (SDL's
# desktop libraries leave a few small blocks): a movie's run may show no more.
leaks() { sed -n 's/^SUMMARY: AddressSanitizer: \(.*leaked.*\)/\1/p' "$1"; }
baseline=
start plain
finish_run 5
baseline=$(leaks "$work/plain.err")
[ -z "$baseline" ] || echo "     baseline leaks of a windowed run without a movie: $baseline"

# --- The sync: every second the picture and the sound change together.
start sync
"$work/movie_probe" $((cx + 400)) $((cy + 300)) "$work/sync.raw" 19 >"$work/sync.probe" &
probe=$!
# Two moments a second apart, each half a second from a change (the movie
# starts about 0.2 s after its window appears): one white, one black.
sleep 1.7
xwd -root -silent -out "$work/sync-a.xwd"
sleep 1
xwd -root -silent -out "$work/sync-b.xwd"
convert "xwd:$work/sync-a.xwd" "$out/sync-a.png"
convert "xwd:$work/sync-b.xwd" "$out/sync-b.png"
wait "$probe"
probe=
finish_run 5
check "sync: exit code" "$rc" 0
check "sync: the movie's end" "$(ends sync)" end
check "sync: of two shots a second apart one white, one black" \
	"$(for s in a b; do shade "sync-$s" $((cx + 400)) $((cy + 300)); done | sort | tr '\n' ' ')" "black white "
python3 "$here/movie_sync.py" "$work/sync.probe" --expect 15 --run 44100 --label sync || status=1

# --- A click ends a clickable movie; the script goes on (green).
start click
sleep 1.6
shot click-before
check "click: the movie plays (the centre black or white)" \
	"$(shade click-before $((cx + 400)) $((cy + 300)) | grep -cE '^(black|white)$')" 1
clicked=$(date +%s%N)
xdotool mousemove $((cx + 400)) $((cy + 300)) click 1
sleep 0.5
shot click-after
check "click: the script went on (green)" "$(pixel click-after $((cx + 400)) $((cy + 300)))" "0,255,0"
finish_run 6
check "click: exit code" "$rc" 0
check "click: the movie's end" "$(ends click)" click
check "click: ended 2 s after the click, not after the movie's 8 s" \
	"$(($(date +%s%N) - clicked < 4500000000 ? 1 : 0))" 1

# --- A positioned asynchronous movie over text: the movie's rectangle shows
# only the movie, the text runs beside it.
start pos
sleep 0.5
xdotool mousemove $((cx + 700)) $((cy + 500))
sleep 0.3
shot pos-red
sleep 1.7
shot pos-blue
xdotool click 1
sleep 0.5
shot pos-page2
xdotool click 1
sleep 0.5
shot pos-stopped
finish_run 4
check "pos: exit code" "$rc" 0
check "pos: the movie's end" "$(ends pos)" stop
python3 - "$out" "$cx" "$cy" <<'PY' || status=1
import subprocess, sys
out, cx, cy = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
def load(name):
    raw = subprocess.run(['convert', f'{out}/{name}.png', '-crop', f'800x600+{cx}+{cy}', '+repage', 'rgb:-'],
                         check=True, capture_output=True).stdout
    return lambda x, y: tuple(raw[(y * 800 + x) * 3:(y * 800 + x) * 3 + 3])
def near(p, c, tol=48): return all(abs(a - b) <= tol for a, b in zip(p, c))
RED, BLUE = (255, 0, 0), (0, 0, 255)
status = 0
def check(what, ok):
    global status
    print(('ok   ' if ok else 'FAIL ') + what)
    status |= not ok
for name, colour in (('pos-red', RED), ('pos-blue', BLUE), ('pos-page2', BLUE)):
    px = load(name)
    inside = [px(x, y) for y in range(82, 318) for x in range(102, 418)]
    check(f'{name}: every pixel inside (100,80)-(420,320) the movie\'s colour {colour} ({sum(near(p, colour) for p in inside)} of {len(inside)})',
          all(near(p, colour) for p in inside))
    ring = [px(x, y) for x in range(94, 426) for y in (74, 76, 324, 326)] + [px(x, y) for y in range(74, 326) for x in (94, 96, 424, 426)]
    check(f'{name}: nothing of the movie just outside it', not any(near(p, colour) for p in ring))
    if name != 'pos-page2':
        # The text rows crossing the rectangle: light text pixels beside it.
        beside = [px(x, y) for y in range(80, 320) for x in list(range(20, 100)) + list(range(420, 560))]
        check(f'{name}: text shown beside the movie on its rows ({sum(min(p) > 200 for p in beside)} light pixels)',
              sum(min(p) > 200 for p in beside) > 200)
px = load('pos-stopped')
check('pos-stopped: after the stop form the rectangle shows the scene', not near(px(260, 200), BLUE))
sys.exit(status)
PY

# --- A looping asynchronous movie with sound: each loop's tone and pictures.
start loop
"$work/movie_probe" $((cx + 400)) $((cy + 300)) "$work/loop.raw" 9.5 >"$work/loop.probe" &
probe=$!
sleep 3.5
shot loop-second-pass
wait "$probe"
probe=
finish_run 4
check "loop: exit code" "$rc" 0
check "loop: restarts (loop lines)" "$(count loop '"action":"loop"')" 3
check "loop: the movie's end" "$(ends loop)" stop
python3 "$here/movie_sync.py" "$work/loop.probe" --expect 6 --run 44100 --tone-only --label loop || status=1

# --- The window closed mid-movie: the question, はい, exit 0, nothing left.
start close
sleep 1.5
"$work/wm_delete" "$win"
box=""
for i in $(seq 50); do
	box=$(xwininfo -root -children | sed -n 's/.*"終了確認": ()  [0-9]*x[0-9]*+\([0-9]*\)+\([0-9]*\).*/\1 \2/p')
	[ -n "$box" ] && break
	sleep 0.2
done
if [ -n "$box" ]; then
	sleep 0.5
	shot close-question
	set -- $box
	xdotool mousemove $(($1 + 55)) $(($2 + 85)) click 1  # はい
else
	echo "FAIL close: no question"
	status=1
fi
finish_run 5
check "close: exit code" "$rc" 0
check "close: the movie's end" "$(ends close)" close
check "close: no process of the run left" "$(pgrep -f "$work/close" | wc -l)" 0

# --- Alt+Enter during a movie (a window manager is needed for full screen).
openbox >/dev/null 2>&1 &
wm=$!
sleep 1.5
start altenter
window_size=$(xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: //p')
"$work/movie_probe" $((cx + 400)) $((cy + 300)) "$work/altenter.raw" 10 >"$work/altenter.probe" &
probe=$!
sleep 1.2
t0=$(date +%s%N)
xdotool windowfocus --sync "$win" key --clearmodifiers alt+Return
sleep 2.5
shot altenter-full
check "Alt+Enter: full screen" "$(xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: //p')" 1024x768
t1=$(date +%s%N)
xdotool windowfocus --sync "$win" key --clearmodifiers alt+Return
sleep 2
shot altenter-back
check "Alt+Enter again: the window" "$(xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: //p')" "$window_size"
wait "$probe"
probe=
finish_run 5
check "Alt+Enter: exit code" "$rc" 0
check "Alt+Enter: the movie's end" "$(ends altenter)" end
# The probe's clock is CLOCK_MONOTONIC, date's the wall clock: the switches'
# moments on the probe's clock from the first picture line's.
python3 - "$work/altenter.probe" "$t0" "$t1" "$(date +%s%N)" <<'PY' || status=1
import sys, time
probe, t0, t1, now = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
# Wall and monotonic clocks now, to move the switches onto the probe's clock.
mono_now, wall_now = time.monotonic() * 1000, time.time() * 1000
def mono(ns): return mono_now - (wall_now - ns / 1e6)
s0, s1 = mono(t0), mono(t1)
changes, last = [], None
for line in open(probe):
    f = line.split()
    if f[0] == 'pic' and f[2] != 'm':
        if last is not None and f[2] != last:
            changes.append(float(f[1]))
        last = f[2]
print('%.1f %.1f' % (s0, s1), file=open(probe + '.marks', 'w'))
full = [t for t in changes if s0 + 300 < t < s1]
back = [t for t in changes if t > s1 + 300]
status = 0
for what, got in (('in full screen', full), ('back in the window', back)):
    ok = len(got) >= 1
    print(('ok   ' if ok else 'FAIL ') + f'Alt+Enter: the movie plays on {what}: {len(got)} changes of its picture')
    status |= not ok
sys.exit(status)
PY
# The sync across the switches, as figures (a switch may hold a picture back).
read -r m1 m2 <"$work/altenter.probe.marks"
python3 "$here/movie_sync.py" "$work/altenter.probe" --label altenter --info --mark "$m1" --mark "$m2"
kill "$wm" 2>/dev/null || true
wait "$wm" 2>/dev/null || true
wm=

check "no sanitizer report beyond the baseline's leaks" \
	"$(cat "$work"/*.err | grep -cE 'ERROR: AddressSanitizer|runtime error' || true)" 0
[ "$status" = 0 ] || for f in "$work"/*.err; do echo "== $f"; cat "$f"; done
echo "screenshots in $out"
[ "$out" != "$work/shots" ] || echo "(removed at exit: give OUT to keep them)"
[ "$status" = 0 ] && echo "movie_window: every check passed"
exit $status
