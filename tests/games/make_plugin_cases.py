#!/usr/bin/env python3
# Writes the plug-in cases of tests/games/plugins/ whose pictures are made
# here; expected.jsonl and the log file stay once blessed (review them).
from casetools import case
import os

NATIVE = '# Built plug-ins this case needs in its game folder: target, then the file name.\ntest_layer_plugin plug.so\n'


def plugin_case(name, script, **kw):
    case('plugins', name, script, keep_expected=True, **kw)
    open(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'plugins', name, 'native-plugins'), 'w').write(NATIVE)


def two_cells(x, y):
    return (255, 0, 0) if x < 40 else (0, 255, 0)


def dib(x, y):
    # 4 x 2; the bottom-left pixel (the first of the rows bottom-up) is (10, 20, 30).
    return (10, 20, 30) if (x, y) == (0, 1) else (200, 200, 200)


plugin_case('timer-virtual-clock', ''';mode320
; Timer runs on the engine's clock: first when more than the interval has
; passed since 0, then each time more than the interval has passed since the
; last call; a nonzero result redraws the layer (Draw again).
*define
setlayer 0,100,"plug.dll"
game
*start
lsp 5,"*0"
wait 350
end
''')

plugin_case('timer-zero-and-hidden', ''';mode320
; A layer with interval 0 never gets Timer; a hidden layer sprite gets none
; until it is shown, and then at the first tick.
*define
setlayer 0,0,"plug.dll"
setlayer 1,50,"plug.dll"
game
*start
lsp 5,"*0"
lsp 6,"*1"
vsp 6,0
wait 300
vsp 6,1
wait 20
end
''')

plugin_case('timer-two-sprites', ''';mode320
; A layer shown by two sprites gets one Timer a tick.
*define
setlayer 0,100,"plug.dll"
game
*start
lsp 5,"*0"
lsp 6,"*0"
wait 250
end
''')

plugin_case('initialize-after-definereset', ''';mode320
; Initialize runs at every game, also after definereset; VelmPlugInAbi once
; (the library stays loaded); Finalize once at the end.
*define
globalon
setlayer 0,0,"plug.dll/x"
game
*start
add %200,1
if %200==1 definereset
end
''', args=None)

plugin_case('fatal-inside-finalize', ''';mode320
; A fatal error inside a Finalize at end is reported; the report runs the
; remaining Finalizes once each (not the one that failed again).
*define
setlayer 0,0,"plug.dll/fatal-finalize"
setlayer 1,0,"plug.dll/p"
game
*start
end
''')

plugin_case('effect-99', ''';mode320
; Effect 99 calls the DLL's Effect with the three pictures, the rectangle
; (inclusive), the parameter text and the duration; afterwards the new
; picture is shown whatever the DLL drew.
*define
effect 2,99,400,"plug.dll/fade"
game
*start
bg black,1
bg white,2
end
''', args='--screenshot end.png')

plugin_case('exec-dll-repaints', ''';mode320
; exec_dll whose entry returns 1 invalidates the window: at the next look at
; the queue the display picture (white) is shown again over the plug-in's red.
*define
game
*start
bg white,1
exec_dll "plug.dll/1"
wait 10
getret %0
itoa $0,%0
mesbox $0,"value"
end
''', args='--screenshot end.png')

plugin_case('host-functions', ''';mode320
; The host functions a plug-in asks with: sizes, the three pictures, sprite
; data (and a sprite out of range), the font, an archive lookup, AllocDIB
; and FreeDIB, BltSpriteTo's refusals; then it fills the display picture
; blue, draws sprite 5's cell 1 (cell and alpha clamped) at (10, 10) and
; shows it; result 2 leaves the window as it drew it.
*define
game
*start
lsp 5,":c/2,0,3;two.bmp",100,100
exec_dll "plug.dll/hosts"
end
''', args='--screenshot end.png', files={'two.bmp': (80, 20, two_cells), 'dib.bmp': (4, 2, dib)})

plugin_case('blt-sprite-to', ''';mode320
; DrawClear makes the display picture black; BltSpriteTo copies sprite 5's
; whole surface (both cells: red, green) to (0, 0) of it.
*define
game
*start
bg white,1
lsp 5,":c/2,0,3;two.bmp",100,100
exec_dll "plug.dll/blt"
end
''', args='--screenshot end.png', files={'two.bmp': (80, 20, two_cells)})

