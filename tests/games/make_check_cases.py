#!/usr/bin/env python3
# Writes the cases of `velmarin --check` (tests/games/check): a clean game whose
# files lie in the folder, in arc.kro (read with kr2's leading byte, in a
# krodir folder) and in a second-format archive named by `arc`; and a game with
# one problem of each kind. The expected lines are written here from the
# checker's rules, not read back from the engine.
import json, os, struct
from casetools import ROOT

def kro(path, members, leading=b''):
    """The engine's archive: leading bytes, count, data start, entries, data (big-endian)."""
    entries, data = b'', b''
    names = [n.encode('cp932') for n, _ in members]
    start = 6 + sum(len(n) + 1 + 13 for n in names)
    for n, (_, body) in zip(names, members):
        entries += n + b'\0' + bytes([0]) + struct.pack('>III', len(data), len(body), len(body))
        data += body
    os.makedirs(os.path.dirname(path), exist_ok=True)
    open(path, 'wb').write(leading + struct.pack('>HI', len(members), start) + entries + data)

def una(path, members):
    """The second format: count, data start, entries of name, offset, size."""
    entries, data = b'', b''
    names = [n.encode('cp932') for n, _ in members]
    start = 6 + sum(len(n) + 1 + 8 for n in names)
    for n, (_, body) in zip(names, members):
        entries += n + b'\0' + struct.pack('>II', len(data), len(body))
        data += body
    open(path, 'wb').write(struct.pack('>HI', len(members), start) + entries + data)

def write_case(name, script, files, expected, exit_code):
    d = os.path.join(ROOT, 'check', name)
    os.makedirs(os.path.join(d, 'files'), exist_ok=True)
    open(os.path.join(d, 'script.txt'), 'w', encoding='utf-8').write(script)
    open(os.path.join(d, 'args'), 'w').write('--check\n')
    for rel, body in files.items():
        p = os.path.join(d, 'files', rel)
        os.makedirs(os.path.dirname(p), exist_ok=True)
        if callable(body): body(p)
        else: open(p, 'wb').write(body)
    lines = [json.dumps(e, ensure_ascii=False, separators=(',', ':')) for e in expected]
    open(os.path.join(d, 'expected.jsonl'), 'w', encoding='utf-8').write(''.join(l + '\n' for l in lines))
    open(os.path.join(d, 'exit'), 'w').write(f'{exit_code}\n')

clean = '''*define
kr2
krodir "pak"
arc "extra.dat|velmunarc.dll"
defsub tw
gosub *setup
game
*setup
effect 2,15,500,"Mask.BMP"
return
*start
bg "sky.bmp",1
ld c,":a;sub\\chara.bmp",1
lsp 1,":c;inpak.bmp",0,0
lsp 2,":s/20,20,0;#ffffff文字",0,0
bg black,1
mp3 "*2"
play "*3"
dwave 0,"extra.wav"
vhello
mov %1,1:if %1==1 && lchk *start goto *over
select "はい",*over,
 "いいえ",*start
tw 1
*over
labelexist *nosuch
end
*tw
return
'''
write_case('clean', clean, {
    'sky.bmp': b'BM', 'mask.bmp': b'BM', 'SUB/Chara.bmp': b'BM', 'voice/hello.wav': b'RIFF',
    'pak/arc.kro': lambda p: kro(p, [('inpak.bmp', b'BM')], leading=b'\x00'),
    'extra.dat': lambda p: una(p, [('extra.wav', b'RIFF')]),
}, [{'type': 'check-summary', 'problems': 0}], 0)

problems = '''*define
defsub tw
defsub nolabel
game
*start
bg "sky.bmp",1
goto *nowhere
if %1==1 goto *gone
select "a",*start,
 "b",*lost
defvoicevol 10
dvmissing
frob 1
_tw 1
tw 2
* Start
*tw
return
'''
def p(kind, line, name, text, **extra):
    e = {'type': 'check', 'kind': kind, 'file': '0.txt', 'line': line, 'name': name, 'text': text}
    e.update(extra)
    return e
write_case('problems', problems, {}, [
    p('missing-label', 3, 'nolabel', 'ラベル*nolabelは存在しません', command='defsub'),
    p('missing-file', 6, 'sky.bmp', 'ファイルsky.bmpを開けません。', command='bg'),
    p('missing-label', 7, 'nowhere', 'ラベル*nowhereは存在しません', command='goto'),
    p('missing-label', 8, 'gone', 'ラベル*goneは存在しません', command='goto'),
    p('missing-label', 10, 'lost', 'ラベル*lostは存在しません', command='select'),
    p('define-only', 11, 'defvoicevol', 'defvoicevolは*defineブロックでしか使えません。'),
    p('missing-file', 12, 'voice\\missing.wav', 'ファイルvoice\\missing.wavを開けません。', command='dvmissing'),
    p('unknown-command', 13, 'frob', '不正な命令"frob"です。'),
    p('unknown-command', 14, 'tw', '不正な命令"tw"です。'),
    p('duplicate-label', 16, 'Start', 'ラベル*Startの多重定義です。（最初の定義 0.txt:5）', first_file='0.txt', first_line=5),
    {'type': 'check-summary', 'problems': 10},
], 1)
