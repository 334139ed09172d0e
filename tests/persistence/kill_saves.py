#!/usr/bin/env python3
# A game that saves in a loop (two slots and the global files) is killed with
# SIGKILL at random moments. After each kill every file must be whole: each
# slot is exactly its previous or its new version, the global files exactly
# what their layout gives for the counter they hold. Temporaries a kill
# leaves are removed when the game starts again.
#
#   kill_saves.py VELMARIN WORK_DIR [--kills N] [--seed S]
import argparse, os, random, shutil, signal, subprocess, sys, time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'games'))
from slot_layout import envdata, gloval, i32, namelog, script_line_of, state_image, tail  # noqa: E402

DOUBLINGS = 14  # $2: "ab" doubled into 32 KiB, so a slot takes a while to write
SCRIPT = ('*define\nglobalon\nlabellog\ngame\n*start\nmov $2,"ab"\n' + 'mov $2,$2+$2\n' * DOUBLINGS +
          'add %300,1\nmov %1,%300\nsavegame 1\nmov %1,%300*2 : savegame 2\ndefinereset\n')
LONG = 'ab' * (2 ** DOUBLINGS)
MARK = 0x5A5A5A5A


def slot_forms():
    """The bytes of slot 1 and 2 for counter c: a prefix, %1's 4 bytes, the rest."""
    forms = {}
    for n, marker, k in ((1, 'savegame 1', 1), (2, 'savegame 2', 2)):
        image = state_image(numeric={1: MARK}, strings={2: LONG}) + tail([], *script_line_of(SCRIPT, marker))
        at = image.index(i32(MARK))
        forms[n] = (image[:at], image[at + 4:], k)
    return forms


def check(game, forms, last):
    """Returns the counter in gloval.sav; raises on a damaged file."""
    names = set(os.listdir(game))
    counter = 0
    if 'gloval.sav' in names:
        data = open(os.path.join(game, 'gloval.sav'), 'rb').read()
        counter = int.from_bytes(data[500:504], 'little', signed=True)  # %300 follows 100 empty variables
        if data != gloval({300: (counter, '')}):
            raise AssertionError('gloval.sav is damaged')
        if counter < last:
            raise AssertionError('gloval.sav went back from %d to %d' % (last, counter))
    if 'envdata' in names and open(os.path.join(game, 'envdata'), 'rb').read() != envdata():
        raise AssertionError('envdata is damaged')
    if 'Velmllog.dat' in names and open(os.path.join(game, 'Velmllog.dat'), 'rb').read() != namelog(['DEFINE', 'START']):
        raise AssertionError('Velmllog.dat is damaged')
    for n, (head, rest, k) in forms.items():
        name = 'save%d.dat' % n
        if name not in names:
            continue
        data = open(os.path.join(game, name), 'rb').read()
        value = int.from_bytes(data[len(head):len(head) + 4], 'little', signed=True)
        if data[:len(head)] != head or data[len(head) + 4:] != rest or value % k:
            raise AssertionError('%s is damaged' % name)
        if value // k not in (counter, counter + 1):
            raise AssertionError('%s holds %d beside the counter %d' % (name, value // k, counter))
    return counter


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('velmarin')
    ap.add_argument('work')
    ap.add_argument('--kills', type=int, default=200)
    ap.add_argument('--seed', type=int, default=None)
    a = ap.parse_args()
    seed = a.seed if a.seed is not None else random.randrange(1 << 30)
    rng = random.Random(seed)
    game = os.path.join(a.work, 'game')
    shutil.rmtree(a.work, ignore_errors=True)
    os.makedirs(game)
    open(os.path.join(game, '0.txt'), 'wb').write(SCRIPT.encode('cp932'))
    forms = slot_forms()
    last = 0
    for i in range(a.kills):
        p = subprocess.Popen([a.velmarin, '--headless', game], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(rng.uniform(0.02, 0.25))
        p.send_signal(signal.SIGKILL)
        p.wait()
        try:
            last = check(game, forms, last)
        except AssertionError as e:
            print('kill %d (seed %d): %s' % (i + 1, seed, e))
            return 1
    # A clean run removes what the kills left, and both slots load.
    loader = os.path.join(a.work, 'loader')
    shutil.copytree(game, loader)
    open(os.path.join(loader, '0.txt'), 'wb').write(
        ('*define\ngame\n*start\nloadgame 1\nend\n' + SCRIPT.split('*start\n', 1)[1].replace(
            'definereset', 'len %5,$2 : itoa $0,%1 : itoa $5,%5 : mesbox $0+" "+$5,"r" : end')).encode('cp932'))
    out = subprocess.run([a.velmarin, '--headless', loader], capture_output=True, text=True, timeout=60)
    leftovers = [n for n in os.listdir(loader) if '.velmarin-' in n]
    if leftovers or out.returncode != 0 or '"text":"' not in out.stdout:
        print('after the kills: exit %d, leftovers %s, output %s' % (out.returncode, leftovers, out.stdout[:200]))
        return 1
    print('%d kills (seed %d): every file whole; the counter reached %d' % (a.kills, seed, last))
    return 0


if __name__ == '__main__':
    sys.exit(main())
