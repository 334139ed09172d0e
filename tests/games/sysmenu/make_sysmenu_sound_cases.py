#!/usr/bin/env python3
"""Writes the system menu's sound cases (sysmenu/sound-*), heard through
--audio-out; the expected WAV is mixed by the timing and mixing model of
sound/make_sound_cases.py, with the menu's loop added to it:

- `systemcall rmenu` (or `lookback`) opens the menu (the viewer): the open
  sound starts at the statement's own frame. Before it, the removal of a
  pending button release is a look at the queue (time 0 of the menu): a
  `move` with no wait before it comes there.
- The loops sleep 5 ms, then take one message. An event with a wait before
  it is due that long after the look that delivered the event before it; an
  input event (click, key) comes only at a look of a loop that waits for
  input, the first being 5 ms after the opening. A click is two messages
  (button down, button up), a key two (key down, its character), queued at
  its delivery and taken one a look; the key table changes at the delivery,
  and the key comes up 50 ms later.
- Escape held: the loop takes a message every 5 ms until the key is up;
  then the cancel sound starts and the menu ends. Enter answers at its
  character. An arrow warping the pointer queues a move, taken at the next
  look (the hover). A sound on the menu channel ends the one before it.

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


def case_question():
    """Hover and choose in the menu; the question's open, hover and no sounds."""
    c = snd.Case("../sysmenu/sound-question",
                 define=['rmenu "リセット",reset',
                         'menuselectvoice "open.wav","cancel.wav","hover.wav","choose.wav","refuse.wav","yes.wav",'
                         '"no.wav"'])
    tones = {"open.wav": snd.tone(3000, 5000, 40, channels=1), "hover.wav": snd.tone(2000, 6000, 30, channels=1),
             "choose.wav": snd.tone(2000, 7000, 20, channels=1), "no.wav": snd.tone(5000, 4000, 50, channels=1)}
    for name, frames in tones.items():
        c.files[name] = sound_file(frames)
    tones["cancel.wav"] = snd.tone(3000, 3000, 60, channels=1)
    c.files["cancel.wav"] = sound_file(tones["cancel.wav"])
    c.files["refuse.wav"] = c.files["yes.wav"] = sound_file([(1,)] * 10)
    c.lines.append("systemcall rmenu")
    c.t.statements(1)
    t0 = c.t.us
    played = []

    def at(ms, name):
        played.append((t0 + 1000 * ms, name))
        c.expected.append(snd.play_line(UI, name))

    at(0, "open.wav")
    c.expected.append('{"type":"sysmenu","options":["リセット"],"rects":[[268,240,371,267]]}')
    # The move comes at time 0 and is taken at the first look (one move with
    # the menu's own in our queue): hover. The click 100 ms on: its
    # button-down at that look, its button-up at the next: choose, and the
    # question opens at once.
    c.events += ["move 320 250", "wait 100", "click"]
    at(5, "hover.wav")
    at(105, "choose.wav")
    at(105, "open.wav")
    c.expected.append('{"type":"confirm","text":"リセットします。よろしいですか？","rects":[[216,268,293,295],[372,268,449,295]]}')
    # Right 100 ms after the click (at 200) warps the pointer to いいえ: its
    # move is taken at the next look (hover); Enter 100 ms on, at its
    # character a look later, answers it (no).
    c.events += ["wait 100", "key RIGHT", "wait 100", "key RETURN"]
    at(205, "hover.wav")
    at(305, "no.wav")
    # From systemcall rmenu, as from a right click, いいえ goes back to the
    # menu, which opens at once; Escape 100 ms after Enter's delivery (at
    # 400), held 50 ms, cancels it.
    at(305, "open.wav")
    c.expected.append('{"type":"sysmenu","options":["リセット"],"rects":[[268,240,371,267]]}')
    c.events += ["wait 100", "key ESCAPE"]
    at(450, "cancel.wav")
    voices = []
    for us, name in played:
        v = snd.Voice(UI, snd.stereo(tones[name]), us * snd.RATE // 1000000)
        for old in voices:
            if old.stop is None:
                old.stop = v.start
        voices.append(v)
    c.voices += voices
    c.t.us = t0 + 450000
    c.t.statements(1)
    c.wait(300)
    c.end_frame = c.end()
    c.write()


if __name__ == "__main__":
    case_open_and_cancel()
    case_question()
    case_backlog_page()
