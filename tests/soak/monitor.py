#!/usr/bin/env python3
"""Runs the soak game and watches the engine's resident memory.

    monitor.py [--no-memory-check] -- COMMAND...

COMMAND is the headless engine with --print-text. Its display text marks the
loops ("周回N") and the engine time ("時刻T", milliseconds). The resident
memory is printed at the start (the first text of the first loop) and at each
minute of engine time; the run fails when, after the first loop, it grows by
more than 1% over the first figure taken after that loop, or when the engine
ends other than at the time limit (exit code 3)."""
import json
import re
import subprocess
import sys


def rss_kib(pid):
    try:
        with open(f'/proc/{pid}/status') as f:
            for line in f:
                if line.startswith('VmRSS:'):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def main():
    args = sys.argv[1:]
    check = True
    if args and args[0] == '--no-memory-check':
        check = False
        args = args[1:]
    if args and args[0] == '--':
        args = args[1:]
    proc = subprocess.Popen(args, stdout=subprocess.PIPE, text=True, encoding='utf-8')
    loops = 0
    next_minute = 1
    baseline = None
    worst = 0
    failures = []
    for line in proc.stdout:
        try:
            record = json.loads(line)
        except ValueError:
            continue
        if record.get('type') == 'fatal':
            failures.append('fatal report: ' + record.get('text', ''))
        if record.get('type') != 'text':
            continue
        # Numbers in display text come out in full-width digits.
        text = record.get('text', '').translate(str.maketrans('０１２３４５６７８９', '0123456789'))
        m = re.search(r'周回(\d+)', text)
        if m:
            loops = int(m.group(1))
            if loops == 1:
                print(f'soak: start: {rss_kib(proc.pid)} KiB', flush=True)
            continue
        m = re.search(r'時刻(\d+)', text)
        if not m or int(m.group(1)) < next_minute * 60000:
            continue
        minute = int(m.group(1)) // 60000
        next_minute = minute + 1
        rss = rss_kib(proc.pid)
        if rss is None:
            continue
        note = ''
        if loops >= 2:
            if baseline is None:
                baseline = rss
                note = ' (baseline: the first figure after the first loop)'
            else:
                growth = (rss - baseline) / baseline * 100
                worst = max(worst, growth)
                note = f' ({growth:+.2f}% over the baseline)'
        print(f'soak: minute {minute}: loop {loops}, {rss} KiB{note}', flush=True)
    code = proc.wait()
    if code != 3:
        failures.append(f'the engine ended with exit code {code}, not at the time limit (3); '
                        'a sanitizer report (a leak) also ends it with 1')
    if check and baseline is None:
        failures.append('no memory figure after the first loop (run longer)')
    if check and worst > 1.0:
        failures.append(f'resident memory grew by {worst:.2f}% after the first loop (limit 1%)')
    print(f'soak: {loops} loops; growth after the first loop at most {worst:.2f}%')
    for f in failures:
        print('soak: FAILED: ' + f)
    sys.exit(1 if failures else 0)


if __name__ == '__main__':
    main()
