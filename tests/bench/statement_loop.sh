#!/usr/bin/env bash
# The statement loop's speed: a for loop of a million iterations doing mov,
# add and an if, run by the headless engine, beside Lua 5.4 running the same
# loop over an array of 4096 variables. Prints statements per second for both.
# Each run must end cleanly (exit 0, and the loop's sum shown by its last
# statement is the one worked out here): a run that stopped early on a fatal
# error or a time limit stops the script instead of being timed.
#   tests/bench/statement_loop.sh [VELMARIN]   (default: build-rel/src/velmarin)
set -euo pipefail
cd "$(dirname "$0")/../.."
exe=${1:-build-rel/src/velmarin}
if [ ! -x "$exe" ]; then
	cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release -DVELMARIN_TESTS=OFF >/dev/null
	cmake --build build-rel -j"$(nproc)" --target velmarin >/dev/null
	exe=build-rel/src/velmarin
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
iterations=1000000
mkdir "$work/game"
printf '*define\ngame\n*start\nfor %%0=1 to %d\nmov %%1,%%0\nadd %%2,%%1\nif %%2 > 1000000000 mov %%2,0\nnext\nitoa $0,%%2\nmesbox $0,"sum"\nend\n' \
	"$iterations" >"$work/game/0.txt"
sum=$(awk -v n="$iterations" 'BEGIN { s = 0; for (i = 1; i <= n; i++) { s += i; if (s > 1000000000) s = 0 }; print s }')
printf '*define\ngame\n*start\nend\n' >"$work/empty.txt"
mkdir "$work/empty" && cp "$work/empty.txt" "$work/empty/0.txt"
cat >"$work/loop.lua" <<LUA
local v = {}
for i = 0, 4095 do v[i] = 0 end
for i = 1, $iterations do
  v[0] = i
  v[1] = v[0]
  v[2] = v[2] + v[1]
  if v[2] > 1000000000 then v[2] = 0 end
end
print(v[2])
LUA

best() {  # EXPECTED COMMAND...: the fastest of five runs, in nanoseconds
	local best=0 expected=$1
	shift
	for _ in 1 2 3 4 5; do
		local t0 t1 out code=0
		t0=$(date +%s%N)
		out=$("$@") || code=$?
		t1=$(date +%s%N)
		if [ "$code" -ne 0 ] || [ "$out" != "$expected" ]; then
			printf 'statement_loop: %s did not end cleanly (exit %d), printed:\n%s\n' "$*" "$code" "$out" >&2
			exit 1
		fi
		local d=$((t1 - t0))
		if [ "$best" -eq 0 ] || [ "$d" -lt "$best" ]; then best=$d; fi
	done
	echo "$best"
}

statements=$((iterations * 4))  # mov, add, if, next per iteration
start=$(best "" "$exe" --headless "$work/empty")
engine=$(best "{\"type\":\"mesbox\",\"title\":\"sum\",\"text\":\"$sum\"}" "$exe" --headless "$work/game")
engine=$((engine - start))
printf 'velmarin: %d statements in %d ms: %d statements/s\n' "$statements" $((engine / 1000000)) \
	$((statements * 1000000000 / engine))
if command -v lua5.4 >/dev/null; then
	lua=$(best "$sum" lua5.4 "$work/loop.lua")
	printf 'lua 5.4:  %d statements in %d ms: %d statements/s\n' "$statements" $((lua / 1000000)) \
		$((statements * 1000000000 / lua))
else
	echo "lua 5.4:  not installed (scripts/setup installs lua5.4)"
fi
