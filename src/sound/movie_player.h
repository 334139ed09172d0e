// sound/movie_player.h: the movie player on FFmpeg's libraries.
//
// A player reads a plain file or an archive member as it goes (FFmpeg's
// custom I/O over the member reader; nothing is written to disk), decodes the
// first video and the first audio stream, times the frames, converts the
// frame whose time has come to blue-green-red and hands the sound on as
// 44,100 Hz stereo 16-bit samples. It knows nothing of the engine: the
// movie commands (movie.cpp) decide what to show and where.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "resources/member_stream.h"
#include "sound/movie_frame.h"

namespace velmarin {

inline constexpr int kMovieMaxSide = 4096;  // a larger frame is unplayable
inline constexpr int kMovieSampleRate = 44100;

// The demuxers a movie may use: `avi` opens AVI only.
inline constexpr const char *kMovieDemuxers = "mpeg,mpegts,mpegvideo,avi,asf,mov,matroska,ogg,mp3,wav";
inline constexpr const char *kAviDemuxers = "avi";

class MoviePlayer {
public:
	MoviePlayer();
	~MoviePlayer();
	MoviePlayer(const MoviePlayer &) = delete;
	MoviePlayer &operator=(const MoviePlayer &) = delete;

	// Opens the movie read from `source` (positioned at its start) with the
	// listed demuxers. False with a reason (English) when it cannot be played.
	bool Open(MemberStream source, const char *demuxers, std::string &reason);
	// Exact colour conversion (FFmpeg's plain C converter with exact
	// rounding), the same on every processor: headless runs use it; the
	// window uses the faster converters of the processor at hand.
	void SetExactColours(bool exact);
	// Back to the first frame (a looping movie starts again).
	bool Rewind();

	// Decodes until the frame whose time has come at `ms` from the start is
	// known; true when it differs from the one shown before (Frame() holds it).
	bool Advance(int64_t ms);
	// True once the last frame's time and the sound have run out at `ms`.
	bool Ended(int64_t ms) const;
	// Reading failed (rather than ending): the movie stops there.
	bool ReadFailed() const;
	bool HasVideo() const;
	bool HasSound() const;
	// The frame shown now, blue-green-red, rows top-down; empty before the first.
	FrameImage Frame();
	// Draws the frame shown now stretched onto the rectangle of the screen
	// picture (only its on-screen part); false before the first frame. A
	// frame of the rectangle's size wholly on the screen is converted
	// straight into the picture's rows.
	bool DrawInto(Surface &dst, const MovieRect &rect);
	// Sound decoded so far and not yet taken: interleaved stereo samples.
	std::vector<int16_t> TakeSound();
	// Decodes on until some sound waits to be taken; false when none will.
	bool DecodeMoreSound();
	// Every sound sample has been decoded and taken.
	bool SoundExhausted() const;

	struct Impl;

private:
	std::unique_ptr<Impl> impl_;
};

}  // namespace velmarin
