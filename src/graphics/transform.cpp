// graphics/transform.cpp: transformed drawing.
//
// Each destination row of the bounding box maps onto one run of source
// pixels (the turned picture is convex, so the pixels that land inside it
// form one run); the run is gathered into a one-row picture of the same
// mode, keys and alpha and drawn with DrawPicture, so every blend is the
// one DrawPicture uses.
#include "graphics/transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace velmarin {

namespace {

int64_t Fixed(double v) { return static_cast<int64_t>(std::llround(v * 65536.0)); }

}  // namespace

InverseMap ScaleRotateMap(int32_t scaleX, int32_t scaleY, int32_t angle) {
	InverseMap m;
	if (scaleX == 0 || scaleY == 0) return m;
	const double a = angle * 3.14159265358979323846 / 180.0;
	const double c = std::cos(a), s = std::sin(a);
	m.m00 = Fixed(c * 100.0 / scaleX);
	m.m01 = Fixed(s * 100.0 / scaleX);
	m.m10 = Fixed(-s * 100.0 / scaleY);
	m.m11 = Fixed(c * 100.0 / scaleY);
	m.valid = true;
	return m;
}

InverseMap MatrixMap(int32_t a, int32_t b, int32_t c, int32_t d) {
	InverseMap m;
	const double det = (static_cast<double>(a) * d - static_cast<double>(b) * c) / 1e6;
	if (std::fabs(det) < 0.001) return m;
	m.m00 = Fixed(d / 1000.0 / det);
	m.m01 = Fixed(-b / 1000.0 / det);
	m.m10 = Fixed(-c / 1000.0 / det);
	m.m11 = Fixed(a / 1000.0 / det);
	m.valid = true;
	return m;
}

namespace {

// The forward image of the source corners: the destination bounding box.
bool BoundingBox(const InverseMap &m, int w, int h, int x, int y, PixelRect &box) {
	const double i00 = m.m00 / 65536.0, i01 = m.m01 / 65536.0, i10 = m.m10 / 65536.0, i11 = m.m11 / 65536.0;
	const double det = i00 * i11 - i01 * i10;
	if (det == 0 || !std::isfinite(det)) return false;
	const double f00 = i11 / det, f01 = -i01 / det, f10 = -i10 / det, f11 = i00 / det;
	double x1 = 1e300, y1 = 1e300, x2 = -1e300, y2 = -1e300;
	for (double su : {-(w / 2) - 1.0, w - w / 2 + 1.0})
		for (double sv : {-(h / 2) - 1.0, h - h / 2 + 1.0}) {
			double dx = f00 * su + f01 * sv, dy = f10 * su + f11 * sv;
			x1 = std::min(x1, dx), x2 = std::max(x2, dx), y1 = std::min(y1, dy), y2 = std::max(y2, dy);
		}
	auto clampTo = [](double v) { return static_cast<int>(std::clamp(v, -1e9, 1e9)); };
	box = PixelRect{clampTo(x + std::floor(x1) - 1), clampTo(y + std::floor(y1) - 1), clampTo(x + std::ceil(x2) + 1),
	                clampTo(y + std::ceil(y2) + 1)};
	return true;
}

// Sets a one-row picture up with the source's mode, keys and alpha; the
// corner keys become the colour key they stand for.
void PrepareRow(const Picture &p, Picture &row, bool eightBit) {
	row.mode = p.mode;
	row.alpha = p.alpha;
	row.stringFlag = p.stringFlag;
	row.cellCount = 1;
	row.currentCell = 0;
	row.keyRed = p.keyRed, row.keyGreen = p.keyGreen, row.keyBlue = p.keyBlue, row.keyIndex = p.keyIndex;
	const Surface &s = p.surface;
	if (p.mode == kModeLeftTopKey || p.mode == kModeRightTopKey) {
		int kx = p.mode == kModeLeftTopKey ? 0 : s.width - 1;
		const uint8_t *r = s.Row(0);
		if (eightBit) {
			row.keyIndex = r[kx];
		} else {
			row.keyBlue = r[3 * kx], row.keyGreen = r[3 * kx + 1], row.keyRed = r[3 * kx + 2];
		}
		row.mode = kModeColourKey;
	}
	row.surface.depth = eightBit ? 8 : 24;
	row.surface.height = 1;
	if (eightBit) row.surface.palette = s.palette;
}

}  // namespace

void DrawTransformed(Picture &p, Surface &dst, int x, int y, const InverseMap &m) {
	if (!m.valid || dst.depth != 24 || dst.Empty() || !p.HasSurface() || p.cellCount < 1) return;
	const Surface &s = p.surface;
	const bool eightBit = s.depth == 8 && s.palette.size() >= 4 * kPaletteSize;
	if (s.depth != 24 && !eightBit) return;
	if (p.mode == kModeMask && eightBit) return;
	if (p.currentCell >= p.cellCount) p.currentCell = p.cellCount - 1;
	const int cell = std::max(p.currentCell, 0);
	const int cellWidth = s.width / p.cellCount;
	const int w = p.mode == kModeMask ? cellWidth / 2 : cellWidth, h = s.height;
	if (w < 1 || h < 1) return;
	const int originX = cell * cellWidth;
	PixelRect box;
	if (!BoundingBox(m, w, h, x, y, box)) return;
	box.x1 = std::max(box.x1, 0), box.y1 = std::max(box.y1, 0);
	box.x2 = std::min(box.x2, dst.width - 1), box.y2 = std::min(box.y2, dst.height - 1);
	if (box.x1 > box.x2 || box.y1 > box.y2) return;

	Picture row;
	PrepareRow(p, row, eightBit);
	const int bytes = eightBit ? 1 : 3;
	const bool mask = p.mode == kModeMask;
	// Offsets from the centre in 64 bits: a centre far off the screen is allowed.
	const int64_t cx = x, cy = y;
	for (int dy = box.y1; dy <= box.y2; ++dy) {
		int first = -1, last = -1;
		for (int dx = box.x1; dx <= box.x2; ++dx) {
			int64_t sx, sy;
			SourcePixel(m, w, h, dx - cx, dy - cy, sx, sy);
			bool inside = sx >= 0 && sx < w && sy >= 0 && sy < h;
			if (inside) {
				if (first < 0) first = dx;
				last = dx;
			} else if (first >= 0) {
				break;
			}
		}
		if (first < 0) continue;
		const int n = last - first + 1;
		Surface &rs = row.surface;
		rs.width = mask ? 2 * n : n;
		rs.stride = static_cast<int>(RowStride(rs.width, rs.depth));
		rs.pixels.resize(static_cast<size_t>(rs.stride));
		for (int i = 0; i < n; ++i) {
			int64_t sx, sy;
			SourcePixel(m, w, h, first + i - cx, dy - cy, sx, sy);
			const uint8_t *src = s.Row(static_cast<int>(sy)) + bytes * (originX + sx);
			std::memcpy(rs.pixels.data() + bytes * i, src, static_cast<size_t>(bytes));
			if (mask) std::memcpy(rs.pixels.data() + 3 * (n + i), src + 3 * w, 3);
		}
		PixelRect clip{first, dy, last, dy};
		DrawPicture(row, dst, &clip, first, dy);
	}
}

}  // namespace velmarin
