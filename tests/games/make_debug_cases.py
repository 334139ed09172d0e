#!/usr/bin/env python3
# Writes the debug-log case's script and the debuglog.txt it must leave,
# from the log's format: per command "N.txt line:L 命令:KEYWORD" CR LF, "> ",
# the script line with its own line feed, CR LF; per variable read the read's
# line and CR LF. Run it from anywhere; it rewrites tests/games/debug/debuglog-file.
import os

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'debug', 'debuglog-file')
long_tail = ';' + 'x' * 12000  # a 12,000-byte line: the file keeps it whole

script0 = ['*define', 'createdebugwindow', 'debuglog 1', 'game', '*start', 'goto *second']
script1 = ['*second'] + [';' + str(i) for i in range(2, 12)] + [
    'mov %1,%2',
    'mov $1,"長い"+$1' + long_tail,
    'end',
]


def trace(file, line, keyword, text):
    return f'{file} line:{line} 命令:{keyword}\r\n> {text}\n\r\n'.encode('cp932')


def read(text):
    return (text + '\r\n').encode('cp932')


log = b''.join([
    # createdebugwindow opens the window: its own line is not traced; debuglog 1
    # is traced before it turns the file on.
    trace('0.txt', 4, 'game', 'game'),
    trace('0.txt', 6, 'goto', 'goto *second'),
    trace('1.txt', 12, 'mov', 'mov %1,%2'),
    read('数字変数%2へアクセス：値0'),
    trace('1.txt', 13, 'mov', script1[12]),
    read('文字列変数$1へアクセス：値""'),
    trace('1.txt', 14, 'end', 'end'),
])

os.makedirs(os.path.join(here, 'expected-files'), exist_ok=True)
with open(os.path.join(here, 'script.txt'), 'w', encoding='utf-8') as f:
    f.write('\n'.join(script0) + '\n')
with open(os.path.join(here, '1.txt'), 'w', encoding='utf-8') as f:
    f.write('\n'.join(script1) + '\n')
with open(os.path.join(here, 'expected-files', 'debuglog.txt'), 'wb') as f:
    f.write(log)
with open(os.path.join(here, 'expected.jsonl'), 'w', encoding='utf-8') as f:
    f.write('{"type":"debugwindow","open":true}\n')
