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

# -- string sprites ------------------------------------------------------------

# The display text あ (24 x 24, no bold, no shadow) over black gives the
# glyph's coverage k at (8, 8); string sprites of the same glyph must show the
# same coverage, blended as string sprites blend.
NOSHADOW = 'setwindow 8,8,10,2,24,24,0,4,0,0,0,#ffffff,0,0,319,100\n'
SHADOW = 'setwindow 8,8,10,2,24,24,0,4,0,0,1,#ffffff,0,0,319,100\n'
S = ':s/24,24,0;#ffffff#ff0000あ'
def gradation(x, y):
    return (0, 255, 0) if 2 <= x < 8 else (9, 9, 9)
def gradation_mask(x, y):
    if x < 10: return (0, 255, 0) if 2 <= x < 8 else (9, 9, 9)
    return (255, 255, 255)
case('sprite', 'string-sprites', HEAD + 'bg black,1\n' + NOSHADOW +
     'lsp 1,"%s",100,8\n' % S +
     'lsp 2,"%s",150,8\ncell 2,1\n' % S +
     'lsp 20,":c;grey.bmp",200,0\nlsp 3,"%s",204,4\ncell 3,1\n' % S +
     'あ\n' + HOLD +
     SHADOW +
     'lsp 23,":c;grey.bmp",95,45\nlsp 6,":s/24,24,0;#ffffffあ",100,50\n'
     'lsp 21,":c;grey.bmp",150,50\nlsp 7,":s/24,24,0,1;#ffff00あ",152,52\nlsp 8,":s/24,24,0,2;#ffff00あ",190,52\n'
     'strsp 9,"#ff0000あい\\うえお",10,120,2,2,16,16,4,2,0,0\n'
     'lsp 10,":c;grad.bmp",100,120\nsp_rgb_gradation 10,0,0,0,250,100,50,0,255,0,0\n'
     'lsp 12,":c;grad1.bmp",100,140\nsp_rgb_gradation 12,10,20,30,250,100,50,0,255,0,0\n'
     'lsp 22,":c;grey.bmp",150,120\nlsp 11,":a;gradmask.bmp",152,122\nsp_rgb_gradation 11,200,0,0,200,0,0,0,255,0,128\n'
     'print 1\n' + HOLD +
     NOSHADOW + 'csp -1\nld c,":s/24,24,0;#ffffffあ",1\n' + HOLD +
     'bg ":s/24,24,0;#ffffffあ",1\n' + HOLD + 'end\n',
     events=hold_events(['glyphs.png', 'styles.png', 'slot.png', 'bg.png']), args=FONT,
     files={'grey.bmp': (80, 30, solid((64, 64, 64))), 'grad.bmp': (10, 11, gradation),
            'gradmask.bmp': (20, 11, gradation_mask),
            'grad1.bmp': (4, 3, lambda x, y: (0, 255, 0) if y == 1 else (9, 9, 9))})

# Sizes through getspsize: :s tags, spfont, strsp and logsp.
def size(n, title):
    return 'getspsize %d,%%0,%%1\nitoa $0,%%0\nitoa $1,%%1\nmesbox $0+"x"+$1,"%s"\n' % (n, title)
case('sprite', 'string-sprite-sizes', HEAD + SHADOW +
     'lsp 1,":s/24,24,0;#ffffff#ff0000あい",0,0\n' + size(1, 'tag with shadow') +
     'lsp 1,":s/24,24,-4,2;#ffffffあいう",0,0\n' + size(1, 'outlined, pitch 20') +
     'spfont "ＭＳ ゴシック",16,16,2,0,0,0\nlsp 1,":s#ffffffあい",0,0\n' + size(1, 'spfont') +
     'spfont "ＭＳ ゴシック"\nlsp 1,":s#ffffffいう",0,0\n' + size(1, 'spfont from the window') +
     'spfont clear\nlsp 1,":s#ffffffうえ",0,0\n' + size(1, 'spfont clear') +
     'strsp 2,"あい\\うえお",0,0,2,2,16,16,4,2,0,0\n' + size(2, 'strsp') +
     'strsp 2,"あいうえお",0,0,0,0,16,16,4,2,0,1\n' + size(2, 'strsp one column') +
     'strsp 2,"",0,0,2,2,16,16,4,2,0,0\n' + size(2, 'strsp empty') +
     'strsp 2,"(漢/かん)字&1い",0,0,5,1,16,16,4,2,0,0\n' + size(2, 'strsp ruby and colour') +
     'logsp 3,"あいう",0,0\n' + size(3, 'logsp') +
     'logsp2 3,"あいう\\か",0,0,10,12,2,3\n' + size(3, 'logsp2') +
     'logsph 3,"あ",0,0\ngetspmode %2,3\nitoa $2,%2\nmesbox $2,"logsph shown"\n'
     'end\n', args=FONT)
plain('spfont-word', 'spfont bold\nend\n')

# -- bars, number displays and the palette ---------------------------------------
case('sprite', 'bars', HEAD + 'bg black,1\n'
     'setwindow 8,200,10,2,24,24,0,4,0,0,0,#ffffff,0,200,319,239\n'
     'lsp 5,":c;grey.bmp",0,0\n'
     'bar 0,50,10,10,100,10,100,#ff0000\n'
     'bar 1,0,10,30,100,10,100,#00ff00\n'
     'bar 2,150,10,50,100,10,100,#0000ff\n'
     'bar 3,30,10,70,100,10,0,#ffffff\n'
     'bar 4,1,10,90,7,5,3,#ffff00\n'
     'prnum 0,42,10,110,10,20,#ffffff\n'
     'prnum 1,1000,10,140,10,20,#ff8000\n'
     'setcolor 7,#00ff00\n'
     'print 1\n&7あ\n' + HOLD +
     'bar 0,20,10,10,100,10,100,#ff0000\nprnum 0,7,10,110,10,20,#ffffff\nprint 1\n' + HOLD +
     'barclear\nprnumclear\nwait 1000\n' + 'repaint\n' + HOLD + 'end\n',
     events=hold_events(['bars.png', 'changed.png', 'cleared-unmarked.png', 'repainted.png']), args=FONT,
     files={'grey.bmp': (80, 30, solid((64, 64, 64)))})
