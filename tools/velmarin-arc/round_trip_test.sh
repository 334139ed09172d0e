#!/usr/bin/env bash
# Round trips a folder of mixed files through velmarin-arc in every variant,
# and checks its errors and exit codes. Usage: round_trip_test.sh TOOL
set -euo pipefail
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

python3 - <<'PY'
import os, random, struct
random.seed(5)
os.makedirs('src/bg', exist_ok=True); os.makedirs('src/se', exist_ok=True); os.makedirs('src/表', exist_ok=True)
def bmp24(w, h, top_down=False):
    stride = (w * 3 + 3) & ~3
    rows = b''.join(bytes(((x * 5 + y * 11 + c * 70) ^ (x * y)) & 255 for x in range(w) for c in range(3))
                    + b'\0' * (stride - w * 3) for y in range(h))
    return (b'BM' + struct.pack('<IHHI', 54 + len(rows), 0, 0, 54) +
            struct.pack('<IiiHHIIiiII', 40, w, -h if top_down else h, 1, 24, 0, len(rows), 0, 0, 0, 0) + rows)
open('src/bg/sky.bmp', 'wb').write(bmp24(123, 45))
open('src/bg/Down.BMP', 'wb').write(bmp24(1, 9, True))
open('src/bg/pal.bmp', 'wb').write(b'BM' + bytes(200))            # not 24-bit: LZSS even with --spb
open('src/se/a.ogg', 'wb').write(bytes(random.getrandbits(8) for _ in range(3000)))
open('src/se/noise.wav', 'wb').write(bytes(random.getrandbits(8) for _ in range(3000)))
open('src/表/ソ.txt', 'wb').write('表示テキスト\r\n'.encode('cp932') * 300)
open('src/empty', 'wb').write(b'')
PY

fail() { echo "FAIL: $*"; exit 1; }

for variant in "" "--kr2" "--kr3" "--kr2 --kr3" "--spb" "--spb --kr3" "--format una"; do
	rm -rf out a.arc
	# shellcheck disable=SC2086
	"$tool" create -q $variant a.arc src || fail "create $variant"
	# shellcheck disable=SC2086
	"$tool" list $variant a.arc > list.txt || fail "list $variant"
	# shellcheck disable=SC2086
	"$tool" extract $variant a.arc out || fail "extract $variant"
	if [[ "$variant" == *--spb* ]]; then
		grep -q '^spb .*bg\\sky.bmp' list.txt || fail "sky.bmp not picture-coded with $variant"
		grep -q '^lzss .*bg\\pal.bmp' list.txt || fail "pal.bmp not LZSS with $variant"
		# Picture-coded members come back as a canonical bottom-up BMP: same pixels.
		cmp -s src/bg/sky.bmp out/bg/sky.bmp || fail "sky.bmp pixels differ with $variant"
		# A top-down source comes back bottom-up: compare its pixels.
		python3 - <<'PY' || fail "Down.BMP pixels differ with $variant"
import struct, sys
def rows(path):
    b = open(path, 'rb').read()
    at, w, h = struct.unpack_from('<I', b, 10)[0], *struct.unpack_from('<ii', b, 18)
    stride = (w * 3 + 3) & ~3
    r = [b[at + y * stride: at + y * stride + w * 3] for y in range(abs(h))]
    return r if h < 0 else r[::-1]
sys.exit(rows('src/bg/Down.BMP') != rows('out/bg/Down.BMP'))
PY
		diff -r -x Down.BMP src out || fail "round trip $variant"
	else
		diff -r src out || fail "round trip $variant"
	fi
	if [[ "$variant" != *una* ]]; then
		grep -q '^stored .*se\\a.ogg' list.txt || fail "Ogg not stored with $variant"
		grep -q '^stored .*se\\noise.wav' list.txt || fail "incompressible file not stored with $variant"
		grep -q '^lzss .*bg\\sky.bmp\|^spb .*bg\\sky.bmp' list.txt || fail "BMP stored with $variant"
	fi
done

# Named members, any case and either separator; a missing one fails.
rm -rf out; "$tool" create -q a.arc src
"$tool" extract a.arc out BG/SKY.BMP || fail "named extract"
[ -f out/bg/sky.bmp ] && [ ! -e out/se ] || fail "named extract wrote the wrong files"
if "$tool" extract a.arc out nothere 2>err.txt; then fail "missing member succeeded"; fi
grep -q 'nothere: no such member' err.txt || fail "missing member message"

# A truncated archive, a wrong leading-byte count and usage errors.
head -c 20 a.arc > cut.arc
set +e
"$tool" list cut.arc > /dev/null 2>&1; [ $? -eq 1 ] || fail "truncated archive"
"$tool" list --kr3 a.arc > /dev/null 2>&1; [ $? -eq 1 ] || fail "wrong leading bytes"
"$tool" frobnicate > /dev/null 2>&1; [ $? -eq 2 ] || fail "unknown command"
"$tool" list --bogus a.arc > /dev/null 2>&1; [ $? -eq 2 ] || fail "unknown option"
"$tool" --help | grep -q '^Usage: velmarin-arc' || fail "help"
set -e

# Names that would climb out of the folder are never written.
python3 - <<'PY'
import struct
names = [b'..\\evil.txt', b'ok.txt']
header = b''.join(n + b'\0' + b'\0' + struct.pack('>III', 0, 1, 1) for n in names)
open('evil.arc', 'wb').write(struct.pack('>HI', len(names), 6 + len(header)) + header + b'x')
PY
set +e
"$tool" extract evil.arc jail 2> err.txt; [ $? -eq 1 ] || fail "unsafe name not an error"
set -e
[ ! -e evil.txt ] && [ -f jail/ok.txt ] || fail "unsafe name handling"
echo "velmarin-arc round trip: ok"
