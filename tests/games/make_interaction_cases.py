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
