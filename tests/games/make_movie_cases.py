#!/usr/bin/env python3
# Writes the movie cases (tests/games/movies/) and their fixture movies, made by
# our own generator on libavcodec's encoders (tests/tools/make_test_movie):
#   ladder: 64 x 48, 10 frames/s, frame k all grey at 10 + 20 k
#   redblue: the first half of the frames red, the rest blue
#   tone: a 441 Hz square tone (left +-8000, right +-4000), mono: the tone in one channel at 22,050 Hz
#   make_movie_cases.py BUILD_DIR      (then VELMARIN_BLESS=1 ctest -R game/movies)
import os, subprocess, sys, shutil
import casetools

BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(casetools.ROOT, '../../build'))
MAKER = os.path.join(BUILD, 'tests/make_test_movie')
ARC = os.path.join(BUILD, 'tools/velmarin-arc/velmarin-arc')
AREA = 'movies'


def movie(case, name, container='mpeg', codec='mpeg1video', frames=10, pattern='ladder', sound='none',
          size=(64, 48), fps=10):
    d = os.path.join(casetools.ROOT, AREA, case, 'files')
    os.makedirs(d, exist_ok=True)
    subprocess.run([MAKER, os.path.join(d, name), container, codec, str(size[0]), str(size[1]), str(fps),
                    str(frames), pattern, sound], check=True)
    return os.path.join(d, name)


def raw(case, name, data):
    d = os.path.join(casetools.ROOT, AREA, case, 'files')
    os.makedirs(d, exist_ok=True)
    open(os.path.join(d, name), 'wb').write(data)


def case(name, script, events=None, args='--print-text'):
    shutil.rmtree(os.path.join(casetools.ROOT, AREA, name, 'files'), ignore_errors=True)
    casetools.case(AREA, name, script, events=events, args=args, keep_expected=True)


HEAD = '*define\ngame\n*start\nbg white,1\n'

# movie with pos and click: a screenshot at 350 ms (frame 3) and after the click.
case('movie-pos-click', HEAD + 'movie "m.mpg",pos,80,60,480,360,click\ngettimer %0\n「済」\nend\n',
     'wait 350\nscreenshot mid.png\nwait 100\nclick\nwait 10\nscreenshot after.png\n')
movie('movie-pos-click', 'm.mpg')

# mpegplay over the whole screen, not clickable: the scripted click waits for
# the click wait after it; screenshots at 450 ms (frame 4) and after the end.
case('mpegplay-whole', HEAD + 'resettimer\nmpegplay "m.mpg",1\ngettimer %0\nclick\n「%0」\nend\n',
     'wait 450\nscreenshot mid.png\nwait 700\nscreenshot after.png\nclick\n')
movie('mpegplay-whole', 'm.mpg')

# mpegplay without click ignores clicks; mpegplay2 results: played (1), cannot play (0).
case('mpegplay2-results', HEAD + 'mov %0,7\nmov %1,7\nmpegplay2 %0,"m.mpg",1\nmpegplay2 %1,"bad.mpg",1\n「%0 %1」\nend\n',
     'wait 200\nclick\n', args='--print-text')
movie('mpegplay2-results', 'm.mpg')
raw('mpegplay2-results', 'bad.mpg', bytes(range(256)) * 16)

# A synchronous looping movie repeats until the engine is restarted from the menu.
case('movie-loop-restart', '*define\ngame\n*start\nbg white,1\nmov %5,%5+1\n「%5」\nmovie "m.mpg",loop\nend\n',
     'wait 900\nanswer yes\ncommand 40028\n', args='--print-text --timeout 3000')
movie('movie-loop-restart', 'm.mpg', frames=4)

# An asynchronous looping movie: the script goes on; it restarts in the waits;
# the stop form ends it and the scene comes back.
case('movie-async-loop-stop', HEAD + 'movie "m.mpg",pos,100,100,64,48,async,loop\n「動画」\nwait 950\nmovie stop\nwait 10\nmovie stop\n「済」\nend\n',
     'wait 250\nscreenshot mid.png\nwait 800\nscreenshot after.png\n')
movie('movie-async-loop-stop', 'm.mpg', frames=4)

