// interaction/panel_paint.cpp: fills, frames and text of the engine's panels.
#include "interaction/panel_paint.h"

#include <algorithm>

#include "app/engine.h"
#include "common/sjis.h"
#include "text/font.h"

namespace velmarin {

// Text is measured and drawn here in half-width and full-width cells, and rectangles are filled in
// one grey, straight into a picture's pixels. Measuring and drawing must step through the bytes
// alike, or centred and highlighted captions would no longer fit their boxes. Frames are built
// from fills, and both fills and text are clipped to the picture, so callers may pass places
// partly outside it.
int PanelTextWidth(const std::string &t, int glyph) {
	int w = 0;
	for (size_t i = 0; i < t.size(); ++i) {
		if (IsSjisLead(static_cast<uint8_t>(t[i])) && i + 1 < t.size()) {
			w += glyph;
			++i;
		} else {
			w += glyph / 2;
		}
	}
	return w;
}

void PanelFill(Surface &s, int x1, int y1, int x2, int y2, uint8_t grey) {
	for (int y = std::max(y1, 0); y < std::min(y2, s.height); ++y) {
		// Rows are stored bottom-up: in a picture 100 high, y 0 is stored row 99. A pixel is three
		// equal bytes.
		uint8_t *row = s.pixels.data() + static_cast<size_t>(s.height - 1 - y) * s.stride;
		for (int x = std::max(x1, 0); x < std::min(x2, s.width); ++x) row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = grey;
	}
}

void PanelFrame(Surface &s, int x, int y, int w, int h, uint8_t grey) {
	PanelFill(s, x, y, x + w, y + 1, grey);
	PanelFill(s, x, y + h - 1, x + w, y + h, grey);
	PanelFill(s, x, y, x + 1, y + h, grey);
	PanelFill(s, x + w - 1, y, x + w, y + h, grey);
}

void PanelText(Engine &e, Surface &s, const std::string &text, int x, int y, int clipLeft, int clipRight, int glyphW,
               int glyphH) {
	const std::string face = Sj("ＭＳ ゴシック");
	if (glyphW < 2 || glyphH < 1) return;
	for (size_t i = 0; i < text.size();) {
		uint8_t b = static_cast<uint8_t>(text[i]);
		// A lead byte at the very end has no partner and is drawn as a half-width cell, so the
		// byte after the text is not read.
		bool wide = IsSjisLead(b) && i + 1 < text.size();
		uint8_t b2 = wide ? static_cast<uint8_t>(text[i + 1]) : ' ';
		int w = wide ? glyphW : glyphW / 2;
		// Cells wholly outside the clip range are not rendered, though x still moves on.
		if (x + w > clipLeft && x < clipRight) {
			const CellCoverage &cell = RenderCell(e.fonts, face, glyphW, glyphH, GlyphStyle{}, b, b2);
			for (int j = 0; j < cell.height; ++j) {
				int sy = y + j;
				if (sy < 0 || sy >= s.height) continue;
				uint8_t *row = s.pixels.data() + static_cast<size_t>(s.height - 1 - sy) * s.stride;
				for (int k = 0; k < std::min(w, cell.width); ++k) {
					int sx = x + k;
					if (sx < std::max(clipLeft, 0) || sx >= std::min(clipRight, s.width)) continue;
					if (cell.k[static_cast<size_t>(j) * cell.width + k] < 128) continue;
					row[3 * sx] = row[3 * sx + 1] = row[3 * sx + 2] = 0;
				}
			}
		}
		x += w;
		i += wide ? 2 : 1;
	}
}

}  // namespace velmarin
