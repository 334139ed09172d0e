#!/usr/bin/env python3
# Writes the scene and effect end-to-end cases and their BMP pictures.
import os, struct
ROOT = os.path.dirname(os.path.abspath(__file__))

from casetools import bmp, case

# Shots taken during holds (effect 90) of 1000 ms each: the k-th shot lands
# 500 ms into the k-th hold.
def hold_events(names):
    out = ''
    for i, n in enumerate(names):
        out += 'wait %d\nscreenshot %s\n' % (500 if i == 0 else 1030, n)
    return out

HOLD = 'print 90,1000\n'

solid = lambda c: (lambda x, y: c)
# 40 x 30 picture: red left half, blue right half, a green top-left pixel
def half(x, y):
    if x == 0 and y == 0: return (0, 255, 0)
    return (255, 0, 0) if x < 20 else (0, 0, 255)

case('scene', 'background-forms',
     ';mode320\n*define\nbgalia -1,0,0,0\ngame\n*start\n'
     'bg #ff8000,1\n' + HOLD + 'bg "small.bmp",1\n' + HOLD + 'bg white,1\n' + HOLD + 'end\n',
     events=hold_events(['colour.png', 'centred.png', 'white.png']),
     files={'small.bmp': (40, 30, half)})

case('scene', 'bgalia',
     ';mode320\n*define\nbgalia 10,20,100,50\ngame\n*start\nbg #00ff00,1\nend\n',
     args='--screenshot placed.png')

# Standing pictures: 20 x 40 pictures; the left one colour-keyed by its
# top-left pixel (magenta), the centre one by #00ffff, the right one by its
# top-right pixel (yellow). humanpos puts them at 40, 50, 60 so they overlap.
def keyed(corner, colour):
    def f(x, y):
        if y < 5: return corner
        return colour
    return f
def keyed_right(x, y):
    if x == 19 and y == 0: return (255, 255, 0)
    if x >= 10: return (255, 255, 0)
    return (0, 128, 0)
case('scene', 'standing',
     ';mode320\n*define\nhumanpos 40,50,60\ngame\n*start\nbg black,1\n'
     'ld l,":l;left.bmp",0\nld c,":#00ffff;centre.bmp",0\nld r,":r;right.bmp",1\n' + HOLD +
     'humanorder "lcr",1\n' + HOLD + 'tal l,128,1\n' + HOLD + 'cl c,1\n' + HOLD + 'end\n',
     events=hold_events(['lcr-default.png', 'order-lcr.png', 'alpha.png', 'cleared.png']),
     files={'left.bmp': (20, 40, keyed((255, 0, 255), (200, 0, 0))),
            'centre.bmp': (20, 40, keyed((0, 255, 255), (0, 0, 200))),
            'right.bmp': (20, 40, keyed_right)})

# A mask picture: colour part white, mask part a horizontal ramp 0..255 over 16 px.
def masked(x, y):
    if x < 16: return (255, 255, 255)
    m = (x - 16) * 17
    return (m, m, m)
case('scene', 'mask-and-filters',
     ';mode320\n*define\nhumanpos 8,160,280\ngame\n*start\nbg #404040,1\n'
     'ld l,":a;mask.bmp",1\n' + HOLD + 'monocro #ff0000\nprint 1\n' + HOLD +
     'nega 1\nprint 1\n' + HOLD + 'nega 2\nprint 1\n' + HOLD + 'monocro off\nnega 0\nprint 1\nend\n',
     events=hold_events(['mask.png', 'mono.png', 'nega1.png', 'nega2.png']),
     files={'mask.bmp': (32, 8, masked)})

# Effects: black to a picture of vertical bands, shot mid-way.
def bands(x, y):
    return [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255)][(x // 10) % 4]
def effect_case(name, line, wait, define='', extra_files=None, mode=';mode320'):
    files = {'bands.bmp': (320, 240, bands) if mode == ';mode320' else (640, 480, bands)}
    files.update(extra_files or {})
    case('effects', name, mode + '\n*define\n' + define + 'game\n*start\n' + line + 'end\n',
         events='wait %d\nscreenshot mid.png\n' % wait, args='--screenshot end.png', files=files)

effect_case('crossfade', 'bg "bands.bmp",2\n', 500, define='effect 2,10,1000\n')
effect_case('crossfade-half-speed', 'seteffectspeed 1\nbg "bands.bmp",10,1000\n', 250)
effect_case('blinds', 'bg "bands.bmp",2,160\n', 55)
effect_case('blinds-up', 'bg "bands.bmp",5,160\n', 55)
effect_case('comb', 'bg "bands.bmp",6,480\n', 60)
effect_case('comb-rows', 'bg "bands.bmp",9,480\n', 60)
effect_case('push-left', 'bg "bands.bmp",11,400\n', 40)
effect_case('push-right', 'bg "bands.bmp",12,400\n', 40)
effect_case('push-top', 'bg "bands.bmp",13,400\n', 40)
effect_case('push-bottom', 'bg "bands.bmp",14,400\n', 40)
ramp = lambda x, y: (x * 255 // 319,) * 3
effect_case('mask-wipe', 'bg "bands.bmp",15,1000,"ramp.bmp"\n', 500, extra_files={'ramp.bmp': (320, 4, ramp)})
effect_case('soft-mask-wipe', 'bg "bands.bmp",18,1000,"ramp.bmp"\n', 500, extra_files={'ramp.bmp': (320, 4, ramp)})
effect_case('mosaic-in', 'bg "bands.bmp",17,500\n', 120)
effect_case('mosaic-out', 'bg "bands.bmp",1\nbg black,16,500\n', 220)
effect_case('hold', 'bg "bands.bmp",1\nbg black,90,500\n', 250)
effect_case('quakex', 'bg "bands.bmp",1\nquakex 1,160\n', 35)
effect_case('quake', 'bg "bands.bmp",1\nquake 2,1000\n', 150)
effect_case('flushout', 'bg "bands.bmp",1\nflushout 270\n', 105)

# The cases whose run is one fatal report (undefined-entry, number-outside-the-table,
# type-without-transition, define-range, humanz-range, monocro-syntax,
# getspsize-needs-variables) are rows of effects/fatal.cases and scene/fatal.cases.
def plain(area, name, body, define=''):
    case(area, name, ';mode320\n*define\n' + define + 'game\n*start\n' + body)

plain('effects', 'speed', 'seteffectspeed 2\ngeteffectspeed %3\nitoa $0,%3\nmesbox $0,"speed"\nend\n')
plain('scene', 'queries',
      'getwindowsize %0,%1\nitoa $0,%0\nitoa $1,%1\nmesbox $0+"x"+$1,"size"\n'
      'getspmode %2,999\nitoa $2,%2\nmesbox $2,"mode"\n'
      'getspsize 5,%3,%4,%5\nitoa $3,%3\nmesbox $3,"width"\ngetspmode %2,1000\nend\n')