# An asynchronous movie without loop stays on its last frame; a new movie replaces it.
case('movie-async-replaced', HEAD + 'movie "a.mpg",pos,0,0,320,240,async\nwait 800\nmovie "a.mpg",pos,320,240,320,240\nend\n',
     'wait 700\nscreenshot last.png\n')
movie('movie-async-replaced', 'a.mpg', frames=4)

# The player closes the window in the middle of a movie: it ends at once, exit 0.
case('movie-close', HEAD + 'movie "m.mpg",click\n「続き」\nend\n', 'wait 300\nanswer yes\nquit\n')
movie('movie-close', 'm.mpg')

# avi on each screen size: 640 x 480 on a 640-wide screen, 800 x 600 on every other, clipped.
for mode, width in (('', 640), (';mode320\n', 320), (';mode800\n', 800)):
    n = 'avi-screen-%d' % width
    case(n, mode + HEAD + 'avi "m.avi",0\n「済」\nend\n', 'wait 250\nscreenshot mid.png\n')
    movie(n, 'm.avi', container='avi', codec='mjpeg', size=(32, 24))

# The formats: MPEG-1 and MPEG-2 program streams, AVI with MS Video 1, MPEG-4
# part 2 and Motion JPEG, WMV 8; with and without sound.
FORMATS = [('f.mpg', 'mpeg', 'mpeg1video', 'tone'), ('f.vob', 'vob', 'mpeg2video', 'none'),
           ('v1.avi', 'avi', 'msvideo1', 'none'), ('m4.avi', 'avi', 'mpeg4', 'tone'),
           ('mj.avi', 'avi', 'mjpeg', 'mono'), ('f.wmv', 'asf', 'wmv2', 'tone')]
script = HEAD + ''.join('movie "%s",pos,%d,0,64,48\n' % (f, 64 * i) for i, (f, *_r) in enumerate(FORMATS)) + 'end\n'
# Each movie plays 400 ms; a screenshot 150 ms into each (its frame 1).
case('formats', script, 'wait 150\nscreenshot f0.png\n' + ''.join('wait 407\nscreenshot f%d.png\n' % i for i in range(1, len(FORMATS))))
for f, c, codec, snd in FORMATS:
    movie('formats', f, container=c, codec=codec, sound=snd, frames=4)

# Files that cannot be played end the command at once; data that ends early
# plays what decodes.
case('unplayable', HEAD + ''.join('movie "%s"\n' % n for n in ('empty.mpg', 'random.mpg', 'list.m3u8', 'list.ffconcat', 'cut.mpg')) +
     'mpegplay "random.mpg",0\n「済」\nend\n')
