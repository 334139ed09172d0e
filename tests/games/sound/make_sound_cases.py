#!/usr/bin/env python3
"""Writes the sound cases: their fixtures and the output they must give.

    tests/games/sound/make_sound_cases.py

Each case plays sounds under --audio-out and --print-sound. The expected
WAV file is computed here from the mixing rules, not taken from a run:

- Time: the headless clock starts at 0; every pass of the statement loop
  adds 10 us (a command, a line feed, a label); the define section runs
  from the line after *define, then the engine sleeps 500 ms, the reset
  5 ms, and the game runs from the line after *start. `wait N` sleeps 2 ms
  at a time until the millisecond clock reaches its start + N.
- Frame n is engine time n/44,100 s; a command acts at the frame of its time.
- Gain of attenuation a: 10^(-a/80), 0 at 100; voices are summed in double,
  rounded half away from zero, clipped to 16 bits; mono goes to both sides.
- The decoders of the fixtures are written out below (PCM forms, G.711,
  IMA and MS ADPCM) from their standards; Ogg fixtures are encoded with
  Debian's oggenc and decoded for the expectation with oggdec.
"""
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
RATE = 44100


# [SECTION] WAV files

def wav_bytes(tag, channels, rate, bits, data, extra=b"", block_align=None):
    if block_align is None:
        block_align = channels * bits // 8
    fmt = struct.pack("<HHIIHH", tag, channels, rate, rate * block_align, block_align, bits) + extra
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def pcm16(frames):
    """frames: list of tuples (one value per channel)."""
    return b"".join(struct.pack("<" + "h" * len(f), *f) for f in frames)


