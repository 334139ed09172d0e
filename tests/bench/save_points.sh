#!/usr/bin/env bash
# The cost of save points: the statement loop of statement_loop.sh on an
# empty page (every statement starts on an empty page, so each is a save
# point) beside the same loop after a line of text (no save points). Prints
# both times and their ratio (the aim: under 1.3).
#   tests/bench/save_points.sh [VELMARIN]   (default: build-rel/src/velmarin)
set -euo pipefail
cd "$(dirname "$0")/../.."
exe=${1:-build-rel/src/velmarin}
if [ ! -x "$exe" ]; then
	cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release -DVELMARIN_TESTS=OFF >/dev/null
	cmake --build build-rel -j8 --target velmarin >/dev/null
	exe=build-rel/src/velmarin
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
iterations=1000000
loop=$(printf 'for %%0=1 to %d\nmov %%1,%%0\nadd %%2,%%1\nif %%2 > 1000000000 mov %%2,0\nnext\nend\n' "$iterations")
mkdir "$work/empty" "$work/text"
printf '*define\ngame\n*start\n%s\n' "$loop" >"$work/empty/0.txt"
# Shift-JIS "テキスト": the page is no longer empty, so no save points follow.
printf '*define\ngame\n*start\n\x83\x65\x83\x4c\x83\x58\x83\x67\n%s\n' "$loop" >"$work/text/0.txt"

best() {  # the fastest of five runs, in nanoseconds
	local best=0
	for _ in 1 2 3 4 5; do
		local t0 t1
		t0=$(date +%s%N)
		"$@" >/dev/null
		t1=$(date +%s%N)
		local d=$((t1 - t0))
		if [ "$best" -eq 0 ] || [ "$d" -lt "$best" ]; then best=$d; fi
	done
	echo "$best"
}

empty=$(best "$exe" --headless "$work/empty")
text=$(best "$exe" --headless "$work/text")
printf 'empty page (save points): %d ms\ntext on the page:         %d ms\nratio: %d.%02d\n' \
	$((empty / 1000000)) $((text / 1000000)) $((empty / text)) $(((empty * 100 / text) % 100))
