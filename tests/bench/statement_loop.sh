#!/usr/bin/env bash
# The statement loop's speed: a for loop of a million iterations doing mov,
# add and an if, run by the headless engine, beside Lua 5.4 running the same
# loop over an array of 4096 variables. Prints statements per second for both,
# and for the same loop with a click trap armed (goal: under 1.10x the plain loop).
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
printf '*define\ngame\n*start\nfor %%0=1 to %d\nmov %%1,%%0\nadd %%2,%%1\nif %%2 > 1000000000 mov %%2,0\nnext\nend\n' \
	"$iterations" >"$work/game/0.txt"
mkdir "$work/trapped"
printf '*define\ngame\n*start\ntrap *caught\nfor %%0=1 to %d\nmov %%1,%%0\nadd %%2,%%1\nif %%2 > 1000000000 mov %%2,0\nnext\nend\n*caught\nend\n' \
	"$iterations" >"$work/trapped/0.txt"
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
LUA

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

statements=$((iterations * 4))  # mov, add, if, next per iteration
start=$(best "$exe" --headless "$work/empty")
engine=$(best "$exe" --headless "$work/game")
engine=$((engine - start))
printf 'velmarin: %d statements in %d ms: %d statements/s\n' "$statements" $((engine / 1000000)) \
	$((statements * 1000000000 / engine))
trapped=$(best "$exe" --headless "$work/trapped")
trapped=$((trapped - start))
printf 'velmarin, click trap armed: %d ms: %d.%02dx the plain loop\n' $((trapped / 1000000)) \
	$((trapped / engine)) $((trapped * 100 / engine % 100))
if command -v lua5.4 >/dev/null; then
	lua=$(best lua5.4 "$work/loop.lua")
	printf 'lua 5.4:  %d statements in %d ms: %d statements/s\n' "$statements" $((lua / 1000000)) \
		$((statements * 1000000000 / lua))
else
	echo "lua 5.4:  not installed (scripts/setup installs lua5.4)"
fi
