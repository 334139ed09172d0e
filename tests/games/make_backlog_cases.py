#!/usr/bin/env python3
# Writes the backlog viewer's screenshot cases (tests/games/backlog/viewer-*)
# with their indicator pictures and page sound, so check_text_screenshots.py
# knows every pixel of the pictures. It keeps an existing expected.jsonl;
# bless to renew the screenshots:
#
#     python3 tests/games/make_backlog_cases.py
#     cd build && VELMARIN_BLESS=1 ctest -R 'game/backlog/viewer-' && ctest -L pixels
import os, struct
from casetools import ROOT, case, bmp

FONT = '--font /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf'
KEY = (255, 0, 255)  # the top-left pixel: transparent under the default transmode
# The indicator pictures, 12 x 10, one colour each past the key pixel.
INDICATORS = {'uoncur.bmp': (0, 255, 0), 'uoffcur.bmp': (255, 0, 0), 'doncur.bmp': (255, 255, 0),
              'doffcur.bmp': (0, 0, 255)}
# The sprite indicators, two cells of 12 x 10: cell 0 red, cell 1 green.
SPRITE_CELLS = ((255, 0, 0), (0, 255, 0))

WINDOW = 'setwindow 20,20,10,3,24,24,0,4,0,0,0,#ffffff,0,0,319,239\n'
PAGES = 'あいう\\\nかきく\\\nさしす\\\nたち@\nend\n'


def wav(path, frames=441, value=1000):
    """A 16-bit mono PCM WAV of a constant value."""
    data = struct.pack('<%dh' % frames, *([value] * frames))
    fmt = struct.pack('<HHIIHH', 1, 1, 44100, 88200, 2, 16)
    body = b'WAVE' + b'fmt ' + struct.pack('<I', len(fmt)) + fmt + b'data' + struct.pack('<I', len(data)) + data
    os.makedirs(os.path.dirname(path), exist_ok=True)
    open(path, 'wb').write(b'RIFF' + struct.pack('<I', len(body)) + body)


def solid(colour):
    return (12, 10, lambda x, y: KEY if (x, y) == (0, 0) else colour)


# The wheel: older pages and back; the page as first shown and as viewed.
case('backlog', 'viewer-wheel',
     ';mode320\n*define\ngame\n*start\nbg black,1\n' + WINDOW + 'あいう\\\nかきく@くけ\\\nさし@\nend\n',
     events='wait 100\nscreenshot first.png\nclick\nwait 100\nclick\nwait 100\nclick\nwait 100\n'
     'wheel 1\nwait 100\nwheel 1\nwait 100\nscreenshot older.png\nwheel 1\nwait 100\n'
     'wheel -1\nwait 100\nwheel -1\nwait 100\nscreenshot after.png\nclick\n',
     args=FONT, keep_expected=True)

# The default indicator pictures of start-up, keys, clicks on the
# indicators, the pointer lighting them, the colour and the page sound.
case('backlog', 'viewer-indicators',
     ';mode320\n*define\nlookbackcolor #40c0ff\nlookbackvoice "page.wav"\ngame\n*start\nbg black,1\n' + WINDOW +
     PAGES,
     events='wait 100\nscreenshot first.png\nclick\nwait 100\nclick\nwait 100\nclick\nwait 100\n'
     'move 100 100\nwait 20\nwheel 1\nwait 100\nscreenshot newest.png\n'
     'move 310 5\nwait 100\nscreenshot pointed.png\n'
     'click\nwait 100\nkey PAGEUP\nwait 200\nkey UP\nwait 200\n'
     'move 310 235\nwait 100\nscreenshot oldest.png\n'
     'click\nwait 100\nkey DOWN\nwait 200\nkey PAGEDOWN\nwait 200\nscreenshot after.png\nclick\n',
     args=FONT + ' --print-sound', keep_expected=True,
     files={name: solid(c) for name, c in INDICATORS.items()})
wav(os.path.join(ROOT, 'backlog', 'viewer-indicators', 'files', 'page.wav'))

# Sprites as indicators: shown and hidden as older and newer pages exist,
# cell 1 while pointed at, hidden again when the viewer ends.
case('backlog', 'viewer-sprites',
     ';mode320\n*define\nlookbacksp 5,6\ngame\n*start\nbg black,1\n'
     'lsph 5,":c/2,0,3;arrows.bmp",300,0\nlsph 6,":c/2,0,3;arrows.bmp",300,229\n' + WINDOW + PAGES,
     events='wait 100\nclick\nwait 100\nclick\nwait 100\nclick\nwait 100\n'
     'move 100 100\nwait 20\nwheel 1\nwait 100\nscreenshot newest.png\n'
     'move 305 5\nwait 100\nscreenshot pointed.png\n'
     'click\nwait 100\nclick\nwait 100\nmove 305 235\nwait 100\nscreenshot oldest.png\n'
     'key ESCAPE\nwait 200\nscreenshot after.png\nclick\n',
     args=FONT, keep_expected=True,
     files={'arrows.bmp': (24, 10, lambda x, y: SPRITE_CELLS[x // 12])})

# Ruby (with rubyon's reserved space and extra width) and a second line: the
# viewed page lies where display text put it.
case('backlog', 'viewer-ruby',
     ';mode320\n*define\ngame\n*start\nbg black,1\nrubyon 12,12,""\n'
     'setwindow 20,20,10,4,24,24,0,4,0,0,0,#ffffff,0,0,319,239\n'
     '(漢/かんじ)です\nあいう\\\nかき@\nend\n',
     events='wait 100\nscreenshot first.png\nclick\nwait 100\nwheel 1\nwait 100\nscreenshot viewed.png\n'
     'wheel -1\nwait 100\nclick\n',
     args=FONT, keep_expected=True)

# Vertical writing: a line feed moves one column to the left, back to the top.
case('backlog', 'viewer-vertical',
     ';mode320\n*define\ngame\n*start\nbg black,1\n'
     'setwindow 20,20,5,4,24,24,4,4,0,0,0,#ffffff,0,0,319,239\ntateyoko 1\n'
     'あい、\nうえ\\\nかき@\nend\n',
     events='wait 100\nscreenshot first.png\nclick\nwait 100\nwheel 1\nwait 100\nscreenshot viewed.png\n'
     'wheel -1\nwait 100\nclick\n',
     args=FONT, keep_expected=True)
