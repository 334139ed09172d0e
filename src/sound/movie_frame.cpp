// sound/movie_frame.cpp: frame times, the movie rectangle and the stretch.
#include "sound/movie_frame.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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
	int32_t i0, i1;   // source indices
	uint32_t f;       // weight of i1, in 1/256
	uint32_t o0, o1;  // byte offsets of i0 and i1 in a row of 3-byte pixels
};

// The taps for destination positions [from, to) of a span of n over s source pixels.
void MakeTaps(std::vector<Tap> &taps, int64_t first, int64_t count, int64_t n, int64_t s) {
	taps.resize(static_cast<size_t>(count));
	for (int64_t k = 0; k < count; ++k) {
		int64_t d = first + k;
		// (d + 0.5) * s / n - 0.5 in 1/256 of a pixel
		int64_t pos = ((2 * d + 1) * s * 256) / (2 * n) - 128;
		pos = std::clamp<int64_t>(pos, 0, (s - 1) * 256);
		Tap t;
		t.i0 = static_cast<int32_t>(pos >> 8);
		t.f = static_cast<uint32_t>(pos & 255);
		t.i1 = std::min<int32_t>(t.i0 + 1, static_cast<int32_t>(s - 1));
		t.o0 = static_cast<uint32_t>(t.i0) * 3;
		t.o1 = static_cast<uint32_t>(t.i1) * 3;
		taps[static_cast<size_t>(k)] = t;
	}
}

// The horizontal blends of one source row for the destination columns:
// a * (256 - fx) + b * fx per channel, as the stretch sums them.
void BlendRow(const uint8_t *row, const std::vector<Tap> &cols, uint32_t *out) {
	for (const Tap &tx : cols) {
		uint32_t fx = tx.f, gx = 256 - fx;
		const uint8_t *a = row + tx.o0, *b = row + tx.o1;
		out[0] = a[0] * gx + b[0] * fx;
		out[1] = a[1] * gx + b[1] * fx;
		out[2] = a[2] * gx + b[2] * fx;
		out += 3;
	}
}

}  // namespace

void StretchFrame(const FrameImage &frame, const MovieRect &rect, Surface &dst) {
	if (frame.width <= 0 || frame.height <= 0 || dst.depth != 24) return;
	MovieClip c = ClipMovieRect(rect, dst.width, dst.height);
	if (c.Empty()) return;
	if (rect.width == frame.width && rect.height == frame.height) {
		// At the same size every sample falls on a source pixel: a copy.
		size_t bytes = static_cast<size_t>(c.x2 - c.x1) * 3;
		for (int32_t y = c.y1; y < c.y2; ++y)
			std::memcpy(
			    dst.Row(y) + static_cast<size_t>(c.x1) * 3,
			    frame.pixels + static_cast<size_t>(y - rect.y) * frame.stride + static_cast<size_t>(c.x1 - rect.x) * 3,
			    bytes);
		return;
	}
	thread_local std::vector<Tap> cols, rows;
	MakeTaps(cols, c.x1 - int64_t{rect.x}, c.x2 - c.x1, rect.width, frame.width);
	MakeTaps(rows, c.y1 - int64_t{rect.y}, c.y2 - c.y1, rect.height, frame.height);
	// Each source row is blended across once and kept while the rows below
	// it in the picture still need it (two at a time).
	size_t n = cols.size() * 3;
	thread_local std::vector<uint32_t> blend[2];
	blend[0].resize(n);
	blend[1].resize(n);
	int32_t held[2] = {-1, -1};
	auto rowBlend = [&](int32_t i, int32_t keep) -> const uint32_t * {
		for (int k = 0; k < 2; ++k)
			if (held[k] == i) return blend[k].data();
		int k = held[0] == keep ? 1 : 0;
		BlendRow(frame.pixels + static_cast<size_t>(i) * frame.stride, cols, blend[k].data());
		held[k] = i;
		return blend[k].data();
	};
	for (int32_t y = c.y1; y < c.y2; ++y) {
		const Tap &ty = rows[static_cast<size_t>(y - c.y1)];
		const uint32_t *top = rowBlend(ty.i0, ty.i1);
		const uint32_t *bottom = rowBlend(ty.i1, ty.i0);
		uint32_t fy = ty.f, gy = 256 - fy;
		uint8_t *out = dst.Row(y) + static_cast<size_t>(c.x1) * 3;
		for (size_t k = 0; k < n; ++k) out[k] = static_cast<uint8_t>((top[k] * gy + bottom[k] * fy + 32768) >> 16);
	}
}

// The same curve as GainOfAttenuation, computed directly: 40 gives about 0.316.
double MovieGain(int32_t attenuation) {
	if (attenuation >= 100) return 0.0;
	if (attenuation <= 0) return 1.0;
	return std::pow(10.0, -attenuation / 80.0);
}

}  // namespace velmarin
