#!/usr/bin/env bash
# Hostile games leave nothing behind: lists the parent folder of a game and
# the temporary root before and after runs that end badly (fatal reports of
# damaged scripts, paths that climb out of the game folder, the time limit
# with a CSV file open, memory running out, signals), and finds nothing new.
#
#   hostile_runs.sh VELMARIN SANITIZED(ON|OFF)
set -uo pipefail
velmarin=$1
sanitized=${2:-OFF}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
parent=$work/parent
game=$parent/game
tmproot=$work/tmp
mkdir -p "$game/data" "$tmproot"
printf 'shared\n' > "$parent/victim.txt"
printf 'kept\n' > "$game/data/keep.txt"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Everything in the parent folder and the temporary root, the game folder's
# own 0.txt and the files a run may write inside it (a.csv, and envdata, the
# player's settings written at every exit) left out.
listing() {
	(cd "$work" && find parent tmp -mindepth 1 ! -path parent/game/0.txt ! -path parent/game/a.csv \
		! -path parent/game/envdata | LC_ALL=C sort)
}

script() { iconv -f UTF-8 -t CP932 > "$game/0.txt"; }

# run NAME EXPECTED-EXIT [options...]: plays the game with the temporary root.
run() {
	local name=$1 want=$2
	shift 2
	TMPDIR=$tmproot timeout 120 "$velmarin" --headless "$@" "$game" > "$work/out.txt" 2> "$work/err.txt"
	local code=$?
	[ "$code" -eq "$want" ] || fail "$name: exit $code, expected $want: $(head -c 300 "$work/out.txt") $(head -c 300 "$work/err.txt")"
	rm -f "$game/a.csv"
}

# run_and_signal NAME SIGNAL: starts a loop that never ends, drops a file into
# its temporary folder (as an extracted member would be) and sends the signal.
run_and_signal() {
	local name=$1 sig=$2
	TMPDIR=$tmproot "$velmarin" --headless "$game" > "$work/out.txt" 2> "$work/err.txt" &
	local pid=$!
	local folder=""
	for _ in $(seq 1 200); do
		folder=$(ls -d "$tmproot"/velmarin-* 2> /dev/null | head -1)
		[ -n "$folder" ] && ls "$game"/a.csv.velmarin-* > /dev/null 2>&1 && break
		sleep 0.05
	done
	[ -n "$folder" ] || fail "$name: no temporary folder while running"
	[ -n "$folder" ] && printf 'member\n' > "$folder/member1.bmp"
	kill "-$sig" "$pid"
	wait "$pid" 2> /dev/null
	local code=$?
	# A sanitizer reports a fault signal itself and ends with its own code.
	if [ "$sanitized" = ON ] && [ "$sig" != TERM ]; then
		[ "$code" -ne 0 ] || fail "$name: exit 0 after SIG$sig"
	else
		[ "$code" -eq $((128 + $(kill -l "$sig"))) ] || fail "$name: exit $code after SIG$sig"
	fi
}

# run_windowed_and_signal NAME SIGNAL: the game in a window (SDL's dummy
# video driver) while it writes a CSV file: the signal ends the run through
# the shutdown of `end` (the CSV file completed, the global variables
# written, the temporary folder removed), exit 128 + signal.
run_windowed_and_signal() {
	local name=$1 sig=$2
	rm -f "$game/a.csv" "$game/gloval.sav"
	SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy TMPDIR=$tmproot "$velmarin" "$game" > "$work/out.txt" 2> "$work/err.txt" &
	local pid=$!
	for _ in $(seq 1 200); do
		ls "$game"/a.csv.velmarin-* > /dev/null 2>&1 && break
		sleep 0.05
	done
	kill "-$sig" "$pid"
	wait "$pid" 2> /dev/null
	local code=$?
	[ "$code" -eq $((128 + $(kill -l "$sig"))) ] || fail "$name: exit $code after SIG$sig: $(head -c 300 "$work/err.txt")"
	grep -q "stopped by signal" "$work/err.txt" || fail "$name: no line on stderr: $(head -c 300 "$work/err.txt")"
	[ "$(cat "$game/a.csv" 2> /dev/null)" = "x,1" ] || fail "$name: a.csv was not completed"
	[ -f "$game/gloval.sav" ] || fail "$name: the global variables were not written"
	rm -f "$game/a.csv" "$game/gloval.sav"
}

