#!/usr/bin/env bash
# Under Xvfb, in a real window: the window is asked to close (WM_DELETE_WINDOW,
# as a window manager's close button sends it; tests/xvfb/wm_delete.c) while
# an exec_dll plug-in runs its loop of VelmDoEvents, and while a layer
# plug-in animates through Timer during a wait. Each time the closing
# confirmation 終了しますか？ appears (its screenshot is left in OUT);
# いいえ lets the plug-in's loop go on with no Finalize yet; はい runs
# Finalize once (the test plug-in writes its log there), VelmDoEvents
# returns 1, and the run ends with exit 0. With a sanitizer build, its error
# output must hold no report beyond the leaks a windowed run without any
# plug-in shows (SDL's desktop libraries leave a few small blocks; a
# baseline run measures them), and then exit 86 counts as 0. Not part of ctest (it needs a
# display server); run it by hand:
#   tests/xvfb/close_during_plugins.sh [BUILD] [OUT]   (default: build)
# BUILD holds src/velmarin and tests/plugins/test_layer_plugin.so.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build}")
exe=$build/src/velmarin
plugin=$build/tests/plugins/test_layer_plugin.so
work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
out=${2:-$work/shots}
mkdir -p "$out" "$work/loop" "$work/layer" "$work/plain"
export ASAN_OPTIONS=exitcode=86:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:exitcode=87
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export XDG_CONFIG_HOME=$work/config SDL_AUDIODRIVER=dummy
cc -o "$work/wm_delete" tests/xvfb/wm_delete.c -lX11
cp "$plugin" "$work/loop/plug.so"
cp "$plugin" "$work/layer/plug.so"
python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
def write(folder, text):
    open(f'{work}/{folder}/0.txt', 'wb').write(text.encode('cp932'))
write('plain', ''';mode320
*define
caption "velmplain"
game
*start
wait 300
end
''')
# exec_dll's entry loops on VelmDoEvents until it returns 1; layer 0 has a Finalize.
write('loop', ''';mode320
*define
caption "velmplugloop"
setlayer 0,0,"plug.dll"
game
*start
bg #336699,1
exec_dll "plug.dll/loop"
end
''')
# Layer 0 shown by sprite 5: Timer every 50 ms, each redrawing through Draw.
write('layer', ''';mode320
*define
caption "velmpluglayer"
setlayer 0,50,"plug.dll"
game
*start
bg #336699,1
lsp 5,"*0"
print 1
wait 60000
end
''')
PY

status=0
check() {  # what, got, expected
	if [ "$2" = "$3" ]; then echo "ok   $1: $2"; else echo "FAIL $1: $2, expected $3"; status=1; fi
}

# Asks the game's window to close, waits for the box, leaves its screenshot,
# and answers it (yes or no) with a click on its button.
close_and_answer() {  # window, shot name, answer
	"$work/wm_delete" "$1"
	# SDL's box is a top-level window of its own; its place from the root's children.
	local box="" i
	for i in $(seq 50); do
		box=$(xwininfo -root -children | sed -n 's/.*"終了確認": ()  [0-9]*x[0-9]*+\([0-9]*\)+\([0-9]*\).*/\1 \2/p')
		[ -n "$box" ] && break
		sleep 0.2
	done
	if [ -z "$box" ]; then
		echo "FAIL no closing confirmation"
		status=1
		return
	fi
	sleep 0.5
	xwd -root -silent | convert xwd:- "$out/$2.png"
	# The button's centre in SDL's layout of this box (208 x 118): はい, いいえ.
	set -- $box "$3"
	local dx=55
	[ "$3" = no ] && dx=152
	xdotool mousemove $(($1 + dx)) $(($2 + 85)) click 1
	sleep 0.5
}

# The leak summary of a run (empty without a sanitizer or a leak).
leaks() { sed -n 's/^SUMMARY: AddressSanitizer: \(.*leaked.*\)/\1/p' "$1"; }
# A run's exit code, with a sanitizer's 86 for the baseline's leaks alone taken as 0.
exit_of() {  # code, error output
	if [ "$1" = 86 ] && [ -n "$baseline" ] && [ "$(leaks "$2")" = "$baseline" ]; then echo 0; else echo "$1"; fi
}

display=:$((200 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1
export DISPLAY=$display

"$exe" "$work/plain" >/dev/null 2>"$work/plain.err" || true
baseline=$(leaks "$work/plain.err")
echo "baseline leaks of a windowed run without plug-ins: ${baseline:-none}"

# exec_dll: No goes on looping, Yes ends the run through Finalize.
"$exe" "$work/loop" >"$work/loop.out" 2>"$work/loop.err" &
run=$!
win=$(timeout 10 xdotool search --sync --name velmplugloop | head -1)
sleep 1
close_and_answer "$win" exec-dll-box no
check "exec_dll: still running after No" "$(kill -0 "$run" 2>/dev/null && echo running)" running
check "exec_dll: no Finalize after No" "$(test -e "$work/loop/plugin-log.txt" && echo log || echo none)" none
xwd -root -silent | convert xwd:- "$out/exec-dll-after-no.png"
close_and_answer "$win" exec-dll-box-again yes
rc=0
wait "$run" || rc=$?
check "exec_dll: exit code" "$(exit_of "$rc" "$work/loop.err")" 0
check "exec_dll: the plug-in's log (Finalize once)" "$(cat "$work/loop/plugin-log.txt")" "A;I;P-found;F;"
check "exec_dll: leaks beyond the baseline" "$(leaks "$work/loop.err")" "$baseline"
check "exec_dll: other sanitizer reports" "$(grep -cE 'ERROR: AddressSanitizer|runtime error' "$work/loop.err" || true)" 0

# A layer animating in a wait: Yes ends it through Finalize.
"$exe" "$work/layer" >"$work/layer.out" 2>"$work/layer.err" &
run=$!
win=$(timeout 10 xdotool search --sync --name velmpluglayer | head -1)
sleep 1
xwd -root -silent | convert xwd:- "$out/layer-before-close.png"
close_and_answer "$win" layer-box yes
rc=0
wait "$run" || rc=$?
log=$(cat "$work/layer/plugin-log.txt")
check "layer: exit code" "$(exit_of "$rc" "$work/layer.err")" 0
check "layer: log starts with VelmPlugInAbi, Initialize, Draw" "${log:0:18}" "A;I;D0,0,320,240;T"
check "layer: log ends with one Finalize" "$(printf '%s' "$log" | grep -o 'F;' | wc -l),${log: -2}" "1,F;"
timers=$(printf '%s' "$log" | grep -o ';T[0-9]*' | wc -l)
check "layer: Timer ran more than 10 times" "$([ "$timers" -gt 10 ] && echo yes || echo "no ($timers)")" yes
check "layer: leaks beyond the baseline" "$(leaks "$work/layer.err")" "$baseline"
check "layer: other sanitizer reports" "$(grep -cE 'ERROR: AddressSanitizer|runtime error' "$work/layer.err" || true)" 0
[ "$status" = 0 ] || { cat "$work/loop.err" "$work/layer.err"; }
echo "screenshots in $out"
exit $status
