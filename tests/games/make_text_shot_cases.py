#!/usr/bin/env python3
# Writes the end-to-end cases with screenshots of the text window, display
# text and the click waits, and their BMP pictures. Run it, then bless the
# cases (VELMARIN_BLESS=1 ctest -R shot-) and check them with
# check_text_screenshots.py.
import os, struct
ROOT = os.path.dirname(os.path.abspath(__file__))
FONT = '--font /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf'


from casetools import bmp, case as write_case


def case(*args, **kwargs):
    write_case(*args, keep_expected=True, **kwargs)


def shots(*names):
    """A screenshot 200 ms into each wait, then a click that answers it."""
    return ''.join('wait 200\nscreenshot %s\nclick\n' % n for n in names)


BANDS = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255)]
bands = (320, 240, lambda x, y: BANDS[(x // 10) % 4])
# 200 x 80 window picture: a gradient in red and green, blue 64.
winpic = (200, 80, lambda x, y: (x, 3 * y, 64))
# Cursors of three 8 x 8 cells; the top-left pixel of each cell is magenta,
# the colour the :l tag makes transparent.
def cursor(colours):
    def fn(x, y):
        if x % 8 == 0 and y == 0: return (255, 0, 255)
        return colours[x // 8]
    return (24, 8, fn)
RED = [(255, 0, 0), (200, 0, 0), (150, 0, 0)]
BLUE = [(0, 0, 255), (0, 0, 200), (0, 0, 150)]
CURSORS = {'red.bmp': cursor(RED), 'blue.bmp': cursor(BLUE)}
SETCURSORS = 'setcursor 0,":l/3,160,2;red.bmp",0,0\nsetcursor 1,":l/3,160,2;blue.bmp",0,0\n'
HEAD = ';mode320\n*define\ngame\n*start\n'

# -- text window and display text --------------------------------------------

case('text', 'shot-default-window', HEAD + 'bg "bands.bmp",1\nあいう@\nend\n',
     events=shots('page.png'), args=FONT, files={'bands.bmp': bands})

case('text', 'shot-filter-background',
     HEAD + 'bg "bands.bmp",1\nsetwindow 10,10,10,3,20,20,0,4,0,1,1,#8040c0,5,5,314,100\nあい@\nend\n',
     events=shots('page.png'), args=FONT, files={'bands.bmp': bands})

case('text', 'shot-picture-background',
     HEAD + 'bg "bands.bmp",1\nsetwindow 16,16,8,3,20,20,0,4,0,1,0,"win.bmp",8,8\nあい@\n'
     'setwindow2 #808080\nう@\nend\n',
     events=shots('picture.png', 'filter.png'), args=FONT, files={'bands.bmp': bands, 'win.bmp': winpic})

# White background, a window that leaves it as it is, no shadow: a glyph pixel
# of coverage k in colour c is (255 - k) + c * k / 255 in each channel.
WHITE = 'bg white,1\nsetwindow 20,20,10,3,24,24,0,4,0,1,0,#ffffff,0,0,319,239\n'
case('text', 'shot-colours', HEAD + WHITE + 'あ#ff8000い&7う#00ff00え@\nend\n',
     events=shots('page.png'), args=FONT)

case('text', 'shot-ruby',
     HEAD + 'bg black,1\nrubyon\nsetwindow 20,20,10,3,24,24,0,12,0,1,0,#ffffff,0,0,319,239\n'
     '(漢字/かんじ)です@\nend\n',
     events=shots('page.png'), args=FONT)

# Ruby without rubyon: no space reserved, the reading still drawn above the base.
case('text', 'shot-ruby-off',
     HEAD + 'bg black,1\nsetwindow 20,40,10,3,24,24,0,12,0,1,0,#ffffff,0,0,319,239\n'
     '(漢字/かんじ)です@\nend\n',
     events=shots('page.png'), args=FONT)

case('text', 'shot-vertical',
     HEAD + 'bg black,1\nsetwindow 20,20,5,4,24,24,4,4,0,1,0,#ffffff,0,0,319,239\ntateyoko 1\n'
     'あい、うえ@\nend\n',
     events=shots('page.png'), args=FONT)

case('text', 'shot-brace-block',
     HEAD + 'bg black,1\nあ{%1,5, $2,xyz}い\\\nあい\\\nitoa $1,%1:mesbox $1+$2,"vars"\nend\n',
     events=shots('braces.png', 'plain.png'), args=FONT)

case('text', 'shot-linepage',
     ';mode320\n*define\nlinepage\ngame\n*start\nbg black,1\n' + SETCURSORS + 'あ\nい\nend\n',
     events=shots('first.png', 'second.png'), args=FONT, files=CURSORS)

case('text', 'shot-linepage2',
     ';mode320\n*define\nlinepage2 1\ngame\n*start\nbg black,1\n' + SETCURSORS +
     'setwindow 21,16,10,3,26,26,0,2,20,1,1,#999999,0,0,319,239\nあ\nい\nう\nえ\nend\n',
     events=shots('line1.png', 'line2.png', 'line3.png', 'newpage.png'), args=FONT, files=CURSORS)

case('text', 'shot-textgosub',
     ';mode320\n*define\ntextgosub *tg\ngame\n*start\nbg black,1\nあ@い\\\nend\n'
     '*tg\nispage %0\nitoa $0,%0\nmesbox $0,"ispage"\nclick\nreturn\n',
     events=shots('click.png', 'page.png'), args=FONT)

case('text', 'shot-pretextgosub',
     ';mode320\n*define\npretextgosub *pt\nzenkakko\ngame\n*start\nbg black,1\n'
     'setwindow 20,20,10,6,20,20,0,4,0,1,0,#ffffff,0,0,319,239\n'
     '[太郎]こんにちは@\n【花子】はい\\\nend\n'
     '*pt\ngettag $0\nif $0 == "" return\nputtext "#ffff00"+$0+"#ffffff"\nreturn\n',
     events=shots('taro.png', 'hanako.png'), args=FONT)

case('text', 'shot-window-commands',
     HEAD + 'bg black,1\nsetwindow 20,20,10,6,20,20,4,4,0,1,0,#ffffff,0,0,319,239\n'
     'locate 3,1\nあ@\ntextclear\nfont "ＭＳ 明朝"\nindent 1\n一二三四五六七八九十壱弐@\nend\n',
     events=shots('locate.png', 'indent.png'), args=FONT)

case('text', 'shot-shadedistance',
     HEAD + 'bg white,1\nsetwindow 20,20,10,3,24,24,0,4,0,1,1,#ffffff,0,0,319,239\n'
     '#ff0000あ\\\nshadedistance 4,4\nい\\\nend\n',
     events=shots('right.png', 'offset.png'), args=FONT)

# -- click waits --------------------------------------------------------------

# Speed 0: the wait begins at once. Cells of 160 ms bouncing (loop mode 2):
# cell 0 until about 165 ms, 1 until 330, 2 until 495, then 1 again.
case('waits', 'shot-cursors',
     HEAD + 'bg #808080,1\ntextspeed 0\n'
     'setcursor 0,":l/3,160,2;red.bmp",4,6\nabssetcursor 1,":l/3,160,2;blue.bmp",280,200\n'
     'あい@\nう\\\nsetcursor 0,"one.bmp",0,0\nえ@\nend\n',
     events='wait 100\nscreenshot click-100.png\nwait 150\nscreenshot click-250.png\n'
            'wait 170\nscreenshot click-420.png\nwait 160\nscreenshot click-580.png\nclick\n'
            'wait 100\nscreenshot page-100.png\nwait 200\nscreenshot page-300.png\nclick\n'
            'wait 100\nscreenshot single.png\nclick\n',
     args=FONT, files=dict(CURSORS, **{'one.bmp': (8, 8, lambda x, y: (0, 255, 0))}))

# Ctrl held from 100 ms to 300 ms: the page waits end at once while it is down.
case('waits', 'shot-ctrl-skip',
     HEAD + 'bg black,1\n' + SETCURSORS + 'resettimer\n一\\\n二\\\n三\\\ngettimer %0\nisskip %1\n'
     'itoa $0,%0:itoa $1,%1:mesbox $0+" "+$1,"after the skip"\nwait 500\n四@\ngettimer %0\n'
     'itoa $0,%0:mesbox $0,"after the click"\nend\n',
     events='wait 100\nkeydown CTRL\nwait 200\nkeyup CTRL\nwait 400\nscreenshot after.png\nclick\n',
     args=FONT, files=CURSORS)

# The menu's skip, then a click that only stops it; the next click answers lrclick.
case('waits', 'skip-menu-ended-by-click',
     HEAD + 'click\nisskip %0\nあ\\\nい\\\nlrclick\ngetret %1\nisskip %2\nitoa $0,%0:itoa $1,%1:itoa $2,%2\n'
     'mesbox $0+" "+$1+" "+$2,"skip, lrclick, skip"\nend\n',
     events='command 40006\nwait 100\nclick\nwait 100\nclick\n', args=FONT)

# The automatic mode after a 20-character line waits 20 x 100 ms.
case('waits', 'automode-per-character',
     '*define\nautomode\nautomode_time -100\ngame\n*start\ntextspeed 0\nresettimer\n'
     '一二三四五六七八九十一二三四五六七八九十@\ngettimer %0\nisskip %1\n'
     'itoa $0,%0:itoa $1,%1:mesbox $0+" "+$1,"timer, mode"\nend\n',
     events='command 40019\n', args=FONT)

# A click in the automatic mode only ends the mode; the next click answers.
case('waits', 'automode-ended-by-click',
     '*define\nautomode\nautomode_time 5000\ngame\n*start\ntextspeed 0\nresettimer\nあ@\n'
     'gettimer %0\nisskip %1\nitoa $0,%0:itoa $1,%1:mesbox $0+" "+$1,"timer, mode"\nend\n',
     events='command 40019\nwait 100\nclick\nwait 100\nclick\n', args=FONT)

case('waits', 'shot-auto-click-page',
     HEAD + 'bg black,1\n' + SETCURSORS + 'あいう@えお\\\nか\\\nend\n',
     events='wait 150\nscreenshot click.png\nwait 300\nscreenshot page.png\nwait 300\nscreenshot next.png\n',
     args=FONT + ' --auto-click 300', files=CURSORS)

# The one-page mode: '@' makes no wait, so one click ends the page.
case('waits', 'shot-one-page',
     HEAD + 'bg black,1\n' + SETCURSORS + 'resettimer\nあ@い@う\\\ngettimer %0\n'
     'itoa $0,%0:mesbox $0,"one click"\nend\n',
     events='command 40007\nwait 200\nscreenshot page.png\nclick\n', args=FONT, files=CURSORS)