before=$(listing)

# Damaged scripts: each a fatal report (exit 1).
printf '*define\nbgalia 0,0,2147483647,2147483647\ngame\n*start\nbg black,1\nend\n' | script
run bgalia 1
printf '*define\ngame\n*start\nld c,":s/2147483647,2147483647,0;#ffffffあい",1\nmov %%0,1/0\n' | script
run string-sprite 1
python3 -c "print('*define\ngame\n*start\nmov %1,' + '%' * 200000 + '0')" | script
run deep-variables 1
python3 -c "print('*define\ngame\n*start\nmov %1,' + '(' * 200000 + '1' + ')' * 200000)" | script
run deep-parentheses 1
printf '*define\ndim ?0[67108863]\ndim ?1[67108863]\ndim ?2[67108863]\ndim ?3[67108863]\ndim ?4[0]\ngame\n*start\nend\n' | script
run dim-total 1

# Paths that climb out of the game folder.
printf '*define\ngame\n*start\nfileremove "..\\victim.txt"\n' | script
run fileremove 1
printf '*define\ngame\n*start\nfilecreate "data\\..\\..\\made.txt"\n' | script
run filecreate 1
printf '*define\ngame\n*start\ncsvopen "../made.csv","w"\n' | script
run csvopen 1
[ -f "$parent/victim.txt" ] || fail "the file above the game folder was removed"

# The time limit with a CSV file open: the same shutdown as end.
printf '*define\ngame\n*start\ncsvopen "a.csv","w"\ncsvwrite "x",1\n*loop\ngoto *loop\n' | script
TMPDIR=$tmproot timeout 120 "$velmarin" --headless --timeout 2000 "$game" > /dev/null 2>&1
code=$?
[ $code -eq 3 ] || fail "time limit: exit $code"
[ "$(cat "$game/a.csv" 2> /dev/null)" = "x,1" ] || fail "time limit: a.csv was not completed"
rm -f "$game/a.csv"

# Memory running out: a fatal report, not an abort. AddressSanitizer's
# operator new stops the run itself (it never throws): there the stop must
# still remove the temporary folder.
printf '*define\ngame\n*start\nmov $0,"ab"\nfor %%0=1 to 40\nadd $0,$0\nnext\n' | script
if [ "$sanitized" = ON ]; then
	ASAN_OPTIONS=max_allocation_size_mb=256 run out-of-memory 1
else
	(ulimit -v 1000000 && run out-of-memory 1)
	grep -q 'メモリが足りません' "$work/out.txt" || fail "out of memory: no fatal report: $(head -c 300 "$work/out.txt")"
fi

# Signals while a CSV file is being written and the temporary folder holds a file.
printf '*define\ngame\n*start\ncsvopen "a.csv","w"\ncsvwrite "x",1\n*loop\ngoto *loop\n' | script
run_and_signal sigterm TERM
run_and_signal sigsegv SEGV
run_and_signal sigabrt ABRT

# The same in a window: a game waiting, and one in a loop that never waits.
printf '*define\nglobalon\ngame\n*start\ncsvopen "a.csv","w"\ncsvwrite "x",1\n*loop\nwait 50\ngoto *loop\n' | script
run_windowed_and_signal window-sigterm TERM
run_windowed_and_signal window-sighup HUP
printf '*define\nglobalon\ngame\n*start\ncsvopen "a.csv","w"\ncsvwrite "x",1\n*loop\ngoto *loop\n' | script
run_windowed_and_signal window-busy-sigterm TERM

after=$(listing)
if [ "$before" != "$after" ]; then
	fail "the runs left files behind:"
	diff <(echo "$before") <(echo "$after")
fi
[ $failures -eq 0 ] && echo "hostile runs: nothing left behind"
exit $((failures > 0))
