// graphics/shake.cpp: quake, quakex, quakey, flushout and yugami.
#include "graphics/shake.h"

#include <algorithm>
#include <cstring>

#include "app/engine.h"
#include "interaction/waiting.h"
#include "graphics/effects.h"
#include "graphics/scene.h"
#include "platform/platform.h"
#include "script/operands.h"

namespace velmarin {

uint32_t NextShakeRandom(Engine &e) {
	// xorshift64*: any uniform source will do; this one is the engine's own,
	// so a shake leaves the script's random numbers as they were.
	uint64_t &x = e.effects.shakeRandom;
	// A zero state would stay zero through all the shifts and every number would be 0, so it is
	// seeded here on first use.
	if (x == 0) x = 0x9E3779B97F4A7C15ull;
	x ^= x >> 12;
	x ^= x << 25;
	x ^= x >> 27;
	// Only the result is multiplied; the stored state stays the plain shifted value. The upper
	// half of the product is returned.
	return static_cast<uint32_t>((x * 0x2545F4914F6CDD1Dull) >> 32);
}

namespace {

// The window shows the display picture moved by (dx, dy), black where it uncovers.
void DrawShifted(Engine &e, int dx, int dy) {
	Scene &s = e.scene;
	Surface &win = s.window;
	const Surface &disp = s.display;
	int w = std::min(win.width, disp.width), h = std::min(win.height, disp.height);
	// A shift by the full size already leaves the window black, so larger ones add nothing, and
	// the column sums below stay small.
	dx = std::clamp(dx, -w, w);
	dy = std::clamp(dy, -h, h);
	for (int y = 0; y < h; ++y) {
		uint8_t *row = win.Row(y);
		int sy = y - dy;
		if (sy < 0 || sy >= h) {
			std::memset(row, 0, 3 * static_cast<size_t>(w));
			continue;
		}
		const uint8_t *src = disp.Row(sy);
		// With w = 640, dx = 8 fills columns 8 to 639 from source column 0 on; dx = -8 fills 0 to
		// 631 from source column 8 on, and the last 8 turn black.
		int from = std::max(0, dx), to = std::min(w, w + dx);  // columns that show the picture
		if (from > 0) std::memset(row, 0, 3 * static_cast<size_t>(from));
		if (to > from) std::memcpy(row + 3 * from, src + 3 * (from - dx), 3 * static_cast<size_t>(to - from));
		if (to < w) std::memset(row + 3 * std::max(to, 0), 0, 3 * static_cast<size_t>(w - std::max(to, 0)));
	}
	PresentWindow(e, PixelRect{0, 0, w - 1, h - 1});
}

void DampedShake(Engine &e, bool horizontal) {
	int32_t n = ReadExpression(e);
	ExpectComma(e.script);
	int32_t t = ReadExpression(e);
	// Tested only after both operands are read, so the script position is past the whole command
	// even when nothing shakes.
	if (n <= 0) return;
	int extent = horizontal ? e.app.screenWidth : e.app.screenHeight;
	int unit = horizontal ? 4 : 3;  // the step; the extent is four steps
	// Mended: the amplitude is held to the screen and the frames to one per
	// millisecond of the duration.
	n = std::min({n, std::max(1, extent / (4 * unit)), std::max<int32_t>(1, t / 16)});
	int64_t frame = t > 0 ? t / (16 * n) : 0;
	uint32_t start = platform::NowMs();
	int64_t count = 0;
	for (int k = n; k >= 1; --k) {
		int s = unit * k, ext = 4 * unit * k;
		// One full swing in 16 steps. For k = 1 sideways: 0, 4, 8, 12, 16, 12, 8, 4, 0, -4, -8,
		// -12, -16, -12, -8, -4. Each lower k swings less far, which damps the shake.
		int offsets[16];
		for (int i = 0; i < 4; ++i) {
			offsets[i] = i * s;
			offsets[4 + i] = ext - i * s;
			offsets[8 + i] = -i * s;
			offsets[12 + i] = -(ext - i * s);
		}
		for (int offset : offsets) {
			DrawShifted(e, horizontal ? offset : 0, horizontal ? 0 : offset);
			// Each wait is given its offset from the common start, not from the frame before. When
			// it ends early the picture is put back in place first.
			if (!WaitUntil(e, start, ++count * frame)) {
				DrawShifted(e, 0, 0);
				return;
			}
		}
	}
	DrawShifted(e, 0, 0);
}

void ZoomToWhite(Engine &e) {
	int32_t t = ReadExpression(e);
	Scene &s = e.scene;
	int w = e.app.screenWidth, h = e.app.screenHeight;
	Surface &work = s.work.surface;
	int64_t frame = t > 0 ? t / 27 : 0;
	uint32_t start = platform::NowMs();
	PixelRect all{0, 0, w - 1, h - 1};
	for (int i = 4; i <= 31; ++i) {
		// The source area shrinks around the centre: on a 640 wide screen it is 480 wide from
		// column 80 at i = 4, and 61 wide from column 290 at i = 31. The brightness added grows
		// from 32 to 248.
		int left = w / 2 - (3 * w / 2) / i, top = h / 2 - (3 * h / 2) / i;
		int rw = 3 * w / i, rh = 3 * h / i;
		int add = 8 * i;
		for (int y = 0; y < h; ++y) {
			const uint8_t *src = s.display.Row(std::clamp(top + y * rh / h, 0, h - 1));
			uint8_t *out = work.Row(y);
			for (int x = 0; x < w; ++x) {
				const uint8_t *p = src + 3 * std::clamp(left + x * rw / w, 0, w - 1);
				for (int c = 0; c < 3; ++c) out[3 * x + c] = static_cast<uint8_t>(std::min(255, p[c] + add));
			}
		}
		s.work.mode = kModeCopy;
		// The composition still holds the earlier frames, so drawing at alpha 64 mixes the new one
		// into them. The alpha goes back to -1, no alpha, right after.
		s.work.alpha = 64;
		DrawPicture(s.work, s.composition.surface, nullptr, 0, 0);
		s.work.alpha = -1;
		CopyRect(s.window, s.composition.surface, all);
		PresentWindow(e, all);
		if (!WaitUntil(e, start, (i - 3) * frame)) break;
	}
	// Reached after an early end as well, so the screen pictures end up white either way.
	FillRect(s.display, all, 255, 255, 255);
	FillRect(s.composition.surface, all, 255, 255, 255);
	FillRect(work, all, 255, 255, 255);
	// The pixels no longer match any tag, so the tags are emptied with them.
	s.composition.tag.clear();
	s.work.tag.clear();
	PaintWindow(e, all);
}

}  // namespace

void CmdQuake(Engine &e) {
	int32_t a = ReadExpression(e);
	ExpectComma(e.script);
	int32_t t = ReadExpression(e);
	// One frame for each full 100 ms: t = 250 gives 2 frames, and below 100 only the final redraw
	// at rest happens.
	int frames = t > 0 ? t / 100 : 0;
	// Mended: the offsets are held to the screen.
	int64_t amp = std::clamp<int64_t>(a, -std::max(e.app.screenWidth, e.app.screenHeight),
	                                  std::max(e.app.screenWidth, e.app.screenHeight));
	uint32_t start = platform::NowMs();
	for (int i = 0; i < frames; ++i) {
		// The remainder less 3 lies in -3 to 3, so an amplitude of 5 gives shifts from -15 to 15
		// in steps of 5.
		int dx = static_cast<int>(amp * (static_cast<int>(NextShakeRandom(e) % 7) - 3));
		int dy = static_cast<int>(amp * (static_cast<int>(NextShakeRandom(e) % 7) - 3));
		DrawShifted(e, dx, dy);
		if (!WaitUntil(e, start, (i + 1) * int64_t{100})) break;
	}
	DrawShifted(e, 0, 0);
}

void CmdQuakex(Engine &e) { DampedShake(e, true); }
void CmdQuakey(Engine &e) { DampedShake(e, false); }
void CmdFlushout(Engine &e) { ZoomToWhite(e); }
void CmdYugami(Engine &e) { ZoomToWhite(e); }

}  // namespace velmarin
