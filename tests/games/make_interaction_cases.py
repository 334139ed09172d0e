#!/usr/bin/env python3
# Writes the button cases of tests/games/interaction/ whose files are made
# here (the button picture); expected.jsonl stays once blessed.
from casetools import case

FONT = '--font /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf'


def button_picture(x, y):
    # 80 x 40: the top row of highlights red, the bottom row blue; the left
    # half brighter than the right.
    level = 255 if x < 40 else 160
    return (level, 0, 0) if y < 20 else (0, 0, level)


case('interaction', 'btn-picture', '''*define
game
*start
bg white,1
btndef "btn.bmp"
btn 1,10,10,40,20,0,0
btn 2,100,10,40,20,40,20
btn 3,620,470,40,20,0,0
btnwait %0
btnwait %1
「%0,%1」
end
''', events='''move 20 15
wait 50
screenshot hover1.png
move 110 15
wait 50
screenshot hover2.png
move 300 300
wait 50
screenshot none.png
move 20 15
wait 20
click
wait 50
click
''', args='--print-text ' + FONT, files={'btn.bmp': (80, 40, button_picture)}, keep_expected=True)


# [cursor files] A 2 x 2 one-bit cursor (see tests/unit/interaction/cursor_file_test.cpp).
import os, struct


def cur_bytes():
    header = struct.pack('<IiiHHIIiiII', 40, 2, 4, 1, 1, 0, 0, 0, 0, 2, 0)
    image = header + bytes([0, 0, 0, 0, 255, 255, 255, 0, 0x40, 0, 0, 0, 0x80, 0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0])
    return struct.pack('<HHHBBBBHHII', 0, 2, 1, 2, 2, 0, 0, 1, 0, len(image), 22) + image


def chunk(tag, body):
    return tag + struct.pack('<I', len(body)) + body + (b'\0' if len(body) & 1 else b'')


def ani_bytes():
    frames = b'fram' + chunk(b'icon', cur_bytes())
    return chunk(b'RIFF', b'ACON' + chunk(b'anih', bytes(36)) + chunk(b'LIST', frames))


def write(case_name, name, data):
    d = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'interaction', case_name, 'files')
    os.makedirs(d, exist_ok=True)
    open(os.path.join(d, name), 'wb').write(data)


cursor_script = '''*define
game
*start
mousecursor "arrow.cur"
mousecursor "busy.ani"
mousecursor "damaged.cur"
「続く」
mousecursor off
mousecursor "missing.cur"
end
'''
case('interaction', 'mousecursor-files', cursor_script, args='--print-text', keep_expected=True)
write('mousecursor-files', 'arrow.cur', cur_bytes())
write('mousecursor-files', 'busy.ani', ani_bytes())
write('mousecursor-files', 'damaged.cur', cur_bytes()[:30])


# [sprite buttons] spbtn2, cellcheckspbtn, existspbtn; transbtn's hit test and navigation.

def two_cells(x, y):
    return (255, 0, 0) if x < 40 else (0, 0, 255)

def one_cell(x, y):
    return (0, 160, 0)

def hole(x, y):
    # the top-left pixel's colour (green) is the key: the left half is transparent
    return (0, 255, 0) if x < 20 else (255, 0, 0)

case('interaction', 'spbtn-variants', '''; spbtn2 replaces the first button of its value (or adds one); cellcheckspbtn
; leaves out a sprite of one cell; existspbtn adds as spbtn; none of them
; adds a button for a sprite that does not exist.
*define
game
*start
lsp 1,":c/2,0,3;two.bmp",100,100
lsp 2,":c;one.bmp",200,100
lsp 3,":c;one.bmp",300,100
spbtn 1,5
spbtn 1,6
spbtn 3,5
spbtn2 2,5
cellcheckspbtn 2,8
cellcheckspbtn 1,9
existspbtn 3,10
existspbtn 50,11
spbtn2 50,12
spbtn2 1,13
btnwait2 %0
itoa $0,%0
mesbox $0,"r"
; the table stays after btnwait2: the last defined button of the overlap wins
btnwait %1
itoa $1,%1
mesbox $1,"r"
end
''', events='''move 500 300
click
move 310 110
click
''', files={'two.bmp': (80, 20, two_cells), 'one.bmp': (40, 20, one_cell)}, keep_expected=True)

case('interaction', 'transbtn-hit', '''; transbtn: a sprite button is not hit where its cell is transparent (the
; key colour); without it the whole rectangle is.
*define
game
*start
lsp 5,":l;hole.bmp",100,100
spbtn 5,7
btnwait %0
transbtn
spbtn 5,7
btnwait %1
spbtn 5,7
btnwait %2
itoa $0,%0
itoa $1,%1
itoa $2,%2
mesbox $0+","+$1+","+$2,"r"
; Down puts the pointer on the cell's first opaque pixel, where a click hits
spbtn 5,7
btnwait %3
getmousepos %4,%5
itoa $3,%3
itoa $4,%4
itoa $5,%5
mesbox $3+" at "+$4+","+$5,"r"
end
''', events='''move 105 110
click
click
move 125 110
click
move 300 300
key DOWN
click
''', files={'hole.bmp': (40, 20, hole)}, keep_expected=True)
