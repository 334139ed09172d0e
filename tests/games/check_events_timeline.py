#!/usr/bin/env python3
# The headless events timeline (README, "Headless runs and automation"), held
# by a table: each row is a game, an events file and the engine times (ms
# after the game's `resettimer` at *start) at which the game must see its
# events. The game sees an event through a stamp: the window-menu command
# 40006 turns skip mode on, and a polling loop (a `wait 1`, one message look
# every 2 ms) prints the time at which `isskip` first says so, then turns skip
# mode off again. Text that is paced prints the time at which it ended.
# A stamp must lie at the time the rule gives for the delivery or up to 7 ms
# after it (a click's button release is taken one 5 ms pass after its press,
# and the polling loop looks every 2 ms).
#
#   check_events_timeline.py VELMARIN
import json, os, subprocess, sys, tempfile

SLACK = 7

POLL = '<poll>\n'  # each becomes a polling block with its own label
POLL_BLOCK = ('*poll{n}\nwait 1\nisskip %1\nif %1 == 0 goto *poll{n}\n'
              'gettimer %0\nitoa $0,%0:mesbox $0,"stamp"\nskipoff\n')
# Statements that run without looking at the queue until 200 ms have passed
# (each statement adds 10 us of engine time).
BUSY = '*busy\ngettimer %5\nif %5 < 200 goto *busy\n'
# Polls (looking at the queue, not waiting for input) until 300 ms.
IDLE = '*idle\nwait 1\ngettimer %5\nif %5 < 300 goto *idle\n'
PACED = 'textspeed 100\nいろはにほへとちり/\ngettimer %0\nitoa $0,%0:mesbox $0,"stamp"\n'

ROWS = [
    # (what the row shows, the game after resettimer, events, stamps due).
    # A click wait looks first 5 ms after it begins, and so does paced text.
    ('a leading wait counts from the first look at the queue, here the first wait at once',
     POLL, 'wait 100\ncommand 40006\n', [100]),
    ('statements that do not wait do not look: the first look comes after them (at 200)',
     BUSY + POLL, 'wait 100\ncommand 40006\n', [300]),
    ('a wait counts from the delivery of the event before it',
     POLL + POLL, 'wait 100\ncommand 40006\nwait 150\ncommand 40006\n', [100, 250]),
    ('an input event waits until the game waits for input (the click at 300 looks at 305); '
     'the events after it wait for it',
     IDLE + 'click\n' + POLL, 'click\ncommand 40006\n', [305]),
    ('... and a wait after it counts from its delivery',
     IDLE + 'click\n' + POLL, 'click\nwait 100\ncommand 40006\n', [405]),
    ('a wait before an input event does not deliver it before the game waits for input',
     IDLE + 'click\n' + POLL, 'wait 50\nclick\nwait 100\ncommand 40006\n', [405]),
    ('an input event with a wait before it is also taken by paced text, which it hurries '
     '(first look 5 ms into the text)',
     PACED + POLL, 'wait 100\nclick\nwait 50\ncommand 40006\n', [105, 155]),
    ('an input event with no wait before it is left for a wait for input (the click at 900)',
     PACED + 'click\n' + POLL, 'click\nwait 50\ncommand 40006\n', [900, 955]),
]


def run(engine, body, events):
    with tempfile.TemporaryDirectory() as d:
        game = os.path.join(d, 'game')
        os.mkdir(game)
        parts = body.split(POLL)
        body = parts[0] + ''.join(POLL_BLOCK.replace('{n}', str(i)) + p for i, p in enumerate(parts[1:]))
        script = '*define\ngame\n*start\nresettimer\n' + body + 'end\n'
        open(os.path.join(game, '0.txt'), 'wb').write(script.encode('cp932'))
        ev = os.path.join(d, 'events')
        open(ev, 'w').write(events)
        out = subprocess.run([engine, '--headless', '--events', ev, '--timeout', '5000', game],
                             capture_output=True, text=True, timeout=60)
        stamps = [int(json.loads(l)['text']) for l in out.stdout.splitlines()
                  if l.startswith('{') and json.loads(l).get('title') == 'stamp']
        return out.returncode, stamps


def main():
    engine = sys.argv[1]
    fails = 0
    for what, body, events, due in ROWS:
        code, stamps = run(engine, body, events)
        ok = code == 0 and len(stamps) == len(due) and all(d <= s <= d + SLACK for s, d in zip(stamps, due))
        fails += not ok
        print('ok  ' if ok else 'FAIL', what, '- stamps', stamps, 'due', due, 'exit', code)
    print('failures', fails)
    return 1 if fails else 0


if __name__ == '__main__':
    sys.exit(main())
