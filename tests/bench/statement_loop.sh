#!/usr/bin/env bash
# The statement loop's speed: three loops run by the headless engine, each
# beside Lua 5.4 running the same work over an array of 4096 variables:
#   numbers  a for loop doing mov, add and an if (4 statements an iteration)
#   strings  mov $1,$0+"a", len, mid, cmp and add (6 statements an iteration)
#   calls    a user command with two numbers read by getparam, add, return
#            (5 statements an iteration), beside a Lua function call
# Prints the fastest and the median of five runs and statements per second.
# Each run must end cleanly (exit 0, and the result shown by its last
# statement is the one worked out here): a run that stopped early on a fatal
# error or a time limit stops the script instead of being timed.
#   tests/bench/statement_loop.sh [VELMARIN [ITERATIONS [OPTIONS...]]]
#   (default: build-rel/src/velmarin, 1000000 iterations; OPTIONS are passed
#   to the engine, e.g. --no-statement-cache)
set -euo pipefail
cd "$(dirname "$0")/../.."
exe=${1:-build-rel/src/velmarin}
iterations=${2:-1000000}
shift $(($# > 2 ? 2 : $#))
options=("$@")
if [ ! -x "$exe" ]; then
	cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release -DVELMARIN_TESTS=OFF >/dev/null
	cmake --build build-rel -j8 --target velmarin >/dev/null
	exe=build-rel/src/velmarin
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '*define\ngame\n*start\nend\n' >"$work/empty.txt"
mkdir "$work/empty" && cp "$work/empty.txt" "$work/empty/0.txt"

# numbers
mkdir "$work/numbers"
printf '*define\ngame\n*start\nfor %%0=1 to %d\nmov %%1,%%0\nadd %%2,%%1\nif %%2 > 1000000000 mov %%2,0\nnext\nitoa $0,%%2\nmesbox $0,"sum"\nend\n' \
	"$iterations" >"$work/numbers/0.txt"
numbers_sum=$(awk -v n="$iterations" 'BEGIN { s = 0; for (i = 1; i <= n; i++) { s += i; if (s > 1000000000) s = 0 }; print s }')
cat >"$work/numbers.lua" <<LUA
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

# strings: len is 4 and cmp 0 each time, so the sum is 4 an iteration
mkdir "$work/strings"
printf '*define\ngame\n*start\nmov $0,"abc"\nfor %%0=1 to %d\nmov $1,$0+"a"\nlen %%1,$1\nmid $2,$1,1,2\ncmp %%2,$2,"bc"\nadd %%3,%%1+%%2\nnext\nitoa $0,%%3\nmesbox $0,"sum"\nend\n' \
	"$iterations" >"$work/strings/0.txt"
strings_sum=$((iterations * 4))
cat >"$work/strings.lua" <<LUA
local v, s = {}, {}
for i = 0, 4095 do v[i] = 0; s[i] = "" end
s[0] = "abc"
for i = 1, $iterations do
  v[0] = i
  s[1] = s[0] .. "a"
  v[1] = #s[1]
  s[2] = string.sub(s[1], 2, 3)
  local a, b = s[2], "bc"
  v[2] = a == b and 0 or (a < b and -1 or 1)
  v[3] = v[3] + v[1] + v[2]
end
print(v[3])
LUA

# calls: f %0,2 adds both numbers to %3
mkdir "$work/calls"
printf '*define\ndefsub f\ngame\n*start\nfor %%0=1 to %d\nf %%0,2\nnext\nitoa $0,%%3\nmesbox $0,"sum"\nend\n*f\ngetparam %%1,%%2\nadd %%3,%%1+%%2\nreturn\n' \
	"$iterations" >"$work/calls/0.txt"
calls_sum=$(awk -v n="$iterations" 'BEGIN { s = 0; for (i = 1; i <= n; i++) { s = (s + i + 2) % 4294967296 }; if (s >= 2147483648) s -= 4294967296; print s }')
cat >"$work/calls.lua" <<LUA
local v = {}
for i = 0, 4095 do v[i] = 0 end
local function f(a, b)
  v[1] = a
  v[2] = b
  v[3] = (v[3] + v[1] + v[2]) & 0xffffffff
end
for i = 1, $iterations do
  v[0] = i
  f(v[0], 2)
end
local r = v[3]
if r >= 0x80000000 then r = r - 0x100000000 end
print(r)
LUA

times() {  # EXPECTED COMMAND...: five runs; prints "best median" in nanoseconds
	local expected=$1 all=()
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
		all+=($((t1 - t0)))
	done
	local sorted
	sorted=$(printf '%s\n' "${all[@]}" | sort -n)
	echo "$(echo "$sorted" | sed -n 1p) $(echo "$sorted" | sed -n 3p)"
}

read -r start_best start_median < <(times "" "$exe" --headless "${options[@]}" "$work/empty")
for loop in numbers strings calls; do
	case $loop in
	numbers) per=4 sum=$numbers_sum ;;
	strings) per=6 sum=$strings_sum ;;
	calls) per=5 sum=$calls_sum ;;
	esac
	statements=$((iterations * per))
	read -r eb em < <(times "{\"type\":\"mesbox\",\"title\":\"sum\",\"text\":\"$sum\"}" \
		"$exe" --headless "${options[@]}" "$work/$loop")
	eb=$((eb - start_best))
	em=$((em - start_median))
	printf '%-8s velmarin: %d statements, best %d ms (%d statements/s), median %d ms\n' "$loop" "$statements" \
		$((eb / 1000000)) $((statements * 1000000000 / eb)) $((em / 1000000))
	if command -v lua5.4 >/dev/null; then
		read -r lb lm < <(times "$sum" lua5.4 "$work/$loop.lua")
		printf '%-8s lua 5.4:  %d statements, best %d ms (%d statements/s), median %d ms; velmarin/lua best %s, median %s\n' \
			"$loop" "$statements" $((lb / 1000000)) $((statements * 1000000000 / lb)) $((lm / 1000000)) \
			"$(awk -v a="$eb" -v b="$lb" 'BEGIN { printf "%.2fx", a / b }')" \
			"$(awk -v a="$em" -v b="$lm" 'BEGIN { printf "%.2fx", a / b }')"
	else
		echo "lua 5.4:  not installed (scripts/setup installs lua5.4)"
	fi
done
