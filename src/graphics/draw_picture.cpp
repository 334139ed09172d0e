// graphics/draw_picture.cpp: DrawPicture and the rectangle helpers.
#include "graphics/draw_picture.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "graphics/effect_kernels.h"

namespace velmarin {

namespace {

struct Key {
	bool useKey = false;
	bool byIndex = false;  // 8-bit pictures compare palette indices
	uint8_t index = 0;
	uint8_t blue = 0, green = 0, red = 0;
};

Key KeyOf(const Picture &p, bool eightBit) {
	Key k;
	const Surface &s = p.surface;
	if (p.mode != kModeLeftTopKey && p.mode != kModeColourKey && p.mode != kModeRightTopKey) return k;
	k.useKey = true;
	k.byIndex = eightBit;
	if (p.mode == kModeColourKey) {
		k.index = static_cast<uint8_t>(p.keyIndex);
		k.blue = static_cast<uint8_t>(p.keyBlue);
		k.green = static_cast<uint8_t>(p.keyGreen);
		k.red = static_cast<uint8_t>(p.keyRed);
		return k;
	}
	// The key of the corner of the whole picture, not of the current cell.
	int x = p.mode == kModeLeftTopKey ? 0 : s.width - 1;
	const uint8_t *row = s.Row(0);
	if (eightBit) {
		k.index = row[x];
	} else {
		k.blue = row[3 * x];
		k.green = row[3 * x + 1];
		k.red = row[3 * x + 2];
	}
	return k;
}

// Weights of the mask blend: w = m without alpha, else w = 255 - M(255 - m, alpha).
const uint8_t *MaskTable(int alpha, std::array<uint8_t, 256> &table) {
	for (int m = 0; m < 256; ++m)
		table[m] = alpha < 0 ? static_cast<uint8_t>(m) : static_cast<uint8_t>(255 - Product(255 - m, alpha));
	return table.data();
}

void DrawEightBit(const Picture &p, const Key &key, int alpha, uint8_t *dst, const uint8_t *src, int width) {
	const uint8_t *pal = p.surface.palette.data();
	for (int i = 0; i < width; ++i, dst += 3) {
		uint8_t index = src[i];
		if (key.useKey && index == key.index) continue;
		const uint8_t *c = pal + 4 * index;
		if (alpha < 0) {
			dst[0] = c[0];
			dst[1] = c[1];
			dst[2] = c[2];
		} else {
			for (int ch = 0; ch < 3; ++ch)
				dst[ch] = static_cast<uint8_t>(Product(c[ch], alpha) + Product(dst[ch], 255 - alpha));
		}
	}
}

}  // namespace

void DrawPicture(Picture &p, Surface &dst, const PixelRect *clip, int x, int y) {
	if (dst.depth != 24 || dst.Empty() || !p.HasSurface() || p.cellCount < 1) return;
	PixelRect c = clip ? *clip : PixelRect{0, 0, dst.width - 1, dst.height - 1};
	c.x1 = std::max(c.x1, 0);
	c.y1 = std::max(c.y1, 0);
	c.x2 = std::min(c.x2, dst.width - 1);
	c.y2 = std::min(c.y2, dst.height - 1);
	if (p.currentCell >= p.cellCount) p.currentCell = p.cellCount - 1;
	int cell = std::max(p.currentCell, 0);  // Mended: a negative cell would read before the picture

	const Surface &s = p.surface;
	bool eightBit = s.depth == 8 && s.palette.size() >= 4 * kPaletteSize;
	if (s.depth != 24 && !eightBit) return;
	if (p.mode == kModeMask && eightBit) return;

	int cellWidth = s.width / p.cellCount;
	int visible = p.mode == kModeMask ? cellWidth / 2 : cellWidth;
	// Clipped in 64 bits: x and y may be any value a script gave.
	int64_t srcX64 = int64_t{cell} * cellWidth, srcY64 = 0;
	int64_t x64 = x, y64 = y, width64 = visible, height64 = s.height;
	if (x64 < c.x1) {
		srcX64 += c.x1 - x64;
		width64 -= c.x1 - x64;
		x64 = c.x1;
	}
	if (y64 < c.y1) {
		srcY64 += c.y1 - y64;
		height64 -= c.y1 - y64;
		y64 = c.y1;
	}
	if (x64 + width64 - 1 > c.x2) width64 = c.x2 - x64 + 1;
	if (y64 + height64 - 1 > c.y2) height64 = c.y2 - y64 + 1;
	if (width64 < 1 || height64 < 1) return;
	// Now inside the destination and the picture: every value fits an int.
	int srcX = static_cast<int>(srcX64), srcY = static_cast<int>(srcY64);
	int width = static_cast<int>(width64), height = static_cast<int>(height64);
	x = static_cast<int>(x64);
	y = static_cast<int>(y64);

	// Our choice: an alpha outside -1 ... 255 (lsp stores its operand as given)
	// is drawn clamped to 0 ... 255.
	int alpha = p.alpha == -1 ? -1 : std::clamp(p.alpha, 0, 255);
	Key key = KeyOf(p, eightBit);
	int bytes = width * 3;

	// A string sprite's blend needs its mask spread over the channels; the
	// ordinary mask blend reads the mask pixels as they are.
	std::array<uint8_t, 256> table;
	std::vector<uint8_t> weight;
	const uint8_t *maskTable = nullptr;
	if (p.mode == kModeMask && p.stringFlag) {
		weight.resize(static_cast<size_t>(bytes));
		// A string sprite's mask is scaled by alpha as well, so that alpha 0
		// leaves what lies behind it untouched.
		maskTable = MaskTable(alpha, table);
	}

	// Rows are visited in the order they lie in memory (surfaces keep the
	// bottom row first), which the caches and prefetchers follow best; a
	// picture drawn onto its own surface keeps the top-down order.
	bool upward = &s != &dst;
	if (!eightBit && !(p.mode == kModeMask && p.stringFlag)) {
		// One call for the whole block of rows: the first row visited and the
		// step to the next one in each surface.
		int first = upward ? height - 1 : 0;
		uint8_t *d = dst.Row(y + first) + 3 * x;
		const uint8_t *sp = s.Row(srcY + first) + 3 * srcX;
		const ptrdiff_t dstStep = upward ? dst.stride : -static_cast<ptrdiff_t>(dst.stride);
		const ptrdiff_t srcStep = upward ? s.stride : -static_cast<ptrdiff_t>(s.stride);
		if (p.mode == kModeMask) {
			kernels::BlendMaskedRows(d, dstStep, sp, sp + 3 * visible, srcStep, width, alpha, height);
		} else if (key.useKey) {
			if (alpha < 0) kernels::KeyCopyRows(d, dstStep, sp, srcStep, width, key.blue, key.green, key.red, height);
			else kernels::KeyBlendRows(d, dstStep, sp, srcStep, width, key.blue, key.green, key.red, alpha, height);
		} else if (alpha < 0) {
			for (int row = 0; row < height; ++row, d += dstStep, sp += srcStep)
				std::memcpy(d, sp, static_cast<size_t>(bytes));
		} else {
			kernels::BlendConstantRows(d, dstStep, sp, srcStep, alpha, bytes, height);
		}
		return;
	}
	for (int step = 0; step < height; ++step) {
		int row = upward ? height - 1 - step : step;
		uint8_t *d = dst.Row(y + row) + 3 * x;
		const uint8_t *srow = s.Row(srcY + row);
		if (eightBit) {
			DrawEightBit(p, key, alpha, d, srow + srcX, width);
			continue;
		}
		// A string sprite's rows.
		const uint8_t *sp = srow + 3 * srcX;
		kernels::ExpandMask(weight.data(), sp + 3 * visible, width, maskTable);
		if (alpha < 0) {
			kernels::AddWeighted(d, sp, weight.data(), bytes);
		} else {
			// min(255, M(d, m') + M(s, alpha)) with the scaled mask m'.
			uint8_t scaled[768];
			for (int done = 0; done < bytes; done += 768) {
				int n = std::min(768, bytes - done);
				for (int i = 0; i < n; ++i) scaled[i] = Product(sp[done + i], static_cast<uint32_t>(alpha));
				kernels::AddWeighted(d + done, scaled, weight.data() + done, n);
			}
		}
	}
}

void FillRect(Surface &s, PixelRect r, uint8_t blue, uint8_t green, uint8_t red) {
	r.x1 = std::max(r.x1, 0);
	r.y1 = std::max(r.y1, 0);
	r.x2 = std::min(r.x2, s.width - 1);
	r.y2 = std::min(r.y2, s.height - 1);
	if (r.x1 > r.x2 || r.y1 > r.y2 || s.depth != 24) return;
	for (int y = r.y1; y <= r.y2; ++y) {
		uint8_t *d = s.Row(y) + 3 * r.x1;
		if (blue == green && green == red) {
			std::memset(d, blue, static_cast<size_t>(r.x2 - r.x1 + 1) * 3);
			continue;
		}
		for (int x = r.x1; x <= r.x2; ++x, d += 3) {
			d[0] = blue;
			d[1] = green;
			d[2] = red;
		}
	}
}

void CopyRect(Surface &dst, const Surface &src, PixelRect r) {
	r.x1 = std::max(r.x1, 0);
	r.y1 = std::max(r.y1, 0);
	r.x2 = std::min({r.x2, dst.width - 1, src.width - 1});
	r.y2 = std::min({r.y2, dst.height - 1, src.height - 1});
	if (r.x1 > r.x2 || r.y1 > r.y2 || dst.depth != 24 || src.depth != 24) return;
	for (int y = r.y2; y >= r.y1; --y)  // the order rows lie in memory
		std::memcpy(dst.Row(y) + 3 * r.x1, src.Row(y) + 3 * r.x1, static_cast<size_t>(r.x2 - r.x1 + 1) * 3);
}

void CopyRectTwice(Surface &first, Surface &second, const Surface &src, PixelRect r) {
	if (first.width != src.width || second.width != src.width || first.height != src.height || second.height != src.height) {
		CopyRect(first, src, r);
		CopyRect(second, src, r);
		return;
	}
	r.x1 = std::max(r.x1, 0);
	r.y1 = std::max(r.y1, 0);
	r.x2 = std::min(r.x2, src.width - 1);
	r.y2 = std::min(r.y2, src.height - 1);
	if (r.x1 > r.x2 || r.y1 > r.y2 || first.depth != 24 || second.depth != 24 || src.depth != 24) return;
	const size_t bytes = static_cast<size_t>(r.x2 - r.x1 + 1) * 3;
	for (int y = r.y2; y >= r.y1; --y) {  // the order rows lie in memory
		const uint8_t *row = src.Row(y) + 3 * r.x1;
		std::memcpy(first.Row(y) + 3 * r.x1, row, bytes);
		std::memcpy(second.Row(y) + 3 * r.x1, row, bytes);
	}
}

}  // namespace velmarin
