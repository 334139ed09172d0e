#!/usr/bin/env python3
"""Writes the movie sound cases (tests/games/movies/sound-*): fixtures made by
our generator (tests/tools/make_test_movie) and the WAV they must give under
--audio-out, computed here from the rules:

- Time and mixing as in tests/games/sound/make_sound_cases.py (its model is
  reused): a command acts at the frame of its time.
- The movie's sound starts at the frame of its command and plays its samples
  in order, at gain 10^(-a/80) of the music attenuation now (0 for `avi`),
  set again by each mp3vol/bgmvol; it is not lowered, and while a movie is
  open the lowering of the music rests.
- The fixture's sound: a 441 Hz square tone, left +-8000, right +-4000 (mono:
  +-8000 on both sides), frames * 44,100 / fps samples, PCM in AVI.
- A synchronous movie's loop: 5 ms, then the end test (its last frame's time
  and its sound run out), then 2 ms (50 ms for avi).
- An asynchronous looping movie ends at the same test, made at every pass of
  a wait (after its 2 ms sleep) on whole milliseconds from the movie's start:
  at the first pass that finds it ended, its sound stops and starts again
  from its first sample with its pictures; the stop form silences it.

    tests/games/movies/make_movie_sound_cases.py BUILD_DIR
    (then VELMARIN_BLESS=1 ctest -R 'game/movies/sound-' for the JSON lines)
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "sound"))
import make_sound_cases as snd  # noqa: E402

BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "../../../build"))
MAKER = os.path.join(BUILD, "tests/make_test_movie")
FPS, FRAMES = 10, 6


def tone_frames(mono=False):
    n = FRAMES * snd.RATE // FPS
    out = []
    for i in range(n):
        v = 8000 if (i % 100) < 50 else -8000
        out.append((v, v) if mono else (v, v // 2))
    return out


def movie_ms(frames):
    """When the movie has ended: its last frame's time and its sound have run out."""
    return max(FRAMES * 1000 // FPS, len(frames) * 1000 // snd.RATE)


class MovieCase(snd.Case):
    def __init__(self, name, define=()):
        super().__init__("../movies/" + name, define)
        self.movies = {}

    def movie_file(self, name, sound="tone"):
        self.movies[name] = sound

    def sync_movie(self, line, frames, att, avi=False):
        """A synchronous movie from its command to its end; returns its voice."""
        f = self.cmd_only(line)
        v = snd.Voice(kMovieVoice, frames, f, att)
        self.voices.append(v)
        start = self.t.us // 1000
        length = movie_ms(frames)
        while True:
            self.t.sleep(5)
            if self.t.us // 1000 - start >= length:
                break
            self.t.sleep(50 if avi else 2)
        self.t.statements(1)  # the line feed
        return v

    def cmd_only(self, line):
        self.lines.append(line)
        self.t.statements(1)
        return self.t.frame()

    def write(self):
        super().write()
        d = os.path.join(HERE, self.name[len("../movies/"):])
        with open(os.path.join(d, "args"), "w") as f:
            f.write("--audio-out GAME/out.wav GAME\n")
        for name, sound in self.movies.items():
            os.makedirs(os.path.join(d, "files"), exist_ok=True)
            subprocess.run([MAKER, os.path.join(d, "files", name), "avi", "mjpeg", "32", "24", str(FPS),
                            str(FRAMES), "ladder", sound], check=True)


kMovieVoice = 56


def case_async(name, define, att, mono=False):
    c = MovieCase(name, define)
    c.movie_file("m.avi", "mono44" if mono else "tone")
    frames = tone_frames(mono)
    c.play(kMovieVoice, 'movie "m.avi",pos,0,0,32,24,async', frames, att=att)
    c.wait(800)
    c.end_frame = c.end()
    c.write()


def case_async_loop():
    # A looping asynchronous movie with sound: each restart starts its sound
    # again; the stop form ends it in its third pass.
    c = MovieCase("sound-async-loop")
    c.movie_file("m.avi")
    frames = tone_frames()
    c.lines.append('movie "m.avi",pos,0,0,32,24,async,loop')
    c.t.statements(1)
    start_ms = c.t.us // 1000
    v = snd.Voice(kMovieVoice, frames, c.t.frame())
    c.voices.append(v)
    c.t.statements(1)
    c.lines.append("wait 1500")
    c.t.statements(1)
    deadline = c.t.us // 1000 + 1500
    restarts = []
    while True:
        c.t.sleep(2)
        now = c.t.us // 1000
        if now - start_ms >= movie_ms(frames):
            f = c.t.frame()
            v.stop = f
            v = snd.Voice(kMovieVoice, frames, f)
            c.voices.append(v)
            start_ms = now
            restarts.append(f)
        if now >= deadline:
            break
    c.t.statements(1)
    v.stop = c.cmd("movie stop")
    c.wait(200)
    c.end_frame = c.end()
    assert len(restarts) == 2, restarts
    print("sound-async-loop: restarts at frames", restarts, "stop at", v.stop)
    c.write()


def case_sync_ends_with_movie():
    # Level 60: attenuation 40; the run ends right after the movie.
    c = MovieCase("sound-sync-level-60", ["defbgmvol 60"])
    c.movie_file("m.avi")
    c.sync_movie('movie "m.avi",pos,0,0,32,24', tone_frames(), 40)
    c.end_frame = c.end()
    c.write()


def case_avi_full_level():
    # avi plays its sound at full level whatever the music volume.
    c = MovieCase("sound-avi-full-level", ["defbgmvol 30"])
    c.movie_file("m.avi")
    c.sync_movie('avi "m.avi",0', tone_frames(), 0, avi=True)
    c.end_frame = c.end()
    c.write()


def case_follows_mp3vol():
    # An open movie's sound follows mp3vol (from its frame on).
    c = MovieCase("sound-follows-mp3vol")
    c.movie_file("m.avi")
    v = c.play(kMovieVoice, 'movie "m.avi",pos,0,0,32,24,async', tone_frames())
    c.wait(200)
    v.set_att(c.cmd("mp3vol 50"), 50)
    c.wait(600)
    c.end_frame = c.end()
    c.write()


def case_lowering_rests():
    # The lowering of the music rests while a movie (without sound) is open
    # and goes on after its stop form.
    c = MovieCase("sound-lowering-rests", ["defbgmvol 80", "bgmdownmode 1"])
    m = snd.tone(2000, 10000, 40)
    voice = snd.tone(40000, 3000, 20)
    c.files["m.wav"] = snd.wav_bytes(1, 2, snd.RATE, 16, snd.pcm16(m))
    c.files["v.wav"] = snd.wav_bytes(1, 2, snd.RATE, 16, snd.pcm16(voice))
    c.movie_file("n.avi", "none")
    music = c.play(53, 'bgm "m.wav"', m, att=20, loop=True)
    opened = c.cmd('movie "n.avi",pos,0,0,32,24,async,loop')
    v = c.play(0, 'dwave 0,"v.wav"', voice)
    c.wait(300)
    closed = c.cmd("movie stop")
    c.wait(300)
    c.end_frame = c.end()
    # The lowering rests while the movie is open.
    snd.lower_music(music, v.start, len(voice), c.end_frame, 20, lambda F: opened < F <= closed)
    c.write()


def main():
    case_async("sound-async-level-100", [], 0)
    case_async("sound-async-level-0", ["defbgmvol 0"], 100)
    case_async("sound-mono-both-sides", [], 0, mono=True)
    case_async_loop()
    case_sync_ends_with_movie()
    case_avi_full_level()
    case_follows_mp3vol()
    case_lowering_rests()


if __name__ == "__main__":
    main()
