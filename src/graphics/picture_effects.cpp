// graphics/picture_effects.cpp: masks and filters of image tags.
#include "graphics/picture_effects.h"

#include <algorithm>
#include <cstring>

#include "common/fatal.h"

namespace velmarin {
namespace {

// min(255, floor(byte * factor / 255)); a negative factor gives 0.
uint8_t Scale(uint8_t byte, int32_t factor) {
	int64_t v = int64_t{byte} * factor / 255;
	return static_cast<uint8_t>(std::clamp<int64_t>(v, 0, 255));
}

}  // namespace

Surface CombineWithMask(const Surface &picture, const Surface &mask) {
	const Surface colour = ConvertTo24(picture);
	const Surface maskColour = ConvertTo24(mask);
	const int w = colour.width, h = colour.height;
	Surface out = CreateSurface(2 * w, h);
	out.xPelsPerMeter = colour.xPelsPerMeter;
	out.yPelsPerMeter = colour.yPelsPerMeter;
	const int mw = std::min(w, maskColour.width), mh = std::min(h, maskColour.height);
	for (int y = 0; y < h; ++y) {
		std::memcpy(out.Row(y), colour.Row(y), static_cast<size_t>(w) * 3);
		if (y < mh) std::memcpy(out.Row(y) + 3 * w, maskColour.Row(y), static_cast<size_t>(mw) * 3);
	}
	return out;
}

void ApplyPictureFilters(Picture &p, const ImageTag &t) {
	if (!p.HasSurface() || (!t.hasBrightness && !t.colourFilter)) return;
	Surface &s = p.surface;
	if (t.colourFilter && s.depth != 24) ReportFatalU8("エラー", "フルカラー画像以外ではフィルタはかけられません");
	// Kept: only the first cell is filtered.
	const int width = p.VisibleCellWidth();
	if (t.hasBrightness) {
		if (s.depth == 8) {
			// Our choice: a palette picture is dimmed through its palette (the
			// whole picture), since its pixels are not colour bytes.
			for (int i = 0; i < kPaletteSize; ++i)
				for (int c = 0; c < 3; ++c) s.palette[4 * i + c] = Scale(s.palette[4 * i + c], t.brightness);
		} else {
			for (int y = 0; y < s.height; ++y) {
				uint8_t *row = s.Row(y);
				for (int x = 0; x < 3 * width; ++x) row[x] = Scale(row[x], t.brightness);
			}
		}
	}
	if (t.colourFilter) {
		for (int y = 0; y < s.height; ++y) {
			uint8_t *row = s.Row(y);
			for (int x = 0; x < width; ++x) {
				row[3 * x] = Scale(row[3 * x], t.filterBlue);
				row[3 * x + 1] = Scale(row[3 * x + 1], t.filterGreen);
				row[3 * x + 2] = Scale(row[3 * x + 2], t.filterRed);
			}
		}
	}
}

}  // namespace velmarin
