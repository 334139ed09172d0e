// sound/movie.h: the movie commands and the one movie state of the process.
//
// `avi`, `mpegplay`, `mpegplay2` and `movie` play through one MoviePlayer;
// frames go straight into the window picture at movieRect (the display
// picture, the scene, is untouched, so the game comes back when the movie
// closes). A synchronous movie runs its own loop until it ends, a click
// ends it (where allowed) or a restart is asked for; an asynchronous one
// (`movie ...,async`) advances in every wait (WaitTick) and is drawn on top of
// everything presented. The engine reset leaves an open movie alone, so the
// state has no per-game part.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "graphics/draw_picture.h"
#include "sound/movie_frame.h"

namespace velmarin {

struct Engine;
class MoviePlayer;
struct ExtractedFile;

struct MovieState {
	bool movieOpen = false;
	bool videoBusy = false;  // also set by exec_dll while it runs
	bool movieAsync = false;
	bool movieLoop = false;
	MovieRect movieRect;
	std::string name;     // the script's name of the file (Shift-JIS)
	std::string command;  // the command that opened it
	std::shared_ptr<MoviePlayer> player;
	std::shared_ptr<ExtractedFile> extracted;  // a plug-in archive's member, while it plays
	uint32_t startMs = 0;                      // engine time of the movie's start (or restart)
	bool sound = false;                        // the sound hooks were started
	bool ended = false;                        // an asynchronous movie reached its end
};

// Closes the open movie, if any: the player goes, the flags clear, the end
// line is written with `reason` (end, click, restart, stop, replaced, close,
// error). Does not repaint.
void CloseMovie(Engine &e, std::string_view reason);

// While a synchronous movie occupies the window a paint copies nothing.
bool MovieBlocksPaint(const Engine &e);
// Draws the frame of an open asynchronous movie into the window picture over
// the rectangle r (about to be presented).
void OverlayMovie(Engine &e, const PixelRect &r);
// Every wait pass: an open asynchronous movie advances; an ended looping one
// starts again.
void MovieTick(Engine &e);

// On the engine clock the mixer lacks movie sound: the open movie decodes on
// until more sound comes (fed to the mixer) or none will; false then.
bool DecodeMoreMovieSound(Engine &e);

void CmdAvi(Engine &e);
void CmdMpegplay(Engine &e);
void CmdMpegplay2(Engine &e);
void CmdMovie(Engine &e);
void CmdSwf(Engine &e);

}  // namespace velmarin
