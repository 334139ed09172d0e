// text/window_layer.cpp: drawing the text window into the composed screen.
#include "text/window_layer.h"

#include <algorithm>
#include <cstring>

#include "app/engine.h"
#include "graphics/surface.h"

namespace velmarin {

namespace {

// A rectangle inclusive at both ends, so one pixel has x1 == x2. DrawWindow keeps it inside the
// target and non-empty, and the drawing loops index rows by it without further checks.
struct Clip {
	int x1, y1, x2, y2;
	bool Has(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

// A windowColour of -1 copies the window picture, aligned to the window's top left corner; target
// pixels beyond the picture's size stay as they are. Any other value multiplies the pixels already
// in the target by that colour.
void DrawBackground(const TextWindow &w, Surface &target, const Clip &c) {
	if (w.game.windowColour == -1) {
		const Surface &pic = w.game.windowPicture.surface;
		if (pic.Empty()) return;
		for (int y = c.y1; y <= c.y2; ++y) {
			int py = y - w.game.y1;
			if (py < 0 || py >= pic.height) continue;
			uint8_t *dst = target.Row(y);
			const uint8_t *src = pic.Row(py);
			for (int x = c.x1; x <= c.x2; ++x) {
				int px = x - w.game.x1;
				if (px < 0 || px >= pic.width) continue;
				// An 8-bit picture goes through its palette of four-byte entries, of which three
				// bytes are copied.
				const uint8_t *s = pic.depth == 8 ? &pic.palette[4u * src[px]] : src + 3 * px;
				std::copy(s, s + 3, dst + 3 * x);
			}
		}
		return;
	}
	// Kept: a white filter leaves the background as it is.
	if ((w.game.windowColour & 0xFFFFFF) == 0xFFFFFF) return;
	// The lowest byte filters the pixel's first byte: 0x102030 gives 0x30, 0x20, 0x10.
	const uint8_t f[3] = {static_cast<uint8_t>(w.game.windowColour), static_cast<uint8_t>(w.game.windowColour >> 8),
	                      static_cast<uint8_t>(w.game.windowColour >> 16)};
	for (int y = c.y1; y <= c.y2; ++y) {
		uint8_t *p = target.Row(y) + 3 * c.x1;
		for (int x = c.x1; x <= c.x2; ++x, p += 3) {
			p[0] = Product(p[0], f[0]);
			p[1] = Product(p[1], f[1]);
			p[2] = Product(p[2], f[2]);
		}
	}
}

inline void Darken(uint8_t *p, uint8_t k) {
	const uint8_t keep = static_cast<uint8_t>(255 - k);
	p[0] = Product(p[0], keep);
	p[1] = Product(p[1], keep);
	p[2] = Product(p[2], keep);
}

// True when none of the eight coverage bytes from p has ink.
inline bool NoCoverage8(const uint8_t *p) {
	// memcpy because p can have any alignment.
	uint64_t v;
	std::memcpy(&v, p, sizeof v);
	return v == 0;
}

// The layer is indexed with screen coordinates, so one whose size differs from the target's is not
// drawn.
void DrawTextLayer(const TextWindow &w, const TextLayer &l, Surface &target, const Clip &c) {
	if (l.width != target.width || l.height != target.height || l.coverage.empty()) return;
	const bool shadow = w.game.shadow != 0;
	const bool offsetShadow = shadow && w.shadeOn;
	// Layer rows run bottom-up: with height 600, y = 0 is row 599.
	auto layerIndex = [&](int x, int y) { return static_cast<size_t>(l.height - 1 - y) * l.width + x; };
	// A separate pass before the text, so that no shadow darkens ink already drawn.
	if (offsetShadow) {
		// The offset is any value shadedistance gave: a shadow that falls
		// wholly outside the clip is not drawn, so sx and sy stay ints.
		const int64_t dx = w.shadeDx, dy = w.shadeDy;
		if (c.x1 + dx <= c.x2 && c.x2 + dx >= c.x1 && c.y1 + dy <= c.y2 && c.y2 + dy >= c.y1) {
			for (int y = c.y1; y <= c.y2; ++y) {
				const uint8_t *coverage = &l.coverage[layerIndex(0, y)];
				for (int x = c.x1; x <= c.x2; ++x) {
					// All eight pixels must lie inside the clip: with c.x2 = 799 the last x tested
					// is 792. The loop's own ++x completes the step of eight.
					if (x + 8 <= c.x2 + 1 && NoCoverage8(coverage + x)) {
						x += 7;
						continue;
					}
					uint8_t k = coverage[x];
					int sx = static_cast<int>(x + dx), sy = static_cast<int>(y + dy);
					if (k && c.Has(sx, sy)) Darken(target.Row(sy) + 3 * sx, k);
				}
			}
		}
	}
	for (int y = c.y1; y <= c.y2; ++y) {
		uint8_t *row = target.Row(y);
		const uint8_t *coverage = &l.coverage[layerIndex(0, y)];
		for (int x = c.x1; x <= c.x2; ++x) {
			if (x + 8 <= c.x2 + 1 && NoCoverage8(coverage + x)) {
				x += 7;  // eight pixels without ink
				continue;
			}
			size_t i = layerIndex(x, y);
			uint8_t k = coverage[x];
			if (!k) continue;
			uint8_t *p = row + 3 * x;
			const uint8_t *t = &l.colour[3 * i];
			const uint8_t keep = static_cast<uint8_t>(255 - k);
			// The layer's colour is added as stored, not scaled by k; the cap stops a sum such as
			// 300 from wrapping to 44.
			for (int ch = 0; ch < 3; ++ch) p[ch] = static_cast<uint8_t>(std::min(255, Product(p[ch], keep) + t[ch]));
			// The plain shadow falls one pixel to the right. Going left to right, that pixel's own
			// ink is drawn afterwards, over the shadow.
			if (shadow && !offsetShadow && x + 1 <= c.x2) Darken(p + 3, k);
		}
	}
}

}  // namespace

// Clips to the overlap of window, rectangle and target. windowShown is set only once that overlap
// is non-empty, even if no text follows.
void DrawWindow(Engine &e, Surface &target, int x1, int y1, int x2, int y2) {
	TextWindow &w = e.text.window;
	if (!w.game.textVisible || !w.game.windowLayerOn || target.depth != 24) return;
	Clip c{std::max({w.game.x1, x1, 0}), std::max({w.game.y1, y1, 0}), std::min({w.game.x2, x2, target.width - 1}),
	       std::min({w.game.y2, y2, target.height - 1})};
	if (c.x1 > c.x2 || c.y1 > c.y2) return;
	w.game.windowShown = 1;
	DrawBackground(w, target, c);
	// The backlog viewer shows its page in the text layer's place.
	if (e.text.game.log.backlogActive) DrawTextLayer(w, e.text.backlogLayer, target, c);
	else if (!w.game.textHidden) DrawTextLayer(w, e.text.layer, target, c);
}

bool WindowComposedBehindSprites(const Engine &e) { return e.text.window.windowBehind; }

}  // namespace velmarin
