#!/usr/bin/env python3
# Writes the end-to-end cases of the global files and save slots. The files a
# case starts with (files/) and the files it must leave (expected-files/) are
# built here from the file layouts, never read back from the engine.
import json, os, struct
ROOT = os.path.dirname(os.path.abspath(__file__))
from casetools import case

KEY = 0x84  # the name logs' scrambling key


def i32(v): return struct.pack('<i', v)
def sz(s): return (s.encode('cp932') if isinstance(s, str) else s) + b'\0'


def gloval(values, border=200):
    """values: {number: (int, str)}; every variable from the border to 4095."""
    out = b''
    for v in range(border, 4096):
        n, s = values.get(v, (0, ''))
        out += i32(n) + sz(s)
    return out


def envdata(full=0, sound=1, speed=1, page=0, font='ＭＳ ゴシック', cd=1, drive='', att=(0, 0, 0),
            kidoku=1, lowering=0, savedir='', auto=99999):
    return (i32(full) + i32(sound) + i32(speed) + i32(page) + sz(font) + i32(cd) + sz(drive) +
            i32(att[0]) + i32(att[1]) + i32(att[2]) + i32(kidoku) + i32(lowering) + sz(savedir) + i32(auto))


def namelog(names):
    out = b'%d\n' % len(names)
    for n in names:
        out += b'"' + bytes(b ^ KEY for b in n.encode('cp932')) + b'"'
    return out


def line(type_, **fields):
    d = {'type': type_}
    d.update(fields)
    return json.dumps(d, ensure_ascii=False, separators=(',', ':')) + '\n'


def mes(text, title='r'): return line('mesbox', title=title, text=text)


def put(area, name, sub, files):
    for rel, data in files.items():
        p = os.path.join(ROOT, area, name, sub, rel)
        os.makedirs(os.path.dirname(p), exist_ok=True)
        open(p, 'wb').write(data)


DAMAGED = 'ファイルが壊れています。読めたところまでを使います。'

# Written at the end: globals from the border up, both logs, the environment.
case('globals', 'written-at-exit',
     '*define\nglobalon\nfilelog\nlabellog\ngame\n*start\n'
     'mov %199,3\nmov %200,5\nmov $201,"abc"\nmov %4095,-7\n*second\nend\n')
put('globals', 'written-at-exit', 'expected-files', {
    'gloval.sav': gloval({200: (5, ''), 201: (0, 'abc'), 4095: (-7, '')}),
    'envdata': envdata(),
    'Velmflog.dat': namelog(['CURSOR0.BMP', 'CURSOR1.BMP']),  # the default click cursors
    'Velmllog.dat': namelog(['DEFINE', 'START', 'SECOND']),
})

# Read at start without globalon (and then never written); the save
# directory comes from envdata before the script runs; the file log answers
# fchk in any case and with either slash.
case('globals', 'read-at-start',
     '*define\nfilelog\ngame\n*start\n'
     'itoa $0,%200\nmesbox $0+$201,"r"\n'
     'if fchk "bg/a.bmp" mesbox "seen","f"\n'
     'if fchk "BG\\B.BMP" mesbox "unseen","f"\nend\n',
     expected=mes('42やあ') + mes('seen', 'f'))
put('globals', 'read-at-start', 'files', {
    'envdata': envdata(savedir='sv'),
    'sv/gloval.sav': gloval({200: (42, ''), 201: (0, 'やあ')}),
    'sv/Velmflog.dat': namelog(['BG\\A.BMP']),
})

# A short gloval.sav is read as far as it goes, with one warning.
case('globals', 'damaged-gloval',
     '*define\ngame\n*start\nitoa $0,%201\nmesbox $0+$200,"r"\nend\n',
     expected=line('warning', file='gloval.sav', text=DAMAGED) + mes('9x'))
put('globals', 'damaged-gloval', 'files', {'gloval.sav': gloval({200: (0, 'x'), 201: (9, '')})[:14]})

# definereset writes the globals first, so the re-read keeps what was set.
case('globals', 'definereset-keeps-globals',
     '*define\nglobalon\ngame\n*start\n'
     'if %300=0 mov %300,1:definereset\n'
     'itoa $0,%300\nmesbox $0,"r"\nend\n',
     expected=mes('1'))

# A save directory that leaves the save root is not used.
case('globals', 'savedir-outside',
     '*define\nglobalon\nsavedir "..\\up"\ngame\n*start\nmov %200,1\nend\n',
     expected=line('warning', file='..\\up', text='保存先に使えないフォルダ名です。既定の場所に保存します。'))
put('globals', 'savedir-outside', 'expected-files', {
    'gloval.sav': gloval({200: (1, '')}),
    'envdata': envdata(savedir='..\\up'),
})

# envdata's settings act: the speed preset, read-history skipping off, the
# automatic-mode time (99999 stands for 0); a short file applies the fields
# it holds and warns when it ends inside one.
case('globals', 'envdata-applied',
     '*define\ngame\n*start\nend\n')
put('globals', 'envdata-applied', 'files', {'envdata': envdata(speed=0, kidoku=0, auto=1234)})
put('globals', 'envdata-applied', 'expected-files', {'envdata': envdata(speed=0, kidoku=0, auto=1234)})

case('globals', 'envdata-short',
     '*define\ngame\n*start\nend\n',
     expected=line('warning', file='envdata', text=DAMAGED))
put('globals', 'envdata-short', 'files', {'envdata': envdata(speed=2)[:14]})
put('globals', 'envdata-short', 'expected-files', {'envdata': envdata(speed=2)})
