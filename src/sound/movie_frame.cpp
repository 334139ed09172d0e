// sound/movie_frame.cpp: frame times, the movie rectangle and the stretch.
#include "sound/movie_frame.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace velmarin {

// Cuts the rectangle to the screen, with x2 and y2 exclusive: x -100 and width 800 on a 640-wide
// screen give 0 to 640. A width or height of zero or less gives the default clip.
MovieClip ClipMovieRect(const MovieRect &r, int screenWidth, int screenHeight) {
	MovieClip c;
	if (r.width <= 0 || r.height <= 0) return c;
	// 64-bit: a rectangle of any size or place costs no more than the screen.
	int64_t x2 = int64_t{r.x} + r.width, y2 = int64_t{r.y} + r.height;
	c.x1 = static_cast<int32_t>(std::clamp<int64_t>(r.x, 0, screenWidth));
	c.y1 = static_cast<int32_t>(std::clamp<int64_t>(r.y, 0, screenHeight));
	c.x2 = static_cast<int32_t>(std::clamp<int64_t>(x2, 0, screenWidth));
	c.y2 = static_cast<int32_t>(std::clamp<int64_t>(y2, 0, screenHeight));
	if (c.Empty()) c = MovieClip{};
	return c;
}

// Gives frame times counted from the first frame, each later than the one before. A timestamp that
// does not move forward is replaced by the last time plus the duration: 500, 540, 540 at 40 ms
// give 0, 40, 80.
int64_t FrameClock::Next(std::optional<int64_t> ptsMs, int64_t durationMs) {
	// At least 1 ms, so the time moves on even when the duration is zero or negative.
	durationMs = std::max<int64_t>(durationMs, 1);
	int64_t t;
	if (!started) {
		started = true;
		origin = ptsMs.value_or(0);
		t = 0;
	} else if (ptsMs && *ptsMs - origin > last) {
		t = *ptsMs - origin;
	} else {
		t = last + durationMs;
	}
	last = t;
	return t;
}

namespace {

struct Tap {
	int32_t i0, i1;  // source indices
	uint32_t f;      // weight of i1, in 1/256
};

// The taps for destination positions [from, to) of a span of n over s source pixels.
void MakeTaps(std::vector<Tap> &taps, int64_t first, int64_t count, int64_t n, int64_t s) {
	taps.resize(static_cast<size_t>(count));
	for (int64_t k = 0; k < count; ++k) {
		int64_t d = first + k;
		// (d + 0.5) * s / n - 0.5 in 1/256 of a pixel
		int64_t pos = ((2 * d + 1) * s * 256) / (2 * n) - 128;
		// Positions beyond the outer pixel centres take the edge pixel. For 2 pixels over 4, the
		// positions -64, 64, 192, 320 become 0, 64, 192, 256.
		pos = std::clamp<int64_t>(pos, 0, (s - 1) * 256);
		Tap t;
		t.i0 = static_cast<int32_t>(pos >> 8);
		t.f = static_cast<uint32_t>(pos & 255);
		// The last source pixel is its own neighbour, so nothing past the row or column is read.
		t.i1 = std::min<int32_t>(t.i0 + 1, static_cast<int32_t>(s - 1));
		taps[static_cast<size_t>(k)] = t;
	}
}

}  // namespace

void StretchFrame(const FrameImage &frame, const MovieRect &rect, Surface &dst) {
	if (frame.width <= 0 || frame.height <= 0 || dst.depth != 24) return;
	MovieClip c = ClipMovieRect(rect, dst.width, dst.height);
	if (c.Empty()) return;
	thread_local std::vector<Tap> cols, rows;
	// Taps are counted from the unclipped rectangle, so clipping cuts the picture without changing
	// its scale: x -100 starts at position 100.
	MakeTaps(cols, c.x1 - int64_t{rect.x}, c.x2 - c.x1, rect.width, frame.width);
	MakeTaps(rows, c.y1 - int64_t{rect.y}, c.y2 - c.y1, rect.height, frame.height);
	for (int32_t y = c.y1; y < c.y2; ++y) {
		const Tap &ty = rows[static_cast<size_t>(y - c.y1)];
		const uint8_t *r0 = frame.pixels + static_cast<size_t>(ty.i0) * frame.stride;
		const uint8_t *r1 = frame.pixels + static_cast<size_t>(ty.i1) * frame.stride;
		uint32_t fy = ty.f, gy = 256 - fy;
		uint8_t *out = dst.Row(y) + static_cast<size_t>(c.x1) * 3;
		for (const Tap &tx : cols) {
			uint32_t fx = tx.f, gx = 256 - fx;
			const uint8_t *a = r0 + tx.i0 * 3, *b = r0 + tx.i1 * 3;
			const uint8_t *p = r1 + tx.i0 * 3, *q = r1 + tx.i1 * 3;
			// Each pair of weights sums to 256, so both passes scale by 65536; adding 32768 before
			// the shift rounds to nearest, and the sum fits in 32 bits.
			for (int ch = 0; ch < 3; ++ch) {
				uint32_t top = a[ch] * gx + b[ch] * fx;
				uint32_t bottom = p[ch] * gx + q[ch] * fx;
				*out++ = static_cast<uint8_t>((top * gy + bottom * fy + 32768) >> 16);
			}
		}
	}
}

// The same curve as GainOfAttenuation, computed directly: 40 gives about 0.316.
double MovieGain(int32_t attenuation) {
	if (attenuation >= 100) return 0.0;
	if (attenuation <= 0) return 1.0;
	return std::pow(10.0, -attenuation / 80.0);
}

}  // namespace velmarin