def tone(n, amp, period, phase=0, channels=2):
    out = []
    for i in range(n):
        v = int(round(amp * math.sin(2 * math.pi * (i + phase) / period)))
        out.append((v, -v // 2) if channels == 2 else (v,))
    return out


# G.711, the standard's decoders.
def mulaw_decode(c):
    c = ~c & 0xFF
    t = ((c & 0x0F) << 3) + 0x84
    t <<= (c & 0x70) >> 4
    return 0x84 - t if c & 0x80 else t - 0x84


def alaw_decode(c):
    c ^= 0x55
    t = (c & 0x0F) << 4
    seg = (c & 0x70) >> 4
    if seg == 0:
        t += 8
    elif seg == 1:
        t += 0x108
    else:
        t = (t + 0x108) << (seg - 1)
    return t if c & 0x80 else -t


IMA_STEPS = [7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66, 73, 80,
             88, 97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408, 449, 494, 544, 598,
             658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066, 2272, 2499, 2749, 3024, 3327,
             3660, 4026, 4428, 4871, 5358, 5894, 6484, 7132, 7845, 8630, 9493, 10442, 11487, 12635, 13899, 15289,
             16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767]
IMA_INDEX = [-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8]


def ima_step(state, nib):
    pred, idx = state
    step = IMA_STEPS[idx]
    diff = step >> 3
    if nib & 4: diff += step
    if nib & 2: diff += step >> 1
    if nib & 1: diff += step >> 2
    pred = pred - diff if nib & 8 else pred + diff
    pred = max(-32768, min(32767, pred))
    idx = max(0, min(88, idx + IMA_INDEX[nib]))
    return (pred, idx), pred


def ima_encode_mono(samples, block=256):
    """The IMA reference encoder, one channel; returns (bytes, decoded samples)."""
    per_block = (block - 4) * 2 + 1
    data, decoded = b"", []
    for start in range(0, len(samples), per_block):
        chunk = samples[start:start + per_block]
        chunk += [chunk[-1]] * (per_block - len(chunk))
        state = (chunk[0], 0)
        blk = struct.pack("<hBB", chunk[0], 0, 0)
        decoded.append(chunk[0])
        nibs = []
        for s in chunk[1:]:
            pred, idx = state
            step = IMA_STEPS[idx]
            diff = s - pred
            nib = 0
            if diff < 0:
                nib, diff = 8, -diff
            if diff >= step: nib |= 4; diff -= step
            if diff >= step >> 1: nib |= 2; diff -= step >> 1
            if diff >= step >> 2: nib |= 1
            state, out = ima_step(state, nib)
            decoded.append(out)
            nibs.append(nib)
        for i in range(0, len(nibs), 2):
            blk += bytes([nibs[i] | (nibs[i + 1] << 4)])
        data += blk
    return data, decoded


MS_ADAPT = [230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230]
MS_COEF = [(256, 0), (512, -256), (0, 0), (192, 64), (240, 0), (460, -208), (392, -232)]


def ms_encode_mono(samples, block=128):
    """MS ADPCM with predictor 1 and a greedy nibble choice; returns (bytes, decoded samples)."""
    per_block = (block - 7) * 2 + 2
    data, decoded = b"", []
    c1, c2 = MS_COEF[1]
    for start in range(0, len(samples), per_block):
        chunk = samples[start:start + per_block]
        chunk += [chunk[-1]] * (per_block - len(chunk))
        delta = 64
        s2, s1 = chunk[0], chunk[1]
        blk = struct.pack("<Bhhh", 1, delta, s1, s2)
        decoded += [s2, s1]
        nibs = []
        for s in chunk[2:]:
            pred = (s1 * c1 + s2 * c2) >> 8
            best = None
            for nib in range(16):
                sn = nib - 16 if nib >= 8 else nib
                v = max(-32768, min(32767, pred + sn * delta))
                if best is None or abs(v - s) < abs(best[1] - s):
                    best = (nib, v)
            nib, v = best
            s2, s1 = s1, v
            delta = max(MS_ADAPT[nib] * delta >> 8, 16)
            decoded.append(v)
            nibs.append(nib)
        for i in range(0, len(nibs), 2):
            blk += bytes([(nibs[i] << 4) | nibs[i + 1]])
        data += blk
    extra = struct.pack("<HHH", 4 + 4 * len(MS_COEF), per_block, len(MS_COEF))
    extra += b"".join(struct.pack("<hh", a, b) for a, b in MS_COEF)
    return data, decoded, extra


# [SECTION] Time and mixing

class Timeline:
    def __init__(self):
        self.us = 0
        self.timer_last = None  # the window's 30 ms timer, from its start
        self.on_tick = None     # called at each timer message a wait takes

    def statements(self, n):
        self.us += 10 * n

    def sleep(self, ms):
        self.us += 1000 * ms

    def wait(self, ms):
        deadline = self.us // 1000 + ms
        while True:
            self.sleep(2)
            now = self.us // 1000
            if self.timer_last is not None and now - self.timer_last >= 30:
                self.timer_last = now
                if self.on_tick:
                    self.on_tick()
            if now >= deadline:
                return

    def frame(self):
        return self.us * RATE // 1000000


def gain(att):
    if att <= 0:
        return 1.0
    if att >= 100:
        return 0.0
    return 10.0 ** (-att / 80.0)


class Voice:
    """A sound on one channel: stereo frames from `start`, until `stop` (exclusive)."""

    def __init__(self, index, frames, start, att=0, loop=False):
        self.index, self.frames, self.start, self.loop = index, frames, start, loop
        self.stop = None
        self.gains = [(start, gain(att))]  # (from frame, gain)

    def set_att(self, frame, att):
        self.gains.append((frame, gain(att)))

    def sample(self, f):
        if f < self.start or (self.stop is not None and f >= self.stop):
            return None
        k = f - self.start
        if k >= len(self.frames):
            if not self.loop:
                return None
            k %= len(self.frames)
        g = [g for fr, g in self.gains if fr <= f][-1]
        return self.frames[k], g


def stereo(frames):
    return [f if len(f) == 2 else (f[0], f[0]) for f in frames]


def mix(voices, total):
    out = bytearray()
    voices = sorted(voices, key=lambda v: v.index)
    for f in range(total):
        acc = [0.0, 0.0]
        for v in voices:
            s = v.sample(f)
            if s is None:
                continue
            (l, r), g = s
            acc[0] += l * g
            acc[1] += r * g
        for x in acc:
            y = -math.floor(-x + 0.5) if x < 0 else math.floor(x + 0.5)
            out += struct.pack("<h", int(max(-32768, min(32767, y))))
    return wav_bytes(1, 2, RATE, 16, bytes(out))


# [SECTION] Cases

class Case:
    """A script built line by line, each line advancing the model's clock."""

    def __init__(self, name, define=()):
        self.name = name
        self.lines = ["*define"] + list(define) + ["game", "*start"]
        self.t = Timeline()
        # The define section: each line is a command and a line feed; `game` returns.
        self.t.statements(2 * len(define) + 1)
        self.t.sleep(500)
        self.t.timer_last = self.t.us // 1000
        self.t.sleep(5)
        self.voices = []
        self.files = {}
        self.expected = []
        self.events = []
        self.exit = 0

    def cmd(self, line):
        """A command: it acts after its own pass; the line feed follows."""
        self.lines.append(line)
        self.t.statements(1)
        f = self.t.frame()
        self.t.statements(1)
        return f

    def wait(self, ms):
        self.lines.append("wait %d" % ms)
        self.t.statements(1)
        self.t.wait(ms)
        self.t.statements(1)

    def play(self, index, line, frames, att=0, loop=False):
        f = self.cmd(line)
        v = Voice(index, stereo(frames), f, att, loop)
        for old in self.voices:
            if old.index == index and old.stop is None:
                old.stop = f
        self.voices.append(v)
        return v

    def end(self):
        self.lines.append("end")
        self.t.statements(1)
        return self.t.frame()

    def write(self, audio=True):
        d = os.path.join(HERE, self.name)
        if os.path.isdir(d):
            shutil.rmtree(d)
        os.makedirs(d)
        with open(os.path.join(d, "script.txt"), "w", encoding="utf-8") as f:
            f.write("\n".join(self.lines) + "\n")
        for name, data in self.files.items():
            p = os.path.join(d, "files", name)
            os.makedirs(os.path.dirname(p), exist_ok=True)
            with open(p, "wb") as f:
                f.write(data)
        args = "--print-sound" + (" --audio-out GAME/out.wav GAME" if audio else "")
        with open(os.path.join(d, "args"), "w") as f:
            f.write(args + "\n")
        with open(os.path.join(d, "expected.jsonl"), "w", encoding="utf-8") as f:
            f.write("".join(line + "\n" for line in self.expected))
        if self.events:
            with open(os.path.join(d, "events"), "w", encoding="utf-8") as f:
                f.write("".join(line + "\n" for line in self.events))
        if self.exit:
            with open(os.path.join(d, "exit"), "w") as f:
                f.write("%d\n" % self.exit)
        if audio:
            total = self.end_frame
            os.makedirs(os.path.join(d, "expected-files"))
            with open(os.path.join(d, "expected-files", "out.wav"), "wb") as f:
                f.write(mix(self.voices, total))


def play_line(channel, file, loop=False, level=100):
    ch = str(channel) if isinstance(channel, int) else '"%s"' % channel
    lv = "" if level is None else ',"level":%d' % level
    return '{"type":"sound","channel":%s,"action":"play","file":"%s","loop":%s%s}' % (
        ch, file.replace("\\", "\\\\"), "true" if loop else "false", lv)


def action_line(channel, action, file=None):
    ch = str(channel) if isinstance(channel, int) else '"%s"' % channel
    fl = "" if file is None else ',"file":"%s"' % file
    return '{"type":"sound","channel":%s,"action":"%s"%s}' % (ch, action, fl)


def case_pcm_passes_bit_for_bit():
    c = Case("dwave-pcm16")
    a = tone(3000, 12000, 50)
    c.files["a.wav"] = wav_bytes(1, 2, RATE, 16, pcm16(a))
    c.play(1, 'dwave 1,"a.wav"', a)
    c.expected.append(play_line(1, "a.wav"))
    c.wait(100)
    c.end_frame = c.end()
    c.write()


def case_formats():
    """Every WAV coding we read, one after another on channels 1-8."""
    c = Case("wav-formats")
    n = 1200
    base = [int(round(20000 * math.sin(2 * math.pi * i / 37))) for i in range(n)]
    jobs = []
    # 8-bit unsigned mono.
    u8 = [max(0, min(255, (v >> 8) + 128)) for v in base]
    jobs.append(("u8.wav", wav_bytes(1, 1, RATE, 8, bytes(u8)), [((b - 128) * 256,) for b in u8]))
    # 24-bit stereo: the top 16 bits.
    d24 = b"".join(struct.pack("<i", v * 256 + 0x55)[:3] + struct.pack("<i", -v * 256 - 0x33)[:3] for v in base)
    jobs.append(("s24.wav", wav_bytes(1, 2, RATE, 24, d24),
                 [(((v * 256 + 0x55) >> 8), ((-v * 256 - 0x33) >> 8)) for v in base]))
    # 32-bit mono.
    jobs.append(("s32.wav", wav_bytes(1, 1, RATE, 32, b"".join(struct.pack("<i", v * 65536 + 1234) for v in base)),
                 [(v,) for v in base]))
    # 32-bit float stereo, rounded x 32768 and clipped.
    fl = [v / 32768.0 for v in base]
    fl[10], fl[11] = 1.5, -2.0
    fdata = b"".join(struct.pack("<ff", x, -x / 2) for x in fl)

    def f2i(x):
        x = struct.unpack("<f", struct.pack("<f", x))[0]
        return int(max(-32768, min(32767, math.floor(x * 32768.0 + 0.5))))
    jobs.append(("float.wav", wav_bytes(3, 2, RATE, 32, fdata), [(f2i(x), f2i(-x / 2)) for x in fl]))
    # G.711.
    codes = bytes((i * 7) & 0xFF for i in range(n))
    jobs.append(("mulaw.wav", wav_bytes(7, 1, RATE, 8, codes), [(mulaw_decode(b),) for b in codes]))
    jobs.append(("alaw.wav", wav_bytes(6, 1, RATE, 8, codes), [(alaw_decode(b),) for b in codes]))
    # IMA ADPCM, 256-byte blocks.
    ima, ima_dec = ima_encode_mono(base)
    spb = (256 - 4) * 2 + 1
    jobs.append(("ima.wav", wav_bytes(0x11, 1, RATE, 4, ima, struct.pack("<HH", 2, spb), block_align=256),
                 [(v,) for v in ima_dec]))
    # MS ADPCM, 128-byte blocks.
    ms, ms_dec, extra = ms_encode_mono(base)
    jobs.append(("msadpcm.wav", wav_bytes(2, 1, RATE, 4, ms, extra, block_align=128), [(v,) for v in ms_dec]))
    for i, (name, data, frames) in enumerate(jobs):
        c.files[name] = data
        c.play(i + 1, 'dwave %d,"%s"' % (i + 1, name), frames)
        c.expected.append(play_line(i + 1, name))
        c.wait(40)
    c.end_frame = c.end()
    c.write()


def case_volumes():
    """voicevol, sevol, defsevol (50 and 51 too), chvol, and the next dwave resetting chvol."""
    c = Case("volumes", define=["defsevol 60"])
    a = tone(2000, 10000, 40)
    c.files["a.wav"] = wav_bytes(1, 2, RATE, 16, pcm16(a))
    c.play(3, 'dwave 3,"a.wav"', a, att=40)
    c.expected.append(play_line(3, "a.wav", level=60))
    c.wait(10)
    v = c.voices[-1]
    v.set_att(c.cmd("chvol 3,25"), 75)
    c.wait(10)
    c.play(3, 'dwave 3,"a.wav"', a, att=40)
    c.expected.append(play_line(3, "a.wav", level=60))
    c.wait(10)
    c.cmd("voicevol 30")
    c.play(0, 'dwave 0,"a.wav"', a, att=70)
    c.expected.append(play_line(0, "a.wav", level=30))
    c.wait(10)
    f = c.cmd("sevol 90")
    for v in c.voices:
        if v.index == 3:
            v.set_att(f, 10)
    c.play(50, 'dwave 50,"a.wav"', a, att=40)  # defsevol reached 50; sevol did not
    c.expected.append(play_line(50, "a.wav", level=60))
    c.wait(60)
    c.end_frame = c.end()
    c.write()


def menu_command(c, line):
    """A menu_* command: 50 pumps with a 1 ms sleep each, the command posted and
    taken at the next pump, 50 more. Returns the frame the command acts at."""
    c.lines.append(line)
    c.t.statements(1)
    c.t.sleep(50)
    f = c.t.frame()
    c.t.sleep(50)
    c.t.statements(1)
    return f


def case_volume_dialog():
    """The volume dialog's levels are the channels' volumes: voice (channel 0),
    effects (1-49) and music change at once, and a sound started later gets them."""
    c = Case("volume-dialog", define=["defsevol 80"])
    a = tone(30000, 9000, 40)
    b = tone(30000, 7000, 64)
    m = tone(500, 8000, 25)
    c.files["a.wav"] = wav_bytes(1, 2, RATE, 16, pcm16(a))
    c.files["b.wav"] = wav_bytes(1, 2, RATE, 16, pcm16(b))
    c.files["m.wav"] = wav_bytes(1, 2, RATE, 16, pcm16(m))
    voice = c.play(0, 'dwave 0,"b.wav"', b)
    c.expected.append(play_line(0, "b.wav"))
    effect = c.play(3, 'dwaveloop 3,"a.wav"', a, att=20, loop=True)
    c.expected.append(play_line(3, "a.wav", loop=True, level=80))
    music = c.play(53, 'bgm "m.wav"', m, loop=True)
    c.expected.append(play_line("music", "m.wav", loop=True))
    c.wait(20)
    # voice 70, effects 40, music 50: attenuations 30, 60, 50.
    c.events.append("type 70,40,50")
    f = menu_command(c, "menu_dwavvol")
    c.expected.append('{"type":"dialog","name":"volume","value":"70,40,50"}')
    voice.set_att(f, 30)
    effect.set_att(f, 60)
    music.set_att(f, 50)
    c.wait(20)
    c.play(5, 'dwave 5,"a.wav"', a, att=60)
    c.expected.append(play_line(5, "a.wav", level=40))
    c.wait(20)
    # The dialog opened again shows them; nothing typed leaves them.
    menu_command(c, "menu_dwavvol")
    c.expected.append('{"type":"dialog","name":"volume","value":"70,40,50"}')
    c.cmd("getvoicevol %1")
    c.cmd("getsevol %2")
    c.cmd("getbgmvol %3")
    c.cmd("itoa $1,%1")
    c.cmd("itoa $2,%2")
    c.cmd("itoa $3,%3")
    c.cmd('mesbox $1+","+$2+","+$3,"v"')
    c.expected.append('{"type":"mesbox","title":"v","text":"70,40,50"}')
    c.end_frame = c.end()
    c.write()


def case_mixing_clips():
    c = Case("mixing-clips")
    a = [(30000, -30000), (20000, -20000), (-1, 1)] * 400
    b = [(10000, -10000), (1, -1), (-32768, 32767)] * 400
    c.files["a.wav"] = wav_bytes(1, 2, RATE, 16, pcm16(a))
    c.files["b.wav"] = wav_bytes(1, 2, RATE, 16, pcm16(b))
    c.play(1, 'dwave 1,"a.wav"', a)
    c.play(2, 'dwave 2,"b.wav"', b)
    c.expected += [play_line(1, "a.wav"), play_line(2, "b.wav")]
    c.wait(50)
    c.end_frame = c.end()
    c.write()


def case_loop_and_stop():
    c = Case("dwaveloop-and-stop")
    a = tone(300, 8000, 30)
    c.files["a.wav"] = wav_bytes(1, 2, RATE, 16, pcm16(a))
    v = c.play(4, 'dwaveloop 4,"a.wav"', a, loop=True)
    c.expected.append(play_line(4, "a.wav", loop=True))
    c.wait(50)
    v.stop = c.cmd("dwavestop 4")
    c.expected.append(action_line(4, "stop"))
    c.cmd("dwavestop 4")  # nothing held: no line
    c.wait(10)
    c.end_frame = c.end()
    c.write()


def case_load_and_play():
    c = Case("dwaveload-play")
    a = tone(900, 9000, 45, channels=1)
    c.files["m.wav"] = wav_bytes(1, 1, RATE, 16, pcm16(a))
    c.cmd('dwaveload 5,"m.wav"')
    c.expected.append(action_line(5, "load", "m.wav"))
    c.cmd("dwaveplay 6")  # an empty channel: nothing plays, nothing printed
    c.cmd('dwave 60,"m.wav"')  # outside 0-51: nothing
    c.wait(10)
    c.play(5, "dwaveplay 5", a)
    c.expected.append(play_line(5, "m.wav"))
    c.wait(10)
    c.play(5, 'dwave 5,""', [])
    c.voices[-1].stop = c.voices[-1].start
    c.expected.append(action_line(5, "stop"))
    c.wait(10)
    c.end_frame = c.end()
    c.write()


def case_sprite_program_sound():
    # spstr's S action plays a file once on a sound channel, as dwave does;
    # an empty name stops the channel.
    c = Case("spstr-sound")
    a = tone(900, 9000, 45, channels=1)
    c.files["m.wav"] = wav_bytes(1, 1, RATE, 16, pcm16(a))
    c.play(5, 'spstr "S5,(m.wav)"', a)
    c.expected.append(play_line(5, "m.wav"))
    c.wait(10)
    c.play(5, 'spstr "S5,()"', [])
    c.voices[-1].stop = c.voices[-1].start
    c.expected.append(action_line(5, "stop"))
    c.wait(10)
    c.end_frame = c.end()
    c.write()


def case_wave_channel_and_voices():
    c = Case("wave-and-voices")
    a = tone(1500, 7000, 60)
    v = tone(1000, 5000, 25)
    c.files["w.wav"] = wav_bytes(1, 2, RATE, 16, pcm16(a))
    c.files["voice/hi.wav"] = wav_bytes(1, 2, RATE, 16, pcm16(v))
    c.cmd("voicevol 50")
    c.play(52, 'wave "w.wav"', a)
    c.expected.append(play_line("wave", "w.wav", level=None))
    c.wait(10)
    c.play(0, "dvhi", v, att=50)
    c.expected.append(play_line(0, "voice\\hi.wav", level=50))
    c.wait(10)
    c.play(52, "vhi", v)  # replaces the wave channel's sound: no stop line
    c.expected.append(play_line("wave", "voice\\hi.wav", level=None))
    c.wait(30)
    c.end_frame = c.end()
    c.write()


def case_missing_file():
    c = Case("missing-file-fatal")
    c.cmd('dwave 1,"nothere.wav"')
    c.expected.append('{"type":"fatal","title":"ロードエラー","text":"ファイルnothere.wavを開けません。'
                      '\\n\\n0.txt line:4\\n\\n|game\\n|*start\\n>dwave 1,\\"nothere.wav\\""}')
    c.exit = 1
    c.write(audio=False)


def case_noloaderror():
    c = Case("noloaderror-silent", define=["noloaderror"])
    a = tone(500, 4000, 20)
    c.files["a.wav"] = wav_bytes(1, 2, RATE, 16, pcm16(a))
    c.cmd('dwave 1,"nothere.wav"')
    c.cmd('wave "gone.wav"')
    c.cmd('dwave 2,"x.mid"')  # an extension no plug-in takes
    c.play(3, 'dwave 3,"a.wav"', a)
    c.expected.append(play_line(3, "a.wav"))
    c.wait(20)
    c.end_frame = c.end()
    c.write()


def case_ogg():
    if not shutil.which("oggenc") or not shutil.which("oggdec"):
        sys.exit("make_sound_cases: oggenc and oggdec are needed (Debian's vorbis-tools)")
    c = Case("ogg-channel")
    a = tone(4410, 9000, 100)
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "in.wav")
        with open(src, "wb") as f:
            f.write(wav_bytes(1, 2, RATE, 16, pcm16(a)))
        ogg = os.path.join(tmp, "a.ogg")
        subprocess.run(["oggenc", "-Q", "--serial", "7", "-q", "4", "-o", ogg, src], check=True)
        dec = os.path.join(tmp, "dec.wav")
        subprocess.run(["oggdec", "-Q", "-o", dec, ogg], check=True)
        with open(ogg, "rb") as f:
            c.files["a.ogg"] = f.read()
        with open(dec, "rb") as f:
            d = f.read()
    data = d[d.index(b"data") + 8:]
    frames = [struct.unpack_from("<hh", data, i) for i in range(0, len(data) - 3, 4)]
    c.play(7, 'dwave 7,"a.ogg"', frames)
    c.expected.append(play_line(7, "a.ogg"))
    c.wait(120)
    c.end_frame = c.end()
    c.write()


def case_volume_queries():
    c = Case("volume-queries", define=["defbgmvol 80", "defvoicevol 70"])
    c.cmd("bgmvol 30")
    c.cmd("getbgmvol %1")
    c.cmd("getvoicevol %2")
    c.cmd("sevol 45")
    c.cmd("getsevol %3")
    c.cmd("getmp3vol %4")
    c.cmd("itoa $1,%1")
    c.cmd("itoa $2,%2")
    c.cmd("itoa $3,%3")
    c.cmd("itoa $4,%4")
    c.cmd('mesbox $1+","+$2+","+$3+","+$4,"v"')
    c.expected.append('{"type":"mesbox","title":"v","text":"30,70,45,30"}')
    c.cmd("voicevol 101")
    c.expected.append('{"type":"fatal","title":"エラー","text":"ボリュームは０～１００です。'
                      '\\n\\n0.txt line:17\\n\\n|itoa $4,%4\\n|mesbox $1+\\",\\"+$2+\\",\\"+$3+\\",\\"+$4,\\"v\\"'
                      '\\n>voicevol 101"}')
    c.exit = 1
    c.write(audio=False)


def cases_music():
    """bgm loops without a gap at the music attenuation; bgmvol acts at once; bgmstop."""
    c = Case("music-bgm")
    m = tone(500, 11000, 25)
    c.files["m.wav"] = wav_bytes(1, 2, RATE, 16, pcm16(m))
    v = c.play(53, 'bgm "m.wav"', m, loop=True)
    c.expected.append(play_line("music", "m.wav", loop=True))
    c.wait(30)
    v.set_att(c.cmd("bgmvol 40"), 60)
    c.wait(20)
    v.stop = c.cmd("bgmstop")
    c.expected.append(action_line("music", "stop"))
    c.cmd("bgmstop")  # nothing plays: no line
    c.wait(10)
    c.end_frame = c.end()
    c.write()


def fade_steps(c, voice, out, start_att, target, ms):
    """The fade inside a command: a step once an interval, blocking."""
    span = (100 - start_att) if out else (100 - target)
    interval = ms // span if span > 0 and ms > 0 else 10
    att = start_att
    while True:
        if att == target:
            break
        att = min(att + 1, target) if out else max(att - 1, target)
        voice.set_att(c.t.frame(), att)
        c.t.sleep(max(interval, 1))


def case_fades():
    c = Case("music-fades", define=["defbgmvol 80"])
    m = tone(3000, 12000, 30)
    c.files["m.wav"] = wav_bytes(1, 2, RATE, 16, pcm16(m))
    c.cmd("mp3fadein 200")
    # The music starts silent at the command's frame and rises to 20 in 2.5 ms steps.
    c.lines.append('bgm "m.wav"')
    c.t.statements(1)
    v = Voice(53, stereo(m), c.t.frame(), 100, loop=True)
    c.voices.append(v)
    fade_steps(c, v, False, 100, 20, 200)
    c.t.statements(1)
    c.expected.append(play_line("music", "m.wav", loop=True, level=0))
    c.wait(20)
    c.cmd("mp3fadeout 100")
    c.lines.append("bgmstop")
    c.t.statements(1)
    fade_steps(c, v, True, 20, 100, 100)
    v.stop = c.t.frame()
    c.t.statements(1)
    c.expected.append(action_line("music", "stop"))
    c.cmd("getbgmvol %1")  # back to its level after the fade-out
    c.cmd("itoa $1,%1")
    c.cmd('mesbox $1,"v"')
    c.expected.append('{"type":"mesbox","title":"v","text":"80"}')
    c.wait(10)
    c.end_frame = c.end()
    c.write()


def case_loop_music():
    c = Case("loopbgm-intro-then-loop")
    intro = tone(1000, 9000, 50)
    part = tone(700, 6000, 35, phase=5)
    c.files["i.wav"] = wav_bytes(1, 2, RATE, 16, pcm16(intro))
    c.files["l.wav"] = wav_bytes(1, 2, RATE, 16, pcm16(part))
    c.cmd("bgmvol 90")
    a = c.play(50, 'loopbgm "i.wav","l.wav"', intro, att=10)
    b = Voice(51, stereo(part), a.start + len(intro), 10, loop=True)
    c.voices.append(b)
    c.expected += [play_line(50, "i.wav", level=90), action_line(51, "load", "l.wav")]
    c.wait(100)
    b.stop = c.cmd("loopbgmstop")
    c.expected.append(action_line(51, "stop"))
    c.wait(10)
    c.end_frame = c.end()
    c.write()


def case_lowering():
    c = Case("lowering-for-a-voice", define=["defbgmvol 80", "bgmdownmode 1"])
    m = tone(2000, 10000, 40)
    voice = tone(4000, 3000, 20)
    c.files["m.wav"] = wav_bytes(1, 2, RATE, 16, pcm16(m))
    c.files["v.wav"] = wav_bytes(1, 2, RATE, 16, pcm16(voice))
    music = c.play(53, 'bgm "m.wav"', m, att=20, loop=True)
    c.expected.append(play_line("music", "m.wav", loop=True, level=80))
    c.wait(20)
    v = c.play(0, 'dwave 0,"v.wav"', voice)
    c.expected.append(play_line(0, "v.wav"))
    c.wait(300)
    c.end_frame = c.end()
    lower_music(music, v.start, len(voice), c.end_frame, 20)
    c.write()


def lower_music(music, voice_start, voice_frames, end_frame, setting, resting=lambda frame: False):
    """The lowering of the music under a voice: every 441 frames, down by 2
    while the voice plays (not below half the level), back up after; no step
    at a frame where `resting` holds."""
    L, N = 100 - setting, setting
    for F in range(441, end_frame + 1, 441):
        if resting(F):
            continue
        plays = voice_start < F <= voice_start + voice_frames
        if plays and 100 - N > L // 2:
            N += 2
            if 100 - N < L // 4:
                N = 100 - L // 2
            music.set_att(F, N)
        elif not plays and N != setting:
            N = max(N - 2, setting)
            music.set_att(F, N)


def case_music_voice():
    c = Case("mv-voice-on-the-music", define=["defvoicevol 60"])
    voice = tone(3000, 9000, 30)
    c.files["voice/hi.mp3"] = wav_bytes(1, 2, RATE, 16, pcm16(voice))  # the music picks its decoder by content
    c.cmd("mp3fadeout 500")
    v = c.play(53, "mvhi", voice, att=40)
    c.expected.append(play_line("music", "voice\\hi.mp3", level=60))
    c.wait(10)
    c.cmd("bgmvol 30")  # the voice keeps the voice volume
    c.wait(10)
    v.stop = c.cmd("mp3stop")  # a voice stops without a fade
    c.expected.append(action_line("music", "stop"))
    c.wait(10)
    c.end_frame = c.end()
    c.write()


def case_cd():
    c = Case("cd-tracks")
    tracks = {n: tone(800 + 100 * n, 4000 * n, 20 + n) for n in (1, 2, 3)}
    for n, t in tracks.items():
        c.files["cd/TRACK%02d.wav" % n] = wav_bytes(1, 2, RATE, 16, pcm16(t))
    c.files["cd/track09.txt"] = b"not a track"
    c.cmd("setcdvol 32767")
    v = c.play(55, 'play "*7"', tracks[3])  # cut to the highest track
    v.gains = [(v.start, 32767 / 65535.0)]
    c.expected.append('{"type":"sound","channel":"cd","action":"play","track":3,"loop":true}')
    c.cmd('play "*7"')  # the track that plays: nothing changes
    c.wait(10)
    v.stop = c.cmd("playstop")
    c.expected.append(action_line("cd", "stop"))
    c.wait(10)
    c.end_frame = c.end()
    c.write()


def case_print_only():
    """The stop-all seams, skip mode and a click, seen through --print-sound."""
    a = wav_bytes(1, 2, RATE, 16, pcm16(tone(20000, 3000, 30)))
    c = Case("winexec-stops-all")
    c.files["a.wav"] = a
    c.cmd('dwaveloop 2,"a.wav"')
    c.cmd('dwave 3,"a.wav"')  # plays once: left to finish
    c.cmd('waveloop "a.wav"')
    c.cmd('bgm "a.wav"')
    c.cmd('winexec "prog",0')
    c.cmd("end")
    c.expected += [play_line(2, "a.wav", loop=True), play_line(3, "a.wav"), play_line("wave", "a.wav", True, None),
                   play_line("music", "a.wav", True), action_line("wave", "stop"), action_line(2, "stop"),
                   action_line("music", "stop"), '{"type":"winexec","command":"prog"}']
    c.write(audio=False)

    c = Case("fatal-report-prints-no-stop")
    c.files["a.wav"] = a
    c.cmd('dwaveloop 2,"a.wav"')
    c.cmd("goto *nowhere")
    c.expected += [play_line(2, "a.wav", loop=True),
                   '{"type":"fatal","title":"ラベルエラー","text":"ラベル*nowhereは存在しません'
                   '\\n\\n0.txt line:5\\n\\n|*start\\n|dwaveloop 2,\\"a.wav\\"\\n>goto *nowhere"}']
    c.exit = 1
    c.write(audio=False)

    c = Case("skip-mode-silences-effects")
    c.files["a.wav"] = a
    c.lines += ["wait 10", 'dwave 1,"a.wav"', 'wave "a.wav"', 'bgm "a.wav"', "end"]
    c.expected.append(play_line("music", "a.wav", True))
    c.write(audio=False)
    with open(os.path.join(HERE, c.name, "events"), "w") as f:
        f.write("command 40006\n")

    c = Case("click-stops-the-voice")
    c.files["voice/a.wav"] = a
    c.lines += ["va", "click", "dva", "click", "end"]
    c.expected += [play_line("wave", "voice\\a.wav", level=None), action_line("wave", "stop"),
                   play_line(0, "voice\\a.wav")]
    c.write(audio=False)
    with open(os.path.join(HERE, c.name, "events"), "w") as f:
        f.write("wait 20\nclick\nwait 20\nclick\n")


def case_music_missing():
    c = Case("music-missing-fatal")
    c.cmd('bgm "none.ogg"')
    c.expected.append('{"type":"fatal","title":"ロードエラー","text":"ファイルnone.oggを開けません。'
                      '\\n\\n0.txt line:4\\n\\n|game\\n|*start\\n>bgm \\"none.ogg\\""}')
    c.exit = 1
    c.write(audio=False)


def midi_bytes():
    def vlq(n):
        out = [n & 0x7F]
        n >>= 7
        while n:
            out.append((n & 0x7F) | 0x80)
            n >>= 7
        return bytes(reversed(out))
    trk = vlq(0) + bytes([0xC0, 0]) + vlq(0) + bytes([0x90, 60, 100]) + vlq(48) + bytes([0x80, 60, 0])
    trk += vlq(0) + b"\xff\x2f\x00"
    return b"MThd" + struct.pack(">IHHH", 6, 0, 1, 96) + b"MTrk" + struct.pack(">I", len(trk)) + trk


def case_midi():
    """MIDI through fluidsynth: the print lines (the synthesizer's samples are its own)."""
    c = Case("midi-play-and-stop")
    c.files["a.mid"] = midi_bytes()
    c.files["b.MID"] = midi_bytes()
    c.cmd('play "a.mid"')
    c.cmd("wait 20")
    c.cmd('playonce "b.MID"')  # our choice: the extension check ignores case
    c.cmd("wait 20")
    c.cmd("playstop")
    c.cmd('play "c.wav"')  # not MIDI and no plug-in for it
    c.expected += [play_line("midi", "a.mid", True, None), play_line("midi", "b.MID", False, None),
                   action_line("midi", "stop"),
                   '{"type":"fatal","title":"ロードエラー","text":"ファイルc.wavを開けません。'
                   '\\n\\n0.txt line:9\\n\\n|wait 20\\n|playstop\\n>play \\"c.wav\\""}']
    c.exit = 1
    c.write(audio=False)


def case_sound_off():
    c = Case("sound-off-silences-effects")
    a = wav_bytes(1, 2, RATE, 16, pcm16(tone(2000, 3000, 30)))
    c.files["a.wav"] = a
    c.lines += ["wait 10", 'dwave 1,"a.wav"', 'wave "a.wav"', 'bgm "a.wav"', "wait 10", 'dwave 2,"a.wav"', "end"]
    c.expected += [play_line("music", "a.wav", True), play_line(2, "a.wav")]
    c.write(audio=False)
    with open(os.path.join(HERE, c.name, "events"), "w") as f:
        f.write("command 40018\nwait 12\ncommand 40017\n")


def case_archive_and_codings():
    """Sounds from arc.kro, an MP3 as music and a FLAC CD track (decoded by Debian's tools for the expectation)."""
    arc = os.path.join(HERE, "..", "..", "..", "build", "tools", "velmarin-arc", "velmarin-arc")
    for tool in ("lame", "flac", "mpg123"):
        if not shutil.which(tool):
            sys.exit("make_sound_cases: %s is needed" % tool)
    c = Case("archive-mp3-flac", define=["kro"])
    a = tone(1500, 9000, 33)
    t2 = tone(2200, 7000, 41)
    with tempfile.TemporaryDirectory() as tmp:
        pack = os.path.join(tmp, "pack", "se")
        os.makedirs(pack)
        with open(os.path.join(pack, "hit.wav"), "wb") as f:
            f.write(wav_bytes(1, 2, RATE, 16, pcm16(a)))
        subprocess.run([arc, "create", "-q", os.path.join(tmp, "arc.kro"), os.path.join(tmp, "pack")], check=True)
        with open(os.path.join(tmp, "arc.kro"), "rb") as f:
            c.files["arc.kro"] = f.read()
        src = os.path.join(tmp, "t.wav")
        with open(src, "wb") as f:
            f.write(wav_bytes(1, 2, RATE, 16, pcm16(t2)))
        subprocess.run(["flac", "-s", "-f", "--no-seektable", "-o", os.path.join(tmp, "t.flac"), src], check=True)
        with open(os.path.join(tmp, "t.flac"), "rb") as f:
            c.files["cd/track02.flac"] = f.read()
        c.files["cd/track01.wav"] = wav_bytes(1, 2, RATE, 16, pcm16(tone(100, 1000, 10)))
        msrc = os.path.join(tmp, "m.wav")
        with open(msrc, "wb") as f:
            f.write(wav_bytes(1, 2, RATE, 16, pcm16(tone(6000, 8000, 60))))
        mp3 = os.path.join(tmp, "m.mp3")
        subprocess.run(["lame", "--quiet", "-b", "128", "--noreplaygain", msrc, mp3], check=True)
        with open(mp3, "rb") as f:
            c.files["m.mp3"] = f.read()
        mdec = os.path.join(tmp, "mdec.wav")
        subprocess.run(["mpg123", "-q", "-w", mdec, mp3], check=True)
        with open(mdec, "rb") as f:
            d = f.read()
        d = d[d.index(b"data") + 8:]
        music = [struct.unpack_from("<hh", d, i) for i in range(0, len(d) - 3, 4)]
    c.play(1, 'dwave 1,"se\\hit.wav"', a)
    c.expected.append(play_line(1, "se\\hit.wav"))
    c.wait(40)
    c.play(53, 'mp3 "m.mp3"', music)
    c.expected.append(play_line("music", "m.mp3"))
    c.play(55, 'playonce "*2"', t2)
    c.expected.append('{"type":"sound","channel":"cd","action":"play","track":2,"loop":false}')
    c.wait(60)
    c.end_frame = c.end()
    c.write()


def case_cd_fade_and_loop():
    """cdfadeout: 99 steps of the CD volume, then a second; a looping track restarts after more than 10 ticks."""
    c = Case("cd-fade-and-loop")
    t2 = tone(900, 6000, 25)
    t1 = tone(100, 1000, 10)
    c.files["cd/track01.wav"] = wav_bytes(1, 2, RATE, 16, pcm16(t1))
    c.files["cd/track02.wav"] = wav_bytes(1, 2, RATE, 16, pcm16(t2))
    voices = []
    v = c.play(55, 'play "*2"', t2)
    voices.append(v)
    c.expected.append('{"type":"sound","channel":"cd","action":"play","track":2,"loop":true}')
    ticks = [0]

    def tick():
        cur = voices[-1]
        if c.t.frame() > cur.start + len(t2):  # ended: count the tick
            ticks[0] += 1
            if ticks[0] > 10:
                ticks[0] = 0
                nv = Voice(55, stereo(t2), c.t.frame())
                c.voices.append(nv)
                voices.append(nv)
    c.t.on_tick = tick
    c.wait(700)
    c.t.on_tick = None
    assert len(voices) >= 2, "the track did not restart in the model"
    c.cmd("cdfadeout 200")
    cur = voices[-1]
    c.lines.append("playstop")
    c.t.statements(1)
    for k in range(99, 0, -1):
        cur.gains.append((c.t.frame(), (65535 * k // 100) / 65535.0))
        c.t.sleep(2)
    c.expected.append(action_line("cd", "stop"))
    cur.stop = c.t.frame()
    c.t.sleep(1000)
    c.t.statements(1)
    c.cmd("getcdvol %1")
    c.cmd("itoa $1,%1")
    c.cmd('mesbox $1,"cd"')
    c.expected.append('{"type":"mesbox","title":"cd","text":"65535"}')
    c.end_frame = c.end()
    c.write()


def case_fade_in_skip_mode():
    """While skipping a fade takes an eighth of its time."""
    c = Case("music-fade-skip-eighth")
    m = tone(2000, 12000, 30)
    c.files["m.wav"] = wav_bytes(1, 2, RATE, 16, pcm16(m))
    c.wait(10)  # the skip command is taken here
    c.cmd("mp3fadein 800")
    c.lines.append('bgm "m.wav"')
    c.t.statements(1)
    v = Voice(53, stereo(m), c.t.frame(), 100, loop=True)
    c.voices.append(v)
    fade_steps(c, v, False, 100, 0, 800 // 8)
    c.t.statements(1)
    c.expected.append(play_line("music", "m.wav", loop=True, level=0))
    c.wait(20)
    c.end_frame = c.end()
    c.write()
    with open(os.path.join(HERE, c.name, "events"), "w") as f:
        f.write("command 40006\n")


def case_more_commands():
    a = wav_bytes(1, 2, RATE, 16, pcm16(tone(20000, 3000, 30)))
    c = Case("more-commands", define=["delbgmvol", "dsound", "mode_wave_demo"])
    c.files["a.wav"] = a
    c.files["a.mid"] = midi_bytes()
    c.files["cd/track01.wav"] = a
    c.files["cd/track02.wav"] = a
    c.lines += [
        'mp3save "a.wav"', 'bgmonce "a.wav"', 'bgmsave "a.wav"', 'mp3loop "a.wav"', 'mp3 ""',
        'wave "a.wav"', "wavestop", "wavestop",
        'dwaveloop 3,"a.wav"', "chvol 3,-1", "chvol 70,50", "voltest",
        'play "a.mid"', 'play "*2"', 'waveloop "a.wav"', 'bgm "a.wav"', "stop",
        "setcdvol -5", "getcdvol %1", "setcdrestorevol 1000", "restorecdvol", "getcdvol %2",
        "resetcdrestorevol", "setcdvol 70000", "restorecdvol", "getcdvol %3",
        "itoa $1,%1", "itoa $2,%2", "itoa $3,%3", 'mesbox $1+","+$2+","+$3,"cd"',
        "getsevol $1"]
    c.expected += [
        play_line("music", "a.wav"), play_line("music", "a.wav"), play_line("music", "a.wav"),
        play_line("music", "a.wav", True), action_line("music", "stop"),
        play_line("wave", "a.wav", level=None), action_line("wave", "stop"),
        play_line(3, "a.wav", True), action_line(3, "stop"),
        play_line("midi", "a.mid", True, None),
        '{"type":"sound","channel":"cd","action":"play","track":2,"loop":true}',
        play_line("wave", "a.wav", True, None), play_line("music", "a.wav", True),
        action_line("cd", "stop"), action_line("midi", "stop"), action_line("wave", "stop"),
        action_line("music", "stop"),
        '{"type":"mesbox","title":"cd","text":"0,1000,65535"}',
        '{"type":"fatal","title":"構文エラー","text":"getsevolの第一引数は数字変数です。'
        '\\n\\n0.txt line:37\\n\\n|itoa $3,%3\\n|mesbox $1+\\",\\"+$2+\\",\\"+$3,\\"cd\\"\\n>getsevol "}']
    c.exit = 1
    c.write(audio=False)

    c = Case("getmp3vol-message")
    c.lines += ["getmp3vol 5"]
    c.expected.append('{"type":"fatal","title":"構文エラー","text":"getbgmvolの第一引数は数字変数です。'
                      '\\n\\n0.txt line:4\\n\\n|game\\n|*start\\n>getmp3vol "}')
    c.exit = 1
    c.write(audio=False)

    c = Case("soundpressplgin-too-many", define=['soundpressplgin "p%d.dll|x%d"' % (i, i) for i in range(51)])
    c.lines += ["end"]
    c.expected.append('{"type":"fatal","title":"エラー","text":"Sound press plug-in設定が多すぎます。'
                      '\\n\\n0.txt line:52\\n\\n|soundpressplgin \\"p48.dll|x48\\"\\n|soundpressplgin \\"p49.dll|x49\\"'
                      '\\n>soundpressplgin \\"p50.dll|x50\\""}')
    c.exit = 1
    c.write(audio=False)

    c = Case("mode-wave-demo-in-skip", define=["mode_wave_demo"])
    c.files["a.wav"] = a
    c.lines += ["wait 10", 'dwave 1,"a.wav"', 'wave "a.wav"', "end"]
    c.expected += [play_line(1, "a.wav"), play_line("wave", "a.wav", level=None)]
    c.write(audio=False)
    with open(os.path.join(HERE, c.name, "events"), "w") as f:
        f.write("command 40006\n")


def main():
    case_pcm_passes_bit_for_bit()
    case_formats()
    case_volumes()
    case_volume_dialog()
    case_mixing_clips()
    case_loop_and_stop()
    case_load_and_play()
    case_sprite_program_sound()
    case_wave_channel_and_voices()
    case_missing_file()
    case_noloaderror()
    case_ogg()
    case_volume_queries()
    cases_music()
    case_fades()
    case_loop_music()
    case_lowering()
    case_music_voice()
    case_cd()
    case_print_only()
    case_music_missing()
    case_midi()
    case_sound_off()
    case_archive_and_codings()
    case_cd_fade_and_loop()
    case_fade_in_skip_mode()
    case_more_commands()


if __name__ == "__main__":
    main()
