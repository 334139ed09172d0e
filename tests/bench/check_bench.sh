#!/usr/bin/env bash
# The script checker's speed on a large game: a generated script of about
# 5 MB (8,000 labels, gotos, selects, pictures present and missing) checked
# by `velmarin --check`, beside a headless run of the same folder that only
# loads it (its *start ends at once). Goals: the check under 1 s and within 5
# times the run. Then --trace: a loop at the end of that script traced to
# /dev/null, beside the same loop in a 5 KB script (goal: within 2 times).
# Each run's result is checked: the check must find exactly the problems the
# script was made with.
#   tests/bench/check_bench.sh [VELMARIN]   (default: build-rel/src/velmarin)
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
mkdir -p "$work/big" "$work/small"
python3 - "$work" <<'PY'
import sys, os
work = sys.argv[1]
lines = ['*define', 'game', '*start', 'goto *tail']
missing = 0
for i in range(8000):
    lines.append(f'*l{i}')
    for j in range(8):
        lines.append(f'mov %{j},{i}:add %{j},{j}')
        lines.append(f'テキストの行{i}と{j}、ここは読まれない表示文です。@')
    lines.append(f'select "はい",*l{(i + 1) % 8000},"いいえ",*l{(i + 7) % 8000}')
    lines.append(f'bg "pic{i % 50}.bmp",1')
    if i % 1000 == 0:
        lines.append(f'goto *gone{i}')
        missing += 1
    lines.append(f'goto *l{(i * 31) % 8000}')
loop = ['*tail', 'for %100=1 to 20000', 'mov %1,%100', 'add %2,%1', 'next', 'end']
big = '\n'.join(lines + loop) + '\n'
small = '\n'.join(['*define', 'game', '*start', 'goto *tail'] + ['mov %3,1'] * 400 + loop) + '\n'
open(os.path.join(work, 'big', '0.txt'), 'wb').write(big.encode('cp932'))
open(os.path.join(work, 'small', '0.txt'), 'wb').write(small.encode('cp932'))
for i in range(50):
    if i != 7: open(os.path.join(work, 'big', f'pic{i}.bmp'), 'wb').write(b'BM')
open(os.path.join(work, 'expected'), 'w').write(str(missing + 160))  # gotos to nowhere, bg of pic7
print(f'script: {len(big.encode("cp932")) / 1e6:.1f} MB')
PY
expected=$(cat "$work/expected")
now() { date +%s%N; }
t0=$(now)
set +e
"$exe" --check --headless "$work/big" >"$work/check.out" 2>/dev/null
code=$?
set -e
t1=$(now)
found=$(grep -c '"type":"check"' "$work/check.out" || true)
if [ "$code" != 1 ] || [ "$found" != "$expected" ]; then
	echo "check_bench: the check found $found problems (exit $code), expected $expected" >&2
	exit 1
fi
# A headless run that loads the same folder: *start goes to the loop at the end.
printf '*define\ngame\n*start\nend\n' >"$work/head.txt"
cp -r "$work/big" "$work/loadonly"
python3 - "$work/loadonly/0.txt" <<'PY'
import sys
p = sys.argv[1]
b = open(p, 'rb').read().replace(b'*start\ngoto *tail', b'*start\nend', 1)
open(p, 'wb').write(b)
PY
t2=$(now)
"$exe" --headless "$work/loadonly" >/dev/null
t3=$(now)
check_ms=$(( (t1 - t0) / 1000000 )); run_ms=$(( (t3 - t2) / 1000000 ))
echo "--check: ${check_ms} ms for $found problems; a headless run that loads the script: ${run_ms} ms"
awk -v c="$check_ms" -v r="$run_ms" 'BEGIN { printf "ratio %.2f (goal at most 5), check under 1 s: %s\n", c / (r > 0 ? r : 1), (c < 1000 ? "yes" : "no") }'
# --trace on the loop at the end of the large script and of the small one.
trace() {
	local t_a t_b
	t_a=$(now)
	"$exe" --headless --trace "$1" >/dev/null
	t_b=$(now)
	echo $(( (t_b - t_a) / 1000000 ))
}
big_ms=$(trace "$work/big"); small_ms=$(trace "$work/small")
echo "--trace: the loop at the end of the large script ${big_ms} ms, of the small one ${small_ms} ms"
awk -v b="$big_ms" -v s="$small_ms" 'BEGIN { printf "ratio %.2f (goal at most 2)\n", b / (s > 0 ? s : 1) }'
