#!/usr/bin/env bash
# Under Xvfb, in a real window with the disk audio driver: a game sets up a
# scene with a bar, a number display, a btndef picture and looping music,
# saves slot 1 and ends; started again it loads slot 1 and waits. The
# window then shows the loaded bar, display and background (read back from
# the X server), the music is heard again after the load (the driver's
# output is not silent once the load has played for a while), and the slot
# holds the button picture's tag. Not part of ctest (it needs a display
# server); run it by hand:
#   tests/xvfb/save_quit_load.sh [VELMARIN]   (default: build/src/velmarin)
set -euo pipefail
cd "$(dirname "$0")/../.."
exe=$(realpath "${1:-build/src/velmarin}")
work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir "$work/game"
python3 - "$work/game" <<'PY'
import math, os, struct, sys
sys.path.insert(0, os.path.join('tests', 'games'))
from casetools import bmp
game = sys.argv[1]
script = '''*define
caption "velmsaveload"
game
*start
fileexist %300,"save1.dat"
if %300=1 loadgame 1
bg #336699,1
bar 0,50,10,10,100,10,100,#ff0000
prnum 0,42,10,110,10,20,#ffffff
btndef "btn.bmp"
bgm "m.wav"
savegame 1
if %300=1 goto *shown
wait 300
end
*shown
wait 3000
end
'''
open(os.path.join(game, '0.txt'), 'wb').write(script.encode('cp932'))
bmp(os.path.join(game, 'btn.bmp'), 40, 20, lambda x, y: (255, 0, 255))
frames = b''.join(struct.pack('<hh', v, v) for v in (int(8000 * math.sin(2 * math.pi * i / 50)) for i in range(44100)))
fmt = struct.pack('<HHIIHH', 1, 2, 44100, 44100 * 4, 4, 16)
body = b'WAVE' + b'fmt ' + struct.pack('<I', len(fmt)) + fmt + b'data' + struct.pack('<I', len(frames)) + frames
open(os.path.join(game, 'm.wav'), 'wb').write(b'RIFF' + struct.pack('<I', len(body)) + body)
PY
display=:$((60 + RANDOM % 30))
Xvfb "$display" -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1
export DISPLAY=$display SDL_AUDIODRIVER=disk
# The first run: set up, save, end.
SDL_DISKAUDIOFILE="$work/first.raw" "$exe" "$work/game"
test -f "$work/game/save1.dat"
grep -q 'btn.bmp' "$work/game/save1.dat"
# The second run loads; the window is read back while it waits after the load.
SDL_DISKAUDIOFILE="$work/second.raw" "$exe" "$work/game" &
run=$!
sleep 2
win=$(xdotool search --name velmsaveload | head -1)
xwd -silent -id "$win" -out "$work/shot.xwd"
wait "$run"
python3 - "$work/shot.xwd" "$work/second.raw" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
h = struct.unpack('>25I', data[:100])
header, width, height, bpl, ncolors = h[0], h[4], h[5], h[12], h[19]
pixels = data[header + 12 * ncolors:]
def px(x, y):
    o = y * bpl + 4 * x
    b, g, r = pixels[o], pixels[o + 1], pixels[o + 2]
    return (r, g, b)
# The window's client area may sit below a menu strip: find the scene's top
# by the background colour at x 300.
top = next(y for y in range(height) if px(300, y) == (0x33, 0x66, 0x99))
checks = {
    'bar 0 red (value 50 of 100: 50 wide)': px(30, top + 15) == (255, 0, 0),
    'past the bar: the background': px(70, top + 15) == (0x33, 0x66, 0x99),
    'number display ink (white)': any(min(px(x, top + y)) > 200 for x in range(20, 40) for y in range(110, 130)),
}
raw = open(sys.argv[2], 'rb').read()
samples = struct.unpack('<%dh' % (len(raw) // 2), raw[:len(raw) // 2 * 2])
checks['music plays after the load'] = max(abs(s) for s in samples[-44100:]) > 1000 if samples else False
bad = [k for k, ok in checks.items() if not ok]
for k, ok in checks.items():
    print(('ok  ' if ok else 'FAIL'), k)
sys.exit(1 if bad else 0)
PY
echo "save_quit_load: saved, ended, started again and loaded in a window"
