// sound/movie_frame.h: the arithmetic of movie frames, free of the decoder:
// frame times, where a frame lands on the screen, the bilinear stretch into
// the window picture and the movie sound's gain.
#pragma once
#include <cstdint>
#include <optional>

#include "graphics/surface.h"

namespace velmarin {

// x, y, width, height in client pixels of the main window.
struct MovieRect {
	int32_t x = 0, y = 0, width = 0, height = 0;
	bool operator==(const MovieRect &) const = default;
};

// The on-screen part of a movie rectangle: screen pixels [x1, x2) x [y1, y2).
// Empty when the rectangle has no width or height or lies off the screen.
struct MovieClip {
	int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
	bool Empty() const { return x2 <= x1 || y2 <= y1; }
	bool operator==(const MovieClip &) const = default;
};
MovieClip ClipMovieRect(const MovieRect &r, int screenWidth, int screenHeight);

// Frame times in milliseconds from the movie's start. Time stamps count from
// the first frame that carries one; a frame without one, or whose stamp is
// not after the frame before it, shows one frame duration after that frame.
struct FrameClock {
	bool started = false;
	int64_t origin = 0;    // the first stamp, ms
	int64_t last = -1;     // the time given to the frame before, ms
	// The time of the next frame; ptsMs is its best-effort stamp, durationMs
	// the frame duration the stream announces (at least 1).
	int64_t Next(std::optional<int64_t> ptsMs, int64_t durationMs);
};

// A decoded picture, blue-green-red bytes, rows top-down.
struct FrameImage {
	const uint8_t *pixels = nullptr;
	int width = 0, height = 0;
	int stride = 0;
};

// Stretches the frame bilinearly (no aspect kept) onto the rectangle, drawing
// only the part inside the surface (a 24-bit screen picture). The sample for
// destination pixel d of a span n from a source of s pixels lies at
// (d + 0.5) * s / n - 0.5, clamped to the source, weights in 1/256.
void StretchFrame(const FrameImage &frame, const MovieRect &rect, Surface &dst);

// The gain of the movie's sound for the music attenuation a: 10^(-a/80), 0 for a >= 100.
double MovieGain(int32_t attenuation);

}  // namespace velmarin
