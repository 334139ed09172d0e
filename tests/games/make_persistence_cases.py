#!/usr/bin/env python3
# Writes the end-to-end cases of the global files and save slots. The files a
# case starts with (files/) and the files it must leave (expected-files/) are
# built here from the file layouts, never read back from the engine.
import json, os, struct, sys
ROOT = os.path.dirname(os.path.abspath(__file__))
from casetools import case
from slot_layout import *  # noqa: F401,F403  the layouts
sys.path.insert(0, os.path.join(ROOT, 'sound'))
from make_sound_cases import (Case as SoundCase, RATE, Voice, action_line, midi_bytes, mix, pcm16,  # noqa: E402
                              play_line, stereo, tone, wav_bytes)


def sound_wav(frames): return wav_bytes(1, 2, RATE, 16, pcm16(frames))

def line(type_, **fields):
    d = {'type': type_}
    d.update(fields)
    return json.dumps(d, ensure_ascii=False, separators=(',', ':')) + '\n'


def mes(text, title='r'): return line('mesbox', title=title, text=text)


def solid_png(path, w, h, rgb, bottom=None, split=None):
    """An 8-bit RGB PNG of one colour (the screen a load shows); with
    `bottom`, rows from `split` down have that colour."""
    import zlib
    raw = b''.join(b'\0' + bytes(bottom if bottom and y >= split else rgb) * w for y in range(h))
    def chunk(t, body): return struct.pack('>I', len(body)) + t + body + struct.pack('>I', zlib.crc32(t + body))
    data = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))
    open(path, 'wb').write(data)


def put(area, name, sub, files):
    for rel, data in files.items():
        p = os.path.join(ROOT, area, name, sub, rel)
        os.makedirs(os.path.dirname(p), exist_ok=True)
        open(p, 'wb').write(data)


BACKLOG_PICTURES = ['UONCUR.BMP', 'UOFFCUR.BMP', 'DONCUR.BMP', 'DOFFCUR.BMP']
DAMAGED = 'ファイルが壊れています。読めたところまでを使います。'

# Written at the end: globals from the border up, both logs, the environment.
case('globals', 'written-at-exit',
     '*define\nglobalon\nfilelog\nlabellog\ngame\n*start\n'
     'mov %199,3\nmov %200,5\nmov $201,"abc"\nmov %4095,-7\n*second\nend\n')
