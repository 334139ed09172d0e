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
