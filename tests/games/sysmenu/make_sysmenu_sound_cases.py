#!/usr/bin/env python3
"""Writes the system menu's sound cases (sysmenu/sound-*), heard through
--audio-out; the expected WAV is mixed by the timing and mixing model of
sound/make_sound_cases.py, with the menu's loop added to it:

- `systemcall rmenu` opens the menu: the open sound starts at the
  statement's own frame.
- The menu's loop sleeps 5 ms, then takes one message; a scripted key with
  no wait before it comes at the loop's first look (after the mouse move the
  menu posts for itself, at the same look: 5 ms after the opening).
- Escape, held: the loop takes a message every 5 ms until the key comes up
  50 ms after its delivery; then the cancel sound starts and the menu ends.

    python3 tests/games/sysmenu/make_sysmenu_sound_cases.py
    cd build && cmake . && VELMARIN_BLESS=1 ctest -R 'game/sysmenu/sound-'

(the bless records the JSON lines only; the WAV is this script's.)
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "sound"))
import make_sound_cases as snd  # noqa: E402


UI = 10  # the channel of the menu sounds


def sound_file(frames):
    return snd.wav_bytes(1, len(frames[0]), snd.RATE, 16, snd.pcm16(frames))


def case_open_and_cancel():
    """The open sound at systemcall rmenu, the cancel sound when Escape comes up."""
    c = snd.Case("../sysmenu/sound-open-cancel",
                 define=['rmenu "ログ",lookback',
                         'menuselectvoice "open.wav","cancel.wav","","","","",""'])
    opening = snd.tone(6000, 5000, 40, channels=1)
    cancel = snd.tone(4000, 7000, 30, channels=1)
    c.files["open.wav"] = sound_file(opening)
    c.files["cancel.wav"] = sound_file(cancel)
    # Menu sounds play on channel 10; a sound started there ends the one before.
    c.lines.append("systemcall rmenu")
    c.t.statements(1)
    first = snd.Voice(UI, snd.stereo(opening), c.t.frame())
    c.expected.append(snd.play_line(UI, "open.wav"))
    c.expected.append('{"type":"sysmenu","options":["ログ"],"rects":[[294,240,345,267]]}')
    # The first look 5 ms on takes the key; it comes up 50 ms after.
    c.t.sleep(5 + 50)
    second = snd.Voice(UI, snd.stereo(cancel), c.t.frame())
    first.stop = second.start
    c.voices += [first, second]
    c.expected.append(snd.play_line(UI, "cancel.wav"))
    c.t.statements(1)
    c.events.append("key ESCAPE")
    c.wait(200)
    c.end_frame = c.end()
    c.write()


def case_backlog_page():
    """The viewer's page sound as Up turns to the older page (Escape closes it)."""
    c = snd.Case("../backlog/sound-page", define=['lookbackvoice "page.wav"'])
    page = snd.tone(3000, 6000, 25, channels=1)
    c.files["page.wav"] = sound_file(page)
    for line in ("!s0あ", "textcommit", "!s0い", "textcommit"):
        c.cmd(line)
    c.lines.append("systemcall lookback")
    c.t.statements(1)
    c.expected.append('{"type":"backlog","page":1,"pages":2,"text":"い\\n"}')
    # The first look 5 ms on takes Up: the older page, with its sound.
    c.t.sleep(5)
    c.voices.append(snd.Voice(UI, snd.stereo(page), c.t.frame()))
    c.expected.append(snd.play_line(UI, "page.wav"))
    c.expected.append('{"type":"backlog","page":2,"pages":2,"text":"あ\\n"}')
    c.events += ["key UP", "wait 100", "key ESCAPE"]
    # Escape comes 100 ms after Up and is held 50 ms.
    c.t.sleep(100 + 50)
    c.expected.append('{"type":"backlogend"}')
    c.t.statements(1)
    c.wait(200)
    c.end_frame = c.end()
    c.write()


if __name__ == "__main__":
    case_open_and_cancel()
    case_backlog_page()