put('globals', 'written-at-exit', 'expected-files', {
    'gloval.sav': gloval({200: (5, ''), 201: (0, 'abc'), 4095: (-7, '')}),
    'envdata': envdata(),
    # the backlog's default indicators (start-up), then the default click cursors (reset)
    'Velmflog.dat': namelog(BACKLOG_PICTURES + ['CURSOR0.BMP', 'CURSOR1.BMP']),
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

# The sound settings: envdata's volumes reach the channels, its sound and
# CD-DA switches and lowering act, and what the script changes is written
# back at the end (the music's setting, not a working copy).
VOLUMES = ('*start\ngetvoicevol %0\ngetsevol %1\ngetmp3vol %2\n'
           'itoa $0,%0\nitoa $1,%1\nitoa $2,%2\nmesbox $0+","+$1+","+$2,"v"\n')
case('globals', 'envdata-sound',
     '*define\ngame\n' + VOLUMES + 'voicevol 90\nbgmdownmode 0\nend\n',
     expected=mes('70,60,50', 'v'))
put('globals', 'envdata-sound', 'files',
    {'envdata': envdata(sound=0, cd=0, drive='E:\\', att=(30, 40, 50), lowering=1)})
put('globals', 'envdata-sound', 'expected-files',
    {'envdata': envdata(sound=0, cd=0, drive='E:\\', att=(10, 40, 50), lowering=0)})

# A file ending after the voice volume: the effect volume and the music's
# working volume are 0 (loudest) whatever *define set; the music's setting
# stays the script's.
short = envdata(att=(30, 0, 0))
short = short[:4 * 4 + len(sz('ＭＳ ゴシック')) + 4 + len(sz('')) + 4]
case('globals', 'envdata-sound-short',
     '*define\ndefsevol 70\ndefmp3vol 40\ngame\n' + VOLUMES + 'end\n',
     expected=mes('70,100,100', 'v'))
put('globals', 'envdata-sound-short', 'files', {'envdata': short})
put('globals', 'envdata-sound-short', 'expected-files', {'envdata': envdata(att=(30, 0, 60))})


# ---------------------------------------------------------------- save slots

SLOT = ('*define\ngame\n*start\nmov %1,7\nmov $2,"str"\n'
        'mov %9,1 : savegame 1\nsavegame2 2,"名前"\nend\n')
slot1 = state_image(numeric={1: 7, 9: 1}, strings={2: 'str'}) + tail([], *script_line_of(SLOT, 'savegame 1'))
case('saves', 'slot-bytes', SLOT)
put('saves', 'slot-bytes', 'expected-files', {
    'save1.dat': slot1,
    # savegame2 on the next line: a new save point there, and the name.
    'save2.dat': state_image(numeric={1: 7, 9: 1}, strings={2: 'str'}) +
                 tail([], *script_line_of(SLOT, 'savegame2')) + '"名前"*'.encode('cp932'),
})

# Arrays are written after the other fields, in their definition order.
ARR = '*define\ndim ?0[1]\ndim ?1[1][1]\ngame\n*start\nmov ?0[1],3\nmov ?1[1][0],-4\nsavegame 1\nend\n'
case('saves', 'slot-arrays', ARR)
put('saves', 'slot-arrays', 'expected-files', {
    'save1.dat': state_image(arrays=(0, 3, 0, 0, -4, 0)) + tail([], *script_line_of(ARR, 'savegame 1')),
})

# A round trip: locals, a long string, a gosub frame and a for frame, the
# scene; the load resumes at the save point (after the colon) and the
# frames go on working. %300 is global, so the load does not bring it back.
case('saves', 'round-trip',
     '*define\ngame\n*start\nmov %1,5\nmov $2,"abc"\n' +
     'mov $2,$2+$2\n' * 11 +
     'bg #336699,1\ngosub *sub\nmesbox "returned","r"\nend\n'
     '*sub\nfor %3=1 to 3\nif %3=2 goto *save\n*next\nnext\nreturn\n'
     '*save\nadd %4,1\n'
     'mov %300,%300+1 : savegame 1\n'
     'if %301=1 goto *after\n'
     'mov %301,1 : mov %1,0 : mov $2,"" : add %4,10 : bg black,1 : gosub *deep\n'
     '*deep\nloadgame 1\nmesbox "not loaded","r"\nend\n'
     '*after\nlen %5,$2\nitoa $7,%1 : itoa $8,%3 : itoa $9,%4 : itoa $6,%5 : itoa $10,%300\n'
     'mesbox $7+" "+$8+" "+$9+" "+$6+" "+$10+" "+$2,"r"\ngoto *next\n',
     args='--timeout 5000 --screenshot end.png',
     expected=mes('5 2 1 6144 1 ' + 'abc' * 2048) + mes('returned'))
# The loaded background, drawn again from its tag, fills the screen.
solid_png(os.path.join(ROOT, 'saves', 'round-trip', 'end.png'), 640, 480, (0x33, 0x66, 0x99))

# A slot made from the layout: the load takes its locals and resumes at its
# line and colon count; loadgosub runs first.
RESUME = ('*define\nloadgosub *onload\ngame\n*start\nloadgame 1\nmesbox "no slot","r"\nend\n'
          '*onload\nmesbox "onload","r"\nreturn\n'
          '*resumed\nmesbox "skipped","r" : itoa $0,%1\nmesbox $0+$2,"r"\nend\n')
case('saves', 'load-made-slot', RESUME, expected=mes('onload') + mes('42長い'))
put('saves', 'load-made-slot', 'files', {
    'save1.dat': state_image(numeric={1: 42}, strings={2: '長い'}) +
                 tail(['one', 'two'], *script_line_of(RESUME, ' itoa $0,%1')),
})

# A missing slot changes nothing.
case('saves', 'load-missing', '*define\ngame\n*start\nmov %1,3\nloadgame 4\nitoa $0,%1\nmesbox $0,"r"\nend\n',
     expected=mes('3'))

# Damaged slots are refused with a box; nothing changes and the game goes on.
DAMAGED_SLOT = '*define\ngame\n*start\nmov %1,3\nloadgame 1\nitoa $0,%1\nmesbox $0,"r"\nend\n'
good_tail = tail([], 2, 0)


def with_stack(stack_bytes):
    """A state image whose field 53 is the given bytes."""
    img = state_image(stack=(12345,))
    marker = i32(1) + i32(12345)
    at = img.index(marker)  # the depth 1 and the one entry 12345: found once
    return img[:at] + stack_bytes + img[at + len(marker):]


damaged = {
    'truncated': state_image()[:100],
    'no-tail': state_image(),
    'tail-cut': state_image() + good_tail[:6],
    'stack-too-deep': with_stack(i32(1001) + i32(5) * 1001),
    'stack-negative': with_stack(i32(-1)),
    'stack-depth-beyond-bytes': with_stack(i32(1000)),
    'return-beyond-script': with_stack(i32(1) + i32(99999)),
    'for-frame-short': with_stack(i32(2) + i32(3) + i32(-5)),
    'for-body-beyond-script': with_stack(i32(4) + i32(3) + i32(10) + i32(1) + i32(-99999)),
    'page-count-beyond-bytes': state_image() + i32(100000) + i32(0),
    'page-count-negative': state_image() + i32(-1) + i32(0) + i32(0),
    'line-beyond-script': state_image() + tail([], 500, 0),
    'colons-beyond-line': state_image() + tail([], 3, 2),
}
for name, data in damaged.items():
    case('saves/damaged', name, DAMAGED_SLOT,
         expected=line('mesbox', title='エラー', text='セーブデータが壊れています。\nsave1.dat') + mes('3'))
    put('saves/damaged', name, 'files', {'save1.dat': data})

# The slot queries.
case('saves', 'queries',
     '*define\ngame\n*start\nsavegame2 1,"なまえ"\nsavegame 2\n'
     'savefileexist %0,1 : savefileexist %1,7 : itoa $0,%0 : itoa $1,%1 : mesbox $0+$1,"exist"\n'
     'getsavestr $3,1 : getret %2 : itoa $2,%2 : mesbox $3+$2,"name"\n'
     'mov $3,"x" : getsavestr $3,2 : getret %2 : itoa $2,%2 : mesbox $3+$2,"plain"\n'
     'mov $3,"x" : getsavestr $3,9 : getret %2 : itoa $2,%2 : mesbox $3+$2,"missing"\n'
     'mov %10,9 : mov %11,9 : mov %12,9 : mov %13,9 : savetime 9,%10,%11,%12,%13\n'
     'itoa $0,%10 : itoa $1,%11 : mesbox $0+$1,"savetime missing"\n'
     'savetime2 1,%9,%10,%11,%12,%13\n'
     'if %9>100 if %10>0 if %10<13 if %11>0 if %11<32 mesbox "ok","savetime2"\n'
     'end\n',
     expected=mes('10', 'exist') + mes('なまえ0', 'name') + mes('0', 'plain') + mes('1', 'missing') +
     mes('09', 'savetime missing') + mes('ok', 'savetime2'))

# The error save: the state at the last save point, once.
ERR = '*define\nerrorsave\ngame\n*start\nmov %1,3\nbogus\n'
case('saves', 'errorsave', ERR, keep_expected=True)
put('saves', 'errorsave', 'expected-files', {
    'save999.dat': state_image(numeric={1: 3}) + tail([], *script_line_of(ERR, 'bogus')),
})

# Operand errors (the expected reports are blessed from the run and reviewed).
for name, statement in {
    'getsavestr-needs-string': 'getsavestr %0,1',
    'savefileexist-needs-number': 'savefileexist $0,1',
    'savetime-third': 'savetime 1,%0,$1,%2,%3',
    'savetime2-sixth': 'savetime2 1,%0,%1,%2,%3,$4',
}.items():
    case('saves/operands', name, '*define\ngame\n*start\n' + statement + '\nend\n', keep_expected=True)
    open(os.path.join(ROOT, 'saves/operands', name, 'exit'), 'w').write('1\n')

# The read history: skipping (the menu's skip, allowed only where the text
# has been read) goes through the read lines and stops at the first line
# never read. kidoku.dat marks every offset before the second text line.
KIDOKU = ('*define\nkidokuskip\ngame\n*start\nあ\\\n'
          'isskip %0 : itoa $0,%0 : mesbox $0,"a"\nい\\\n'
          'isskip %0 : itoa $0,%0 : mesbox $0,"b"\nend\n')
unread = len(KIDOKU[:KIDOKU.index('い')].encode('cp932'))
size = len(KIDOKU.encode('cp932')) // 8
bits = bytearray(size)
for p in range(unread):
    bits[p // 8] |= 1 << (p % 8)
case('globals', 'kidoku-skip-stops', KIDOKU, events='command 40006\nclick\n', args='--timeout 5000',
     expected=mes('1', 'a') + mes('0', 'b'))
put('globals', 'kidoku-skip-stops', 'files', {'kidoku.dat': bytes(bits)})

# Without a read history the skip command is not refused.
case('globals', 'skip-without-history', KIDOKU.replace('kidokuskip\n', ''), events='command 40006\n',
     args='--timeout 5000', expected=mes('1', 'a') + mes('1', 'b'))

# --data-dir: every file the game writes lands there.
case('globals', 'data-dir', '*define\nglobalon\ngame\n*start\nmov %200,2\nsavegame 1\nend\n',
     args='--data-dir GAME/data GAME')
put('globals', 'data-dir', 'expected-files', {
    'data/gloval.sav': gloval({200: (2, '')}),
    'data/envdata': envdata(),
    'data/save1.dat': state_image() + tail([], 5, 0),
})


def bmp24(w, h, colour_of_row):
    """A 24-bit BMP as the engine's BMP writer makes it: 54-byte header, no
    resolution, rows bottom-up padded to 4 bytes. colour_of_row(y), y from the top."""
    stride = (w * 3 + 3) // 4 * 4
    rows = b''
    for y in range(h - 1, -1, -1):
        r, g, b = colour_of_row(y)
        rows += bytes([b, g, r]) * w + b'\0' * (stride - w * 3)
    return (b'BM' + struct.pack('<IHHI', 54 + len(rows), 0, 0, 54) +
            struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, 0, 0, 0, 0, 0) + rows)


# getscreenshot scales the screen by area averages; savescreenshot2 keeps
# the picture, savescreenshot releases it (the third write has nothing).
case('saves', 'screenshot',
     '*define\ngame\n*start\nbg #336699,1\ngetscreenshot 3,2\ngetscreenshot 0,9\n'
     'savescreenshot2 "a.bmp"\nsavescreenshot "shots\\\\b.bmp"\nsavescreenshot "c.bmp"\n'
     'fileexist %0,"c.bmp" : itoa $0,%0 : mesbox $0,"c"\nend\n',
     expected=mes('0', 'c'))
put('saves', 'screenshot', 'expected-files', {
    'a.bmp': bmp24(3, 2, lambda y: (0x33, 0x66, 0x99)),
    'shots/b.bmp': bmp24(3, 2, lambda y: (0x33, 0x66, 0x99)),
})

# A slot whose background was the background copy brings it back from save1.ss;
# without its .ss the background is black, with a warning.
SS = '*define\ngame\n*start\nloadgame 1\nend\n*resumed\nsavegame 2\nend\n'
ss_slot = state_image(background='*bgcpy') + tail([], *script_line_of(SS, 'savegame 2'))
halves = bmp24(640, 480, lambda y: (255, 0, 0) if y < 240 else (0, 0, 255))
for name, files, warn in (('ss-background', {'save1.ss': True}, False), ('ss-missing', {}, True)):
    case('saves', name, SS, args='--screenshot end.png',
         expected=line('warning', file='save1.ss', text='画面の写しが読めません。黒で表示します。') if warn else '')
    slot_files = {'save1.dat': ss_slot}
    if files:
        slot_files['save1.ss'] = halves
        # Saved again, the slot's background copy goes with it.
        put('saves', name, 'expected-files', {'save2.dat': ss_slot, 'save2.ss': halves})
    put('saves', name, 'files', slot_files)
    if warn:
        solid_png(os.path.join(ROOT, 'saves', name, 'end.png'), 640, 480, (0, 0, 0))
    else:
        solid_png(os.path.join(ROOT, 'saves', name, 'end.png'), 640, 480, (255, 0, 0), bottom=(0, 0, 255), split=240)

# The tail holds the committed pages of the page log.
PAGES = '*define\ngame\n*start\nあ\\\nいう\nえ\\\nsavegame 1\nend\n'
case('saves', 'pages', PAGES, args='--auto-click 10')
put('saves', 'pages', 'expected-files', {
    'save1.dat': state_image() + tail(['あ', 'いう\nえ'], *script_line_of(PAGES, 'savegame 1')),
})

# A loaded slot's pages are the backlog, only the newest maxkaisoupage of
# them; the tags and the current page are empty after the load.
LOADED = ('*define\nmaxkaisoupage 2\npretextgosub *pt\ngame\n*start\n[名]あ\nloadgame 1\nend\n'
          '*pt\ngettag $9\nreturn\n'
          '*resumed\ncheckpage %0,2 : itoa $0,%0 : checkpage %0,3 : itoa $1,%0\n'
          'getlog $2,1 : getlog $3,2 : getlog $4,3 : getlog $5,0 : gettaglog $6,1\n'
          'mesbox $0+$1+"|"+$2+"|"+$3+"|"+$4+"|"+$5+"|"+$6,"r"\nend\n')
case('saves', 'pages-after-load', LOADED, expected=mes('10|五|三\n四|||'))
put('saves', 'pages-after-load', 'files', {
    'save1.dat': state_image() + tail(['一', '二', '三\n四', '五'], *script_line_of(LOADED, 'checkpage %0,2')),
})

# Page logging is saved (field 63) and comes back with the slot.
LOGGING = '*define\ngame\n*start\nlookbackoff\nsavegame 1\nend\n'
case('saves', 'page-logging-saved', LOGGING)
put('saves', 'page-logging-saved', 'expected-files', {
    'save1.dat': state_image(logging=0) + tail([], *script_line_of(LOGGING, 'savegame 1')),
})
LOGGING_LOADED = ('*define\ngame\n*start\nloadgame 1\nend\n'
                  '*resumed\nあ\ntextcommit\ncheckpage %0,1 : itoa $0,%0\nlookbackon\nい\ntextcommit\n'
                  'checkpage %0,1 : itoa $1,%0\nmesbox $0+$1,"r"\nend\n')
case('saves', 'page-logging-loaded', LOGGING_LOADED, expected=mes('01'))
put('saves', 'page-logging-loaded', 'files', {
    'save1.dat': state_image(logging=0) + tail([], *script_line_of(LOGGING_LOADED, 'あ')),
})

# A stale .ss goes when the slot is saved again with another background.
STALE = ('*define\ngame\n*start\nloadgame 1\nend\n*resumed\nsavegame 2\n'
         'fileexist %0,"save2.ss" : itoa $0,%0 : mesbox $0,"before"\n'
         'bg black,1\nsavegame 2\nfileexist %0,"save2.ss" : itoa $0,%0 : mesbox $0,"after"\nend\n')
case('saves', 'ss-stale', STALE, expected=mes('1', 'before') + mes('0', 'after'))
put('saves', 'ss-stale', 'files', {
    'save1.dat': state_image(background='*bgcpy') + tail([], *script_line_of(STALE, 'savegame 2')),
    'save1.ss': halves,
})

# saveoff: no save points until saveon; the slot holds the state at the
# last one (the saveoff statement itself), not the later value.
OFF = '*define\ngame\n*start\nmov %1,1\nsaveoff\nmov %1,2\nsavegame 1\nsaveon\nmov %1,4\nsavegame 2\nend\n'
case('saves', 'saveoff', OFF)
put('saves', 'saveoff', 'expected-files', {
    'save1.dat': state_image(numeric={1: 1}) + tail([], *script_line_of(OFF, 'saveoff')),
    'save2.dat': state_image(numeric={1: 4}) + tail([], *script_line_of(OFF, 'savegame 2')),
})

# A fatal error inside a statement whose save point deferred its capture:
# the error save holds the state as it stands.
ERR2 = '*define\nerrorsave\ngame\n*start\nmov %1,3\nmov %2,%1/0\n'
case('saves', 'errorsave-deferred', ERR2, keep_expected=True)
open(os.path.join(ROOT, 'saves', 'errorsave-deferred', 'exit'), 'w').write('1\n')
put('saves', 'errorsave-deferred', 'expected-files', {
    'save999.dat': state_image(numeric={1: 3}) + tail([], *script_line_of(ERR2, 'mov %2')),
})

# A fatal error in the last operand of msp, amsp or drawsp, whose save point
# deferred its capture: the error save holds the sprite as the statement
# found it (moved by the msp before and given alpha 100 by the drawsp
# before, not changed by the failing one).
for kw, failing in (('msp', 'msp 1,5,5,%1/0'), ('amsp', 'amsp 1,40,50,%1/0'), ('drawsp', 'drawsp 1,0,50,0,%1/0')):
    name = 'errorsave-' + kw
    script = ('*define\nerrorsave\ngame\n*start\nlsp 1,":c;s.bmp",10,20\nmsp 1,5,5\ndrawsp 1,0,100,0,0\n' +
              failing + '\n')
    case('saves', name, script, keep_expected=True)
    open(os.path.join(ROOT, 'saves', name, 'exit'), 'w').write('1\n')
    put('saves', name, 'files', {'s.bmp': bmp24(4, 2, lambda y: (200, 100, 50))})
    put('saves', name, 'expected-files', {
        'save999.dat': state_image(sprites={1: (':c;s.bmp', 15, 25, 1, 0, 100)}) +
        tail([], *script_line_of(script, failing)),
    })

# reset: the game state back to its reset values, execution at *start.
case('saves', 'reset',
     '*define\ngame\n*start\nif %300=1 goto *second\nmov %300,1 : mov %1,5 : bg white,1\nreset\n'
     '*second\nitoa $0,%1 : mesbox $0,"r"\nend\n',
     args='--screenshot end.png', expected=mes('0'))
solid_png(os.path.join(ROOT, 'saves', 'reset', 'end.png'), 640, 480, (0, 0, 0))

# The fields the sound record, the scene's bars and number displays and the
# button picture hold, written as the layout gives them. Kept: mp3 clears the
# music-saved flag and loopbgm sets it again (the once-music's name comes
# back with it); while an mv voice holds the music channel the name is
# written empty.
FIELDS = ('*define\ngame\n*start\n'
          'bar 3,5,10,20,100,8,10,#ff0000\nprnum 7,42,30,40,10,20,#00ff80\nbtndef "btn.bmp"\n'
          'play "*2"\nplay "a.mid"\nwaveloop "w.wav"\nbgm "m.wav"\nloopbgm "i.wav","l.wav"\nsavegame 1\n'
          'wave "w.wav"\nmp3 "m.wav"\nsavegame 2\n'
          'loopbgm "i.wav","l.wav"\nsavegame 3\n'
          'mvhi\nloopbgm "i.wav","l.wav"\nsavegame 4\nend\n')
short_wav = sound_wav(tone(300, 3000, 30))
sound_files = {'cd/track01.wav': short_wav, 'cd/track02.wav': short_wav, 'a.mid': midi_bytes(),
               'w.wav': short_wav, 'm.wav': short_wav, 'i.wav': short_wav, 'l.wav': short_wav,
               'voice/hi.mp3': short_wav}  # the music channel knows its decoder by content
overlays = dict(bars={3: (5, 10, 20, 100, 8, 10, 0xFF0000)}, numbers={7: (42, 30, 40, 10, 20, 0x00FF80)},
                btndef='btn.bmp', loop=('i.wav', 'l.wav'))
magenta = (40, 20, lambda x, y: (255, 0, 255))
cyan = (40, 20, lambda x, y: (0, 255, 255))
case('saves', 'fields-bytes', FIELDS, files={'btn.bmp': magenta})
put('saves', 'fields-bytes', 'files', sound_files)
put('saves', 'fields-bytes', 'expected-files', {
    'save1.dat': state_image(sound=('a.mid', 'w.wav', 2, 1, 1, 1, 1, 1, 'm.wav'), **overlays) +
                 tail([], *script_line_of(FIELDS, 'savegame 1')),
    'save2.dat': state_image(sound=('a.mid', 'w.wav', 2, 1, 0, 1, 0, 0, ''), **overlays) +
                 tail([], *script_line_of(FIELDS, 'savegame 2')),
    'save3.dat': state_image(sound=('a.mid', 'w.wav', 2, 1, 0, 1, 0, 1, 'm.wav'), **overlays) +
                 tail([], *script_line_of(FIELDS, 'savegame 3')),
    'save4.dat': state_image(sound=('a.mid', 'w.wav', 2, 1, 0, 1, 0, 1, ''), **overlays) +
                 tail([], *script_line_of(FIELDS, 'savegame 4')),
})

# A load stops what plays (a one-shot sound channel too) and starts the
# slot's CD track, looping wave, saved music and loop music again at the
# load's frame; the expected output is mixed from the timing rules.
RESTART = ('*define\ngame\n*start\ndwave 2,"s.wav"\nbgm "x.wav"\nwait 20\nloadgame 1\nend\n'
           '*resumed\nwait 100\nend\n')
t = SoundCase('unused')
one_shot, old_music = tone(20000, 5000, 40), tone(3000, 6000, 33)
track2, wave, music = tone(8000, 4000, 45), tone(700, 3000, 28), tone(900, 5000, 36)
intro, part = tone(1500, 4500, 50), tone(600, 3500, 30, phase=7)
s_voice = t.play(2, 'dwave 2,"s.wav"', one_shot)
x_voice = t.play(53, 'bgm "x.wav"', old_music, loop=True)
t.wait(20)
t.lines.append('loadgame 1')
t.t.statements(1)
at = t.t.frame()
s_voice.stop = x_voice.stop = at
t.voices += [Voice(55, stereo(track2), at), Voice(52, stereo(wave), at, loop=True),
             Voice(53, stereo(music), at, loop=True), Voice(50, stereo(intro), at),
             Voice(51, stereo(part), at + len(intro), loop=True)]
t.t.statements(2)  # the label line *resumed: the label, then its line feed
t.wait(100)
end_frame = t.end()
case('saves', 'sound-restart', RESTART, args='--print-sound --audio-out GAME/out.wav GAME',
     expected=''.join(x + '\n' for x in (
         play_line(2, 's.wav'), play_line('music', 'x.wav', loop=True), action_line('music', 'stop'),
         action_line(2, 'stop'), '{"type":"sound","channel":"cd","action":"play","track":2,"loop":true}',
         play_line('wave', 'w.wav', True, None), play_line('music', 'm.wav', loop=True),
         play_line(50, 'i.wav'), action_line(51, 'load', 'l.wav'))))
put('saves', 'sound-restart', 'files', {
    's.wav': sound_wav(one_shot), 'x.wav': sound_wav(old_music), 'cd/track01.wav': sound_wav(tone(100, 100, 10)),
    'cd/track02.wav': sound_wav(track2), 'w.wav': sound_wav(wave), 'm.wav': sound_wav(music),
    'i.wav': sound_wav(intro), 'l.wav': sound_wav(part),
    'save1.dat': state_image(sound=('', 'w.wav', 2, 0, 1, 1, 1, 1, 'm.wav'), loop=('i.wav', 'l.wav')) +
                 tail([], *script_line_of(RESTART, '*resumed')),
})
put('saves', 'sound-restart', 'expected-files', {'out.wav': mix(t.voices, end_frame)})

# What a load does not start again: a one-shot wave, music without the
# saved flag (its name read and dropped). A MIDI file played once starts
# again. The record still holds the slot's fields, so a save right after
# the load writes them back (the dropped name as empty).
KEPT = '*define\ngame\n*start\nloadgame 1\nend\n*resumed\nsavegame 2\nend\n'
case('saves', 'sound-not-restarted', KEPT, args='--print-sound',
     expected=play_line('midi', 'a.mid', False, None) + '\n')
put('saves', 'sound-not-restarted', 'files', {
    'a.mid': midi_bytes(), 'w.wav': short_wav, 'm.wav': short_wav,
    'save1.dat': state_image(sound=('a.mid', 'w.wav', -1, 0, 0, 1, 1, 0, 'm.wav')) +
                 tail([], *script_line_of(KEPT, 'savegame 2')),
})
put('saves', 'sound-not-restarted', 'expected-files', {
    'save2.dat': state_image(sound=('a.mid', 'w.wav', -1, 0, 0, 1, 1, 0, '')) +
                 tail([], *script_line_of(KEPT, 'savegame 2')),
})

# While an mv voice holds the music channel, a load does not take the
# slot's music name (nor start it); the saved flag is still read, so a save
# right after the load writes the flag with an empty name.
VOICE = '*define\ngame\n*start\nmvhi\nloadgame 1\nend\n*resumed\nsavegame 2\nend\n'
case('saves', 'voice-keeps-music-out', VOICE, args='--print-sound',
     expected=play_line('music', 'voice\\hi.mp3') + '\n' + action_line('music', 'stop') + '\n')
put('saves', 'voice-keeps-music-out', 'files', {
    'voice/hi.mp3': short_wav, 'm.wav': short_wav,
    'save1.dat': state_image(sound=('', '', -1, 0, 0, 0, 1, 1, 'm.wav')) +
                 tail([], *script_line_of(VOICE, 'savegame 2')),
})
put('saves', 'voice-keeps-music-out', 'expected-files', {
    'save2.dat': state_image(sound=('', '', -1, 0, 0, 0, 1, 1, '')) +
                 tail([], *script_line_of(VOICE, 'savegame 2')),
})

# A sound the slot names that cannot be found is the load error (the
# expected report is blessed from the run and reviewed).
case('saves', 'sound-missing-fatal', KEPT, keep_expected=True)
open(os.path.join(ROOT, 'saves', 'sound-missing-fatal', 'exit'), 'w').write('1\n')
put('saves', 'sound-missing-fatal', 'files', {
    'save1.dat': state_image(sound=('', '', -1, 0, 0, 0, 1, 1, 'gone.wav')) +
                 tail([], *script_line_of(KEPT, 'savegame 2')),
})

# A load stops a movie playing asynchronously: the loaded scene shows
# without it (check_saves_screenshots.py: all white).
MOVIE = ('*define\ngame\n*start\nbg white,1\nmovie "m.mpg",pos,100,100,64,48,async,loop\nwait 100\n'
         'loadgame 1\nend\n*resumed\nwait 100\nend\n')
case('saves', 'load-stops-movie', MOVIE, args='--screenshot end.png', keep_expected=True)
put('saves', 'load-stops-movie', 'files', {
    # The fixture movie of the movie cases (make_movie_cases.py).
    'm.mpg': open(os.path.join(ROOT, 'movies', 'movie-async-loop-stop', 'files', 'm.mpg'), 'rb').read(),
    'save1.dat': state_image(background='white') + tail([], *script_line_of(MOVIE, '*resumed')),
})

# Bars, number displays and the btndef picture come back with a load: after
# the save they are cleared or replaced, the load restores them (the later
# bar 1 is gone), the button picture is the saved one (its highlight
# magenta, not the cyan of the replacement). The save made again right
# after the load has the first save's bytes. check_saves_screenshots.py
# checks the screenshot; the btnwait line is blessed and reviewed.
OVER = ('*define\ngame\n*start\nbg white,1\n'
        'bar 0,50,10,10,100,10,100,#ff0000\nprnum 0,42,10,110,10,20,#0000ff\nbtndef "btn.bmp"\n'
        'savegame 1\nif %300=1 goto *loaded\nmov %300,1\n'
        'barclear\nprnumclear\nbar 1,100,10,60,50,10,100,#00ff00\nbtndef "other.bmp"\nprint 1\n'
        'loadgame 1\n*loaded\nbtn 1,200,200,40,20,0,0\nbtnwait %0\nend\n')
case('saves', 'overlays-round-trip', OVER, events='move 210 210\nwait 50\nscreenshot hover.png\nclick\n',
     args='--font /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf', files={'btn.bmp': magenta, 'other.bmp': cyan},
     keep_expected=True)
put('saves', 'overlays-round-trip', 'expected-files', {
    'save1.dat': state_image(background='white', bars={0: (50, 10, 10, 100, 10, 100, 0xFF0000)},
                             numbers={0: (42, 10, 110, 10, 20, 0x0000FF)}, btndef='btn.bmp') +
                 tail([], *script_line_of(OVER, 'savegame 1')),
})

# A save that cannot be written gives 1 and leaves nothing; the save
# directory is made at the first write; a trailing backslash of savedir goes
# (the log paths keep two backslashes, which name the same file).
case('saves', 'write-fails',
     '*define\nsavedir "blocked"\ngame\n*start\nsavegame 1\ngetret %0 : itoa $0,%0 : mesbox $0,"r"\nend\n',
     expected=mes('1'))
put('saves', 'write-fails', 'files', {'blocked': b'a file where the folder would be'})
put('saves', 'write-fails', 'expected-files', {'blocked': b'a file where the folder would be'})

SAVEDIR = '*define\nfilelog\nsavedir "sv\\"\ngame\n*start\nsavegame 1\ngetret %0 : itoa $0,%0 : mesbox $0,"r"\nend\n'
case('saves', 'savedir-made', SAVEDIR, expected=mes('0'))
put('saves', 'savedir-made', 'expected-files', {
    'sv/save1.dat': state_image() + tail([], *script_line_of(SAVEDIR, 'savegame 1')),
    'sv/Velmflog.dat': namelog(BACKLOG_PICTURES + ['CURSOR0.BMP', 'CURSOR1.BMP']),
    'envdata': envdata(savedir='sv'),
})