raw('unplayable', 'empty.mpg', b'')
raw('unplayable', 'random.mpg', bytes((i * 7919 + 13) % 251 for i in range(8192)))
raw('unplayable', 'list.m3u8', b'#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\ncut.mpg\n#EXT-X-ENDLIST\n')
raw('unplayable', 'list.ffconcat', b'ffconcat version 1.0\nfile cut.mpg\n')
full = open(movie('unplayable', 'cut.mpg'), 'rb').read()
raw('unplayable', 'cut.mpg', full[:len(full) // 2])

# A movie found only in an archive plays from the member, read in place.
case('archive-member', '*define\nkro\ngame\n*start\nbg white,1\nmovie "mov\\m.mpg",pos,10,10,64,48\nend\n',
     'wait 250\nscreenshot mid.png\n')
src = os.path.join(casetools.ROOT, AREA, 'archive-member', 'src')
shutil.rmtree(src, ignore_errors=True)
os.makedirs(os.path.join(src, 'mov'))
subprocess.run([MAKER, os.path.join(src, 'mov', 'm.mpg'), 'mpeg', 'mpeg1video', '64', '48', '10', '10', 'ladder', 'none'], check=True)
os.makedirs(os.path.join(casetools.ROOT, AREA, 'archive-member', 'files'), exist_ok=True)
subprocess.run([ARC, 'create', os.path.join(casetools.ROOT, AREA, 'archive-member', 'files', 'arc.kro'), src], check=True,
               stdout=subprocess.DEVNULL)
shutil.rmtree(src)

# The stop form with no movie open reads its word; swf does nothing.
case('stop-and-swf', HEAD + 'movie stop\nmovie STOP\nswf\n「済」\nend\n')

# avi plays AVI only: another format is its open's fatal error.
case('avi-not-avi', HEAD + 'avi "m.avi",1\nend\n')
movie('avi-not-avi', 'm.avi')  # an MPEG program stream under an AVI name

# --auto-click answers a movie a click may end (250 ms after it began), and no other.
case('auto-click', HEAD + 'resettimer\nmovie "m.mpg"\ngettimer %0\nmovie "m.mpg",click\ngettimer %1\n'
     'mpegplay2 %2,"m.mpg",1\ngettimer %3\n「%0 %1 %2 %3」\nend\n', args='--print-text --auto-click 250')
movie('auto-click', 'm.mpg', frames=6)

# The engine reset (the menu's restart) leaves an asynchronous movie alone;
# the movie started again after it replaces it.
case('async-survives-restart', '*define\ngame\n*start\nbg white,1\nmovie "m.mpg",pos,0,0,64,48,async,loop\nwait 300\n「待」\nend\n',
     'wait 200\nanswer yes\ncommand 40028\n', args='--print-text --auto-click 500')
movie('async-survives-restart', 'm.mpg', frames=4)

# The full-screen commands are instant here: the movie plays on to its end.
case('full-screen-plays-on', HEAD + 'resettimer\nmovie "m.mpg"\ngettimer %0\n「%0」\nend\n',
     'wait 100\ncommand 40002\nwait 100\ncommand 40003\n')
movie('full-screen-plays-on', 'm.mpg', frames=6)

# Alt+Enter (Alt held, the full-screen command, Alt let go) switches and the
# movie plays on: letting go of that Alt opens no menu.
case('alt-enter-plays-on', HEAD + 'resettimer\nmovie "m.mpg"\ngettimer %0\n「%0」\nend\n',
     'wait 100\nkeydown ALT\ncommand 40029\nkeyup ALT\nwait 100\nkeydown ALT\ncommand 40029\nkeyup ALT\n',
     args='--print-text --print-menu')
movie('alt-enter-plays-on', 'm.mpg', frames=6)

# avi never clears leftClicked and no movie clears it before it plays: the
# click that ended the avi ends the clickable movie after it at once; movie
# clears it afterwards, so the third plays to its end.
case('click-flag-rules', HEAD + 'resettimer\navi "m.avi",1\ngettimer %0\nmovie "m.mpg",click\ngettimer %1\n'
     'movie "m.mpg",click\ngettimer %2\n「%0 %1 %2」\nend\n', 'wait 150\nclick\n')
movie('click-flag-rules', 'm.avi', container='avi', codec='mjpeg', frames=6)
movie('click-flag-rules', 'm.mpg', frames=3)

# An asynchronous movie stays on top of a transition's frames and of a shake,
# in its rectangle, and moves on meanwhile.
case('async-over-effects', '*define\neffect 2,10,1000\ngame\n*start\nbg white,1\nmovie "m.mpg",pos,100,100,64,48,async,loop\n'
     'bg black,2\nquake 4,300\nend\n', 'wait 500\nscreenshot mid.png\nwait 700\nscreenshot shake.png\n')
movie('async-over-effects', 'm.mpg', frames=4)

# The confirmed close ends any movie at once, avi and asynchronous ones too (exit 0).
case('close-during-avi', HEAD + 'avi "m.avi",0\n「続き」\nend\n', 'wait 200\nanswer yes\nquit\n')
movie('close-during-avi', 'm.avi', container='avi', codec='mjpeg')
case('close-during-async', HEAD + 'movie "m.mpg",async,loop\nwait 2000\n「続き」\nend\n', 'wait 500\nanswer yes\nquit\n')
movie('close-during-async', 'm.mpg', frames=4)

# The stop form ends an asynchronous movie that has ended and stays on its
# last frame; a second stop finds nothing open.
case('stop-ended-async', HEAD + 'movie "m.mpg",pos,0,0,64,48,async\nwait 600\nmovie stop\nmovie stop\nwait 300\n「済」\nend\n',
     'wait 500\nscreenshot last.png\nwait 150\nscreenshot stopped.png\n')
movie('stop-ended-async', 'm.mpg', frames=4)