plugin_case('draw-bg-and-sp2', ''';mode320
; DrawBG copies the background into the display picture; DrawSP2 draws
; sprite 5's cell 0 (40 x 20, red) scaled 200% across, 100% down, centred
; at (160, 120): x 120-199, y 110-129.
*define
game
*start
bg white,1
lsp 5,":c/2,0,3;two.bmp",100,100
vsp 5,0
exec_dll "plug.dll/bg"
end
''', args='--screenshot end.png', files={'two.bmp': (80, 20, two_cells)})

plugin_case('render-sprite-in-draw', ''';mode320
; RenderSprite inside Draw composes sprite 5's cell 1 (green) at (10, 10)
; of the layer's rectangle, clipped to one cell: x 10-49, y 10-29.
*define
setlayer 0,0,"plug.dll/render"
game
*start
bg black,1
lsp 5,":c/2,0,3;two.bmp",100,100
vsp 5,0
lsp 6,"*0"
print 1
end
''', args='--screenshot end.png', files={'two.bmp': (80, 20, two_cells)})

plugin_case('kro-get-file', ''';mode320
; KROGetFile finds a member of arc.kro: found, the archive's path in the game
; folder, the member's unpacked size (86), an offset into the archive.
*define
game
*start
exec_dll "plug.dll/kro"
end
''')
import shutil
_here = os.path.dirname(os.path.abspath(__file__))
os.makedirs(os.path.join(_here, 'plugins', 'kro-get-file', 'files'), exist_ok=True)
shutil.copyfile(os.path.join(_here, 'interaction', 'mousecursor-archived', 'files', 'arc.kro'),
                os.path.join(_here, 'plugins', 'kro-get-file', 'files', 'arc.kro'))


# BltBGTo and DrawBG2. pat: 320 x 240, red x % 256, green y, blue 40 or 160
# (x below or from 256); wide: 640 x 240 in two cells, blue 20, 80, 140 by x // 256.
def pat(x, y):
    return (x % 256, y, 40 if x < 256 else 160)


def wide(x, y):
    return (x % 256, y, 20 + 60 * (x // 256))


def bmp8(path, w, h, index, palette):
    """An 8-bit BMP of 256 palette entries; index(x, y) with y from the top."""
    import struct
    stride = (w + 3) // 4 * 4
    rows = b''.join(bytes(index(x, y) for x in range(w)) + b'\0' * (stride - w) for y in range(h - 1, -1, -1))
    pal = b''.join(bytes([b, g, r, 0]) for r, g, b in palette)
    hdr = b'BM' + struct.pack('<IHHI', 54 + len(pal) + len(rows), 0, 0, 54 + len(pal))
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 8, 0, len(rows), 2835, 2835, 256, 0)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    open(path, 'wb').write(hdr + info + pal + rows)


plugin_case('blt-bg-to', ''';mode320
; BltBGTo copies the background's whole surface (both cells of a 640 x 240
; picture) to (0, 0) of a DC: clipped to a smaller one, the rest of a larger
; one untouched; refused for no DC, no bits, a short stride; into the window
; (cell 0 shows), kept there by result 2.
*define
game
*start
bg ":c/2,0,3;wide.bmp",1
exec_dll "plug.dll/bltbg"
end
''', args='--screenshot end.png', files={'wide.bmp': (640, 240, wide)})

plugin_case('draw-bg2', ''';mode320
; DrawBG2 over navy: half size at (80, 60), mirrored across at (240, 60),
; a quarter turned 90 degrees at (80, 180), half turned 30 degrees at
; (240, 180), scale 0 at the centre (nothing).
*define
game
*start
bg "pat.bmp",1
exec_dll "plug.dll/bg2"
end
''', args='--screenshot end.png', files={'pat.bmp': (320, 240, pat)})

plugin_case('draw-bg2-whole-surface', ''';mode320
; DrawBG2 makes the background one cell: the whole 640 x 240 surface of a
; two-cell background is drawn at half width, centred (both cells show).
*define
game
*start
bg ":c/2,0,3;wide.bmp",1
exec_dll "plug.dll/bg2-whole"
end
''', args='--screenshot end.png', files={'wide.bmp': (640, 240, wide)})


def pal_index(x, y):
    return (x // 20 + 16 * (y // 15)) % 256


PALETTE = [(i, 255 - i, (7 * i) % 256) for i in range(256)]

plugin_case('draw-bg2-palette', ''';mode320
; An 8-bit background through its palette: DrawBG2 at half size, centred;
; BltBGTo into a DC of the plug-in's own.
*define
game
*start
bg "pal8.bmp",1
exec_dll "plug.dll/bg2-palette"
end
''', args='--screenshot end.png')
bmp8(os.path.join(_here, 'plugins', 'draw-bg2-palette', 'files', 'pal8.bmp'), 320, 240, pal_index, PALETTE)
