#!/usr/bin/env python3
# Writes the fuzz targets' seed inputs from the file layouts.
import os, sys
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'games'))
from slot_layout import envdata, gloval, i32, namelog, state_image, tail  # noqa: E402

# The fuzz_slot script: line 3 holds "mov %1,1 : mov %2,2", line 4 "savegame 1".
seeds = {
    'slot/whole': state_image(numeric={1: 1}, arrays=(0,) * 8) + tail(['page'], 3, 1),
    'slot/for-frame': state_image(stack=(30, 3, 9, 1, -40), arrays=(0,) * 8) + tail([], 5, 0),
    'slot/short': state_image()[:300],
    'slot/fields': state_image(sound=('a.mid', 'b.wav', 2, 1, 1, 1, 1, 1, 'c.ogg'), bars={0: (5, 1, 2, 3, 4, 10, 0xFF)},
                               numbers={99: (42, 1, 2, 8, 16, 0xFFFFFF)}, btndef='btn.bmp', loop=('i.wav', 'l.wav'),
                               arrays=(0,) * 8) + tail([], 4, 0),
    'gloval/whole': gloval({200: (1, 'x')}),
    'gloval/short': gloval({})[:17],
    'envdata/whole': envdata(savedir='sv'),
    'envdata/short': envdata()[:21],
    'namelog/whole': namelog(['BG\\A.BMP', 'START']),
    'namelog/unclosed': namelog(['A'])[:-1],
}
for name, data in seeds.items():
    path = os.path.join(HERE, 'corpus', name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    open(path, 'wb').write(data)
