#!/usr/bin/env python3
# Writes the end-to-end cases of the text pacing and the window effect that
# need pictures. Run it, then bless the cases (VELMARIN_BLESS=1 ctest -R pacing)
# and check them with check_pacing_screenshots.py.
from casetools import case

HEAD = ';mode320\n*define\nhumanpos 40,160,280\ngame\n*start\n'
# A window over the top 60 rows only, with a white filter (the screen shows
# through unchanged), no bold and no shadow: text never reaches the bottom.
WINDOW = 'setwindow 10,4,12,2,20,20,0,0,50,0,0,#ffffff,0,0,319,59\n'

# Three 20 x 20 cells, red, green and blue; the top-left pixel is magenta,
# the colour the :l tag makes transparent.
CELLS = [(255, 0, 0), (0, 255, 0), (0, 0, 255)]
def anim(x, y):
    if x == 0 and y == 0: return (255, 0, 255)
    return CELLS[x // 20]

# Ten characters at 50 ms each, the animated picture loaded just before them
# (100 ms a cell): 150 ms and 250 ms into the text it shows cells 1 and 2.
case('text', 'shot-pacing-animates',
     HEAD + 'bg black,1\n' + WINDOW + 'click\nld c,":l/3,100,0;anim.bmp",1\n'
     'あいうえおかきくけこ\nend\n',
     events='click\nwait 150\nscreenshot at150.png\nwait 100\nscreenshot at250.png\n',
     args='--font /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf',
     files={'anim.bmp': (60, 20, anim)}, keep_expected=True)

# The window effect (a 1000 ms cross-fade, then the 30 ms pause after an
# effect) when display text shows the window, when textoff erases it and
# when texton shows it again; a screenshot 500 ms into the first fade.
case('text', 'shot-window-effect',
     ';mode320\n*define\ngame\n*start\nbg white,1\nwindoweffect 10,1000\ntextspeed 0\nclick\n'
     'resettimer\nあ/\ngettimer %0\nresettimer\ntextoff\ngettimer %1\nresettimer\ntexton\ngettimer %2\n'
     'itoa $0,%0:mesbox $0,"display text"\nitoa $0,%1:mesbox $0,"textoff"\nitoa $0,%2:mesbox $0,"texton"\n'
     'end\n',
     events='click\nwait 500\nscreenshot half.png\n',
     args='--font /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf --screenshot end.png', keep_expected=True)

# At speed 0 in the menu's one-page display mode the skipped '@' shows
# nothing: the window (shown empty as the text begins) stays empty through
# the !w until the page wait shows the page.
case('text', 'shot-one-page-no-flush',
     ';mode320\n*define\ngame\n*start\nbg white,1\ntextspeed 0\nclick\n■@■!w1000■\\\nend\n',
     events='command 40007\nclick\nwait 500\nscreenshot during-w.png\nwait 600\nscreenshot page-wait.png\nclick\n',
     args='--font /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf', keep_expected=True)