plain('bar-range', 'bar 100,1,0,0,10,10,10,#ffffff\nend\n')
plain('prnum-range', 'prnum -1,1,0,0,10,10,#ffffff\nend\n')
plain('setcolor-range', 'setcolor 256,#ffffff\nend\n')

# -- sprite programs ---------------------------------------------------------------
case('sprite', 'spstr', HEAD + 'bg #404040,1\n'
     'lsp 10,":c;red.bmp",0,0\nlsp 11,":c;red.bmp",0,20\nlsp 12,":c;red.bmp",0,40\nlsp 13,":c;red.bmp",0,60\n'
     'lsp 3,":c;green.bmp",0,100\nlsph 4,":c/3,0,3;anim.bmp",50,100\nlsp 5,":c/3,0,3;anim.bmp",80,100\n'
     'print 1\n' + HOLD +
     'spstr "C10-12 M3,100,50"\nprint 1\n' + HOLD +
     'spstr "p4,1 P5 s0,(se.wav) S1,() c2000 m999,1,1"\nprint 1\n' + HOLD + 'end\n',
     events=hold_events(['before.png', 'program.png', 'cells.png']), files=PICS)
# The program's s action plays se.wav on channel 0 (a short 8-bit silence).
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'sprite', 'spstr', 'files', 'se.wav'), 'wb') as f:
    data = bytes([128]) * 441
    f.write(b'RIFF' + (36 + len(data)).to_bytes(4, 'little') + b'WAVEfmt ' + (16).to_bytes(4, 'little') +
            (1).to_bytes(2, 'little') + (1).to_bytes(2, 'little') + (44100).to_bytes(4, 'little') +
            (44100).to_bytes(4, 'little') + (1).to_bytes(2, 'little') + (8).to_bytes(2, 'little') +
            b'data' + len(data).to_bytes(4, 'little') + data)
plain('spstr-malformed', 'spstr "C1 M2,3"\nend\n')
plain('spstr-channel', 'spstr "S52,(a.wav)"\nend\n')

# -- drawing into the display picture ----------------------------------------------
# coords.bmp: pixel (x, y) is (10 + 20x, 10 + 30y, 128), so every source pixel
# can be told from the screenshot.
coords = lambda x, y: (10 + 20 * x, 10 + 30 * y, 128)
BANDS = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255)]
WAIT = 'wait 1000\n'
case('sprite', 'drawing', HEAD + 'bg #404040,1\n'
     'lsph 1,":c;coords.bmp",0,0\nlsph 2,":c/3,0,3;anim.bmp",0,0\n'
     'drawclear\ndrawfill 0,0,64\n'
     'drawsp 1,0,255,10,10\n'
     'drawsp 2,99,128,40,10\n'
     'drawsp2 1,0,255,100,30,100,100,90\n'
     'drawsp2 1,0,255,150,30,100,100,180\n'
     'drawsp3 1,0,255,200,30,-1000,0,0,1000\n'
     'drawsp2 1,0,255,250,30,200,100,0\n'
     'drawsp2 1,0,128,100,80,100,100,90\n'
     'drawsp2 1,0,255,150,80,0,100,30\n'
     'drawsp3 1,0,255,200,80,1000,1000,1000,1000\n'
     'draw\n' + WAIT +
     'bg "bands.bmp",1\ndrawclear\ndrawbg2 160,120,100,100,180\ndraw\n' + WAIT +
     'drawfill 0,255,0\n' + WAIT +
     'ofscpy\ndraw\n' + WAIT +
     'drawfill 0,0,255\ndrawbg\ndraw\n' + WAIT +
     'drawfill 255,0,0\ndraw\nbgcopy\nrepaint\n' + WAIT +
     'vsp 2,1\nprint 1\n' + WAIT +
     'setwindow 8,8,10,2,24,24,0,4,0,0,0,#ffffff,0,0,319,100\nあ\ndrawclear\ndrawtext\ndraw\n' + WAIT + 'end\n',
     events=hold_events(['drawn.png', 'bg2.png', 'undrawn.png', 'ofscpy.png', 'drawbg.png', 'bgcopy.png',
                         'stored.png', 'drawtext.png']), args=FONT,
     files={'coords.bmp': (10, 6, coords), 'anim.bmp': PICS['anim.bmp'],
            'bands.bmp': (320, 240, lambda x, y: BANDS[(x // 10) % 4])})
plain('blt-without-button-picture', 'blt 0,0,10,10,0,0\nblt 0,0,10,10,0,0,20,20\nend\n')
# blt copies from btndef's picture straight to the window, stretched when the
# sizes differ; the scene is not recomposed, so a wait shows it.
case('sprite', 'blt', HEAD + 'bg #404040,1\nbtndef "anim.bmp"\nblt 0,0,30,10,0,0\nblt 100,100,20,20,10,0,10,10\n'
     'wait 1000\nend\n', events=hold_events(['blt.png']), files={'anim.bmp': PICS['anim.bmp']})
