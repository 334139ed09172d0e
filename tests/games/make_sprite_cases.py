#!/usr/bin/env python3
# Writes the sprite, string-sprite, bar and drawing end-to-end cases and their
# BMP pictures. Run it, bless the new cases (VELMARIN_BLESS=1 ctest -R game/sprite),
# review the output, then check the screenshots with check_sprite_screenshots.py.
import os
from casetools import case as write_case

FONT = '--font /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf'


def case(*args, **kwargs):
    write_case(*args, keep_expected=True, **kwargs)


# Shots taken during holds (effect 90) of 1000 ms each: the k-th shot lands
# 500 ms into the k-th hold.
def hold_events(names):
    return ''.join('wait %d\nscreenshot %s\n' % (500 if i == 0 else 1030, n) for i, n in enumerate(names))


HOLD = 'print 90,1000\n'
HEAD = ';mode320\n*define\ngame\n*start\n'
solid = lambda c: (lambda x, y: c)
RED, GREEN, BLUE = (255, 0, 0), (0, 255, 0), (0, 0, 255)
CELLS = [(255, 255, 0), (0, 255, 255), (255, 0, 255)]
PICS = {
    'red.bmp': (20, 10, solid(RED)),
    'green.bmp': (20, 10, solid(GREEN)),
    'blue.bmp': (10, 10, solid(BLUE)),
    # three 10 x 10 cells: yellow, cyan, magenta
    'anim.bmp': (30, 10, lambda x, y: CELLS[x // 10]),
}

# -- the sprite commands -----------------------------------------------------

case('sprite', 'commands', HEAD +
     'bg #404040,1\n'
     'lsp 1,":c;red.bmp",10,10\n'
     'lsp 2,":c;green.bmp",20,15,128\n'
     'lsph 3,":c;blue.bmp",100,10\n'
     'lsp 4,":c/3,0,3;anim.bmp",150,10\n'
     'cell 4,2\n'
     'lsp 5,":c;red.bmp",200,10,300\n'
     'lsp 7,":c;red.bmp",10,150,100\n'
     'print 1\n' + HOLD +
     'vsp 3,1\n'
     'msp 1,0,30\n'
     'amsp 2,40,60,64\n'
     'msp 5,0,0,-100\n'
     'lsp 6,":c;blue.bmp",250,10\n'
     'msp 6,0,0,-55\n'
     'lsp 7,":c;red.bmp",60,150\n'
     'print 1\n' + HOLD +
     'csp 2\nallsphide\nprint 1\n' + HOLD +
     'allspresume\ncsp -1\nlsp 8,":c;green.bmp",0,200\nprint 1\n' + HOLD + 'end\n',
     events=hold_events(['loaded.png', 'moved.png', 'hidden.png', 'cleared.png']), files=PICS)

# spwait on the virtual clock: cells of 100 ms.
def spwait_script(tag, title):
    return ('lsp 10,"%s",0,0\nresettimer\nspwait 10\ngettimer %%0\nitoa $0,%%0\nmesbox $0,"%s"\ncsp 10\n'
            % (tag, title))
case('sprite', 'spwait', HEAD + 'bg black,1\n' +
     spwait_script(':c/3,100,1;anim.bmp', 'stay') +
     spwait_script(':c/3,100,0;anim.bmp', 'wrap') +
     spwait_script(':c/3,100,2;anim.bmp', 'pingpong') +
     spwait_script(':c/3,100,3;anim.bmp', 'manual') +
     spwait_script(':c;red.bmp', 'one cell') +
     'lsph 10,":c/3,100,1;anim.bmp",0,0\nresettimer\nspwait 10\ngettimer %0\nitoa $0,%0\nmesbox $0,"hidden"\n'
     'end\n', files=PICS)

# spreload renders a :s tag again with the variable's new text; getspsize
# shows the new width (two characters of pitch 16, plus 1 for the shadow).
case('sprite', 'spreload', HEAD +
     'mov $1,"ab"\nlsp 5,":s/16,16,0;#ffffff$1",0,0\ngetspsize 5,%0,%1\nitoa $0,%0\nmesbox $0,"before"\n'
     'mov $1,"abcdef"\nspreload 5\ngetspsize 5,%0,%1\nitoa $0,%0\nmesbox $0,"after"\nend\n')

def plain(name, body):
    case('sprite', name, HEAD + body, files=PICS)

plain('msp-undefined', 'msp 7,1,1\nend\n')
plain('amsp-undefined', 'amsp 7,1,1\nend\n')
plain('lsp-range', 'lsp 1000,":c;red.bmp",0,0\nend\n')
plain('csp-range', 'csp -2\nend\n')
