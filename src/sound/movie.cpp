// sound/movie.cpp: the movie commands, their loops and the movie state's
// hooks into the window.
//
// [SECTION] Output lines and drawing
// [SECTION] Opening and closing
// [SECTION] The loops
// [SECTION] Commands
// [SECTION] Hooks
#include "sound/movie.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "app/engine.h"
#include "app/hooks.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "graphics/scene.h"
#include "platform/platform.h"
#include "resources/member_stream.h"
#include "script/operands.h"
#include "sound/movie_player.h"
#include "sound/sound.h"

namespace velmarin {
namespace {

// [SECTION] Output lines and drawing

using platform::JsonString;

std::string JsonBool(bool b) { return b ? "true" : "false"; }

void EmitEnd(const MovieState &m, std::string_view reason) {
	platform::EmitJsonRaw("movie", {{"action", JsonString("end")}, {"file", JsonString(m.name)},
	                                {"reason", JsonString(std::string(reason))}});
}

// The movie's clock: the sound's played position in a window when the mixer
// knows it, else the engine clock (headless: the virtual one).
int64_t Elapsed(const Engine &e) {
	if (e.movies.sound && !platform::IsHeadless()) {
		int64_t played = MovieSoundPlayedMs(e);
		if (played >= 0) return played;
	}
	return static_cast<uint32_t>(platform::NowMs() - e.movies.startMs);
}

MovieClip ScreenClip(const Engine &e) {
	const Surface &w = e.scene.window;
	return ClipMovieRect(e.movies.movieRect, w.width, w.height);
}

// Draws the frame shown now into the window picture and presents it.
void DrawFrame(Engine &e) {
	MovieState &m = e.movies;
	if (!m.player || e.scene.window.Empty()) return;
	if (!m.player->DrawInto(e.scene.window, m.movieRect)) return;
	MovieClip c = ScreenClip(e);
	if (c.Empty()) return;
	const Surface &w = e.scene.window;
	platform::Present(platform::FrameView{w.pixels.data(), w.width, w.height, w.stride},
	                  platform::Rect{c.x1, c.y1, c.x2, c.y2});
}

void FeedSound(Engine &e) {
	MovieState &m = e.movies;
	if (!m.sound) return;
	std::vector<int16_t> pcm = m.player->TakeSound();
	if (!pcm.empty()) MovieSoundFeed(e, pcm.data(), pcm.size() / 2);
	if (m.player->SoundExhausted()) MovieSoundEnd(e);
}

// Advances the open movie to now; draws a frame that changed.
void AdvanceMovie(Engine &e) {
	MovieState &m = e.movies;
	if (!m.player) return;
	bool changed = m.player->Advance(Elapsed(e));
	FeedSound(e);
	if (changed) DrawFrame(e);
}

// The movie starts again from its beginning.
bool RestartMovie(Engine &e) {
	MovieState &m = e.movies;
	// The sound stops before the player goes back (the mixer may still ask it for more).
	if (m.sound) MovieSoundStop(e);
	if (!m.player->Rewind()) return false;
	m.startMs = platform::NowMs();
	m.ended = false;
	// The sound starts again with the pictures.
	if (m.sound) MovieSoundStart(e, m.command == "avi");
	platform::EmitJsonRaw("movie", {{"action", JsonString("loop")}, {"file", JsonString(m.name)}});
	AdvanceMovie(e);
	return true;
}

// [SECTION] Opening and closing

// What PrepareMovieFile found: a stream over the file or member.
struct PreparedMovie {
	MemberStream stream;
	std::shared_ptr<ExtractedFile> extracted;
};

bool StreamOverFile(const std::string &hostPath, MemberStream &s) {
	if (!s.file.Open(hostPath)) return false;
	s.start = 0;
	s.size = s.decodedLength = s.file.size;
	return true;
}

[[noreturn]] void CannotOpen(const std::string &name) {
	ReportFatal(Sj("ロードエラー"), SjFormat("ファイル%sを開けません。", name.c_str()));
}

// A plain file of the game folder, else an archive member read in place (a
// plug-in archive's member through its extracted file). Nothing when quiet
// loading skips a missing file (the skip line is written).
std::optional<PreparedMovie> PrepareMovieFile(Engine &e, const std::string &name, const char *command) {
	PreparedMovie p;
	if (std::optional<std::string> host = platform::ResolveGameFile(name)) {
		if (StreamOverFile(*host, p.stream)) return p;
		CannotOpen(name);
	}
	if (e.archives.archiveMode) {
		if (std::optional<MemberLocation> where = LocateMember(e, name)) {
			p.stream = OpenMember(*where, name);
			return p;
		}
	} else if (std::optional<ExtractedFile> x = ExtractMember(e, name)) {
		p.extracted = std::make_shared<ExtractedFile>(std::move(*x));
		if (StreamOverFile(p.extracted->hostPath, p.stream)) return p;
		CannotOpen(name);
	}
	if (!e.graphics.pictures.quietLoading) CannotOpen(name);
	platform::EmitJsonRaw("movie", {{"action", JsonString("skip")}, {"command", JsonString(command)},
	                                {"file", JsonString(name)}});
	return std::nullopt;
}

struct StartRequest {
	const char *command;
	std::string name;
	MovieRect rect;
	bool click = false;
	bool loop = false;
	bool async = false;
};

// Opens the player and shows the first frame. False (after the error line
// and the stderr line) when the file cannot be played; `avi` reports it as
// its open's fatal error.
bool StartMovie(Engine &e, const StartRequest &r, PreparedMovie &&prepared) {
	MovieState &m = e.movies;
	// Our choice: a movie started while an asynchronous one is open replaces it.
	if (m.movieOpen) {
		CloseMovie(e, "replaced");
		PaintWindow(e, WholeScreen(e));
	}
	bool avi = std::string_view(r.command) == "avi";
	auto player = std::make_shared<MoviePlayer>();
	std::string reason;
	if (!player->Open(std::move(prepared.stream), avi ? kAviDemuxers : kMovieDemuxers, reason)) {
		if (avi) ReportFatal(Sj("AVI Error 1"), SjFormat("ファイル%sを再生できません。", r.name.c_str()));
		platform::EmitJsonRaw("movie", {{"action", JsonString("error")}, {"command", JsonString(r.command)},
		                                {"file", JsonString(r.name)},
		                                {"text", JsonString(SjFormat("ファイル%sを再生できません。", r.name.c_str()))}});
		std::fprintf(stderr, "velmarin: cannot play the movie %s: %s\n", ToUtf8(r.name).c_str(), reason.c_str());
		return false;
	}
	m.player = std::move(player);
	m.player->SetExactColours(platform::IsHeadless());
	m.extracted = std::move(prepared.extracted);
	m.name = r.name;
	m.command = r.command;
	m.movieRect = r.rect;
	m.movieLoop = r.loop;
	m.movieAsync = r.async;
	m.movieOpen = true;
	SetMovieOpenForMixer(e, true);
	m.videoBusy = !r.async;
	m.ended = false;
	m.startMs = platform::NowMs();
	const MovieRect &q = r.rect;
	platform::EmitJsonRaw("movie", {{"action", JsonString("start")}, {"command", JsonString(r.command)},
	                                {"file", JsonString(r.name)},
	                                {"rect", "[" + std::to_string(q.x) + "," + std::to_string(q.y) + "," +
	                                             std::to_string(q.width) + "," + std::to_string(q.height) + "]"},
	                                {"click", JsonBool(r.click)}, {"loop", JsonBool(r.loop)},
	                                {"async", JsonBool(r.async)}});
	m.sound = m.player->HasSound();
	if (m.sound) MovieSoundStart(e, avi);
	AdvanceMovie(e);
	return true;
}

// [SECTION] The loops

// Plays the open synchronous movie to its end, a click (when `click`) or a
// restart request (unless `avi`); then closes it and repaints the window
// from the display picture.
void PlaySynchronously(Engine &e, bool click, bool avi) {
	MovieState &m = e.movies;
	// A movie a click may end waits for the player's input.
	if (click) platform::SetAwaitingInput(true);
	const char *reason = "end";
	for (;;) {
		// The pump's 5 ms sleep, with the frame whose time has come shown
		// before the message is looked at.
		platform::SleepMs(5);
		AdvanceMovie(e);
		PumpOneMessage(e, 0);
		if (!m.movieOpen) return;  // closed from the window procedure
		if (click && e.input.leftClicked) {
			reason = "click";
			break;
		}
		if (!avi && (e.app.restartRequest || e.app.resetPending)) {
			reason = "restart";
			break;
		}
		if (m.player->Ended(Elapsed(e))) {
			if (m.player->ReadFailed()) {
				reason = "error";
				break;
			}
			if (!m.movieLoop) break;
			if (!RestartMovie(e)) {
				reason = "error";
				break;
			}
			m.videoBusy = m.movieOpen = true;
			continue;
		}
		platform::SleepMs(avi ? 50 : 2);
	}
	if (click) platform::SetAwaitingInput(false);
	CloseMovie(e, reason);
	PaintWindow(e, WholeScreen(e));
}

MovieRect WholeScreenRect(const Engine &e) { return MovieRect{0, 0, e.app.screenWidth, e.app.screenHeight}; }

// `mpegplay` and `mpegplay2`: -1 skipped (quiet loading), 0 not playable, 1 played.
int PlayWholeScreen(Engine &e, const char *command, const std::string &name, bool click) {
	std::optional<PreparedMovie> prepared = PrepareMovieFile(e, name, command);
	if (!prepared) return -1;
	StartRequest r{command, name, WholeScreenRect(e), click, false, false};
	if (!StartMovie(e, r, std::move(*prepared))) return 0;
	PlaySynchronously(e, click, false);
	return 1;
}

}  // namespace

// [SECTION] Commands

void CmdAvi(Engine &e) {
	std::string name = ReadStringExpr(e);
	ExpectComma(e.script);
	bool click = ReadExpression(e) != 0;
	std::optional<PreparedMovie> prepared = PrepareMovieFile(e, name, "avi");
	if (!prepared) return;
	// Kept: 640 x 480 on a 640-wide screen, 800 x 600 on every other (clipped).
	MovieRect rect = e.app.screenWidth == 640 ? MovieRect{0, 0, 640, 480} : MovieRect{0, 0, 800, 600};
	StartRequest r{"avi", name, rect, click, false, false};
	StartMovie(e, r, std::move(*prepared));
	PlaySynchronously(e, click, true);
	// Kept: avi leaves leftClicked as it is.
}

void CmdMpegplay(Engine &e) {
	std::string name = ReadStringExpr(e);
	ExpectComma(e.script);
	bool click = ReadExpression(e) != 0;
	PlayWholeScreen(e, "mpegplay", name, click);
	e.input.leftClicked = false;
}

void CmdMpegplay2(Engine &e) {
	SkipBlanks(e.script);
	if (e.script.Peek() != '%') ReportFatalU8("構文エラー", "mpegplay2の第一引数は数字変数です。");
	int32_t var = ReadNumericVarRef(e);
	ExpectComma(e.script);
	std::string name = ReadStringExpr(e);
	ExpectComma(e.script);
	bool click = ReadExpression(e) != 0;
	int result = PlayWholeScreen(e, "mpegplay2", name, click);
	// Kept: a movie skipped by quiet loading stores 1.
	NumericVar(e.vars, var) = result < 0 ? 1 : result;
	ApplyLimits(e.vars);
}

void CmdMovie(Engine &e) {
	SkipBlanks(e.script);
	uint8_t b = e.script.Peek();
	if (b == 's' || b == 'S') {
		// The stop form reads its word also when no movie is open.
		Token t;
		ReadToken(e.script, t);
		if (t.View() != "stop") ReportFatalU8("エラー", "movie命令への指定が間違っています。");
		if (e.movies.movieOpen) {
			CloseMovie(e, "stop");
			PaintWindow(e, WholeScreen(e));
		}
		e.movies.movieAsync = false;
		e.input.leftClicked = false;
		return;
	}
	StartRequest r{"movie", ReadStringExpr(e), WholeScreenRect(e)};
	// Every option is read before the file is looked for.
	SkipBlanks(e.script);
	while (e.script.Peek() == ',') {
		++e.script.pos;
		Token t;
		ReadToken(e.script, t);
		std::string_view o = t.View();
		if (o == "position" || o == "pos") {
			int32_t v[4];
			for (int32_t &x : v) {
				ExpectComma(e.script);
				x = ReadExpression(e);
			}
			r.rect = MovieRect{v[0], v[1], v[2], v[3]};
		} else if (o == "click") {
			r.click = true;
		} else if (o == "loop") {
			r.loop = true;
		} else if (o == "async") {
			r.async = true;
		} else {
			ReportFatalU8("エラー", "movie命令に与えるパラメータが間違っています。");
		}
		SkipBlanks(e.script);
	}
	std::optional<PreparedMovie> prepared = PrepareMovieFile(e, r.name, "movie");
	if (prepared && StartMovie(e, r, std::move(*prepared)) && !r.async) {
		// Kept: click acts on synchronous movies only.
		PlaySynchronously(e, r.click, false);
	}
	e.input.leftClicked = false;
}

// Kept: swf does nothing and reads no operands.
void CmdSwf(Engine &) {}

// [SECTION] Hooks

void CloseMovie(Engine &e, std::string_view reason) {
	MovieState &m = e.movies;
	if (!m.movieOpen && !m.player) return;
	if (m.sound) MovieSoundStop(e);
	EmitEnd(m, reason);
	m.player.reset();
	m.extracted.reset();
	m.movieOpen = m.videoBusy = m.sound = m.ended = false;
	SetMovieOpenForMixer(e, false);
}

bool DecodeMoreMovieSound(Engine &e) {
	MovieState &m = e.movies;
	if (!m.player || !m.sound) return false;
	bool more = m.player->DecodeMoreSound();
	FeedSound(e);
	return more;
}

bool MovieBlocksPaint(const Engine &e) {
	const MovieState &m = e.movies;
	return (m.movieOpen || m.videoBusy) && !m.movieAsync;
}

void OverlayMovie(Engine &e, const PixelRect &r) {
	MovieState &m = e.movies;
	if (!m.movieOpen || !m.movieAsync || !m.player) return;
	MovieClip c = ScreenClip(e);
	if (c.x2 <= r.x1 || c.x1 > r.x2 || c.y2 <= r.y1 || c.y1 > r.y2) return;
	m.player->DrawInto(e.scene.window, m.movieRect);
}

void MovieTick(Engine &e) {
	MovieState &m = e.movies;
	if (!m.movieOpen || !m.movieAsync || !m.player) return;
	if (m.ended) return;
	AdvanceMovie(e);
	if (!m.player->Ended(Elapsed(e))) return;
	// Kept: an asynchronous movie that ended without loop stays on its last frame.
	if (!m.movieLoop || m.player->ReadFailed() || !RestartMovie(e)) m.ended = true;
}

}  // namespace velmarin
