// graphics/screen_utilities.cpp: font2bmp, createdummy, grptest and
// panoramatest.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/engine.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "graphics/draw_picture.h"
#include "graphics/effects.h"
#include "graphics/picture_utilities.h"
#include "graphics/scene.h"
#include "graphics/utility_files.h"
#include "script/operands.h"
#include "text/font.h"

namespace velmarin {

namespace {

// Blends the coverage of a cell onto a 24-bit surface at (x, y) in `value`
// (a grey level), as display text blends its glyphs.
void BlendCell(Surface &s, const CellCoverage &cell, int x, int y, uint8_t value) {
	for (int j = 0; j < cell.height; ++j) {
		// Rows and columns outside the surface are skipped one by one, so a cell may hang over an
		// edge or lie wholly outside.
		if (y + j < 0 || y + j >= s.height) continue;
		uint8_t *row = s.Row(y + j);
		for (int i = 0; i < cell.width; ++i) {
			uint8_t k = cell.k[static_cast<size_t>(j) * cell.width + i];
			if (!k || x + i < 0 || x + i >= s.width) continue;
			uint8_t *p = row + 3 * (x + i);
			// The weights 255 - k and k add up to 255, so the old pixel fades out as the glyph
			// comes in; min keeps a sum above 255 from wrapping in the byte.
			for (int ch = 0; ch < 3; ++ch)
				p[ch] = static_cast<uint8_t>(std::min(255, Product(p[ch], 255 - k) + Product(value, k)));
		}
	}
}

}  // namespace

void CmdFont2bmp(Engine &e) {
	std::string face = ReadStringExpr(e);
	ExpectComma(e.script);
	int32_t w = ReadExpression(e);
	ExpectComma(e.script);
	int32_t h = ReadExpression(e);
	static const char kChars[] = " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ'.?!+-=*/<>[]^\\%&$\":";
	// The terminating null is not a character to draw, hence the - 1. With w = 16 the picture is
	// 57 * 16 = 912 pixels wide, and 'A', at index 11, starts at column 176.
	constexpr int kCount = sizeof kChars - 1;
	static_assert(kCount == 57);
	if (w < 1 || h < 1 || int64_t{w} * kCount * h > kMaxPicturePixels || w > 2048)
		ReportFatal(Sj("エラー"), SjFormat("%sの大きさ指定が間違っています。", "font2bmp"));
	Surface s = CreateSurface(kCount * w, h);
	// Each character a half-width cell w wide: the left half of a pair cell.
	for (int i = 0; i < kCount; ++i)
		BlendCell(s, RenderCell(e.fonts, face, 2 * w, h, {}, static_cast<uint8_t>(kChars[i]), ' '), i * w, 0, 255);
	WriteWholeBmp("testfont.bmp", s);
}

void CmdCreatedummy(Engine &e) {
	std::string file = ReadStringExpr(e);
	Surface s = CreateSurface(640, 480);
	FillRect(s, {0, 0, 639, 479}, 255, 255, 255);
	const std::string face = Sj("ＭＳ ゴシック");
	// Height 100, average character width 50: a pair of bytes is 100 wide.
	for (size_t i = 0; i < file.size(); i += 2) {
		// An odd last byte is paired with a blank: "abc" draws "ab" at column 0 and "c " at column
		// 100. Pairs from the eighth on start at column 700 or beyond and are clipped away by
		// BlendCell.
		uint8_t b1 = static_cast<uint8_t>(file[i]), b2 = i + 1 < file.size() ? static_cast<uint8_t>(file[i + 1]) : ' ';
		BlendCell(s, RenderCell(e.fonts, face, 100, 100, {}, b1, b2), static_cast<int>(i / 2) * 100, 180, 0);
	}
	// The operand is both the text drawn and the name of the file written.
	WriteWholeBmp(file, s);
}

// [SECTION] grptest

std::map<int, int64_t> DifferenceStatistics(const Surface &s) {
	std::map<int, int64_t> counts;
	for (int ch = 0; ch < 3; ++ch) {  // blue, green, red
		// Starts again for each channel but not for each row, so a row's first value is compared
		// with the last one of the row before. Values 10, 12, 12 count the differences 10, 2 and 0
		// once each.
		int previous = 0;
		for (int y = std::min(s.height, 480) - 1; y >= 0; --y) {  // the bottom row first, as stored
			const uint8_t *row = s.Row(y);
			for (int x = 0; x < std::min(s.width, 640); ++x) {
				int v = row[3 * x + ch];
				++counts[v - previous];
				previous = v;
			}
		}
	}
	// The map is ordered, so CmdGrptest lists the differences in ascending order, within -255 to
	// 255.
	return counts;
}

void CmdGrptest(Engine &e) {
	std::string tag = ReadStringExpr(e);
	Surface s = LoadNamedPicture(e, tag);
	Require24Bit(s, tag);
	if (s.width < 640 || s.height < 480)
		ReportFatal(Sj("エラー"), SjFormat("%sは640×480より小さい画像です。", tag.c_str()));
	// The picture's top-left area goes to the window at once.
	Surface &win = e.scene.window;
	// The corners are inclusive, hence the - 1 on each size. A small window or screen cuts only
	// what is shown; the statistics still cover 640 by 480.
	PixelRect r{0, 0, std::min({639, win.width - 1, e.app.screenWidth - 1}),
	            std::min({479, win.height - 1, e.app.screenHeight - 1})};
	CopyRect(win, s, r);
	PresentWindow(e, r);
	std::string out = SjFormat("\"%s\" 解析結果\r\n", tag.c_str());
	for (const auto &[difference, count] : DifferenceStatistics(s))
		out += SjFormat("%d = %lld\r\n", difference, static_cast<long long>(count));
	WriteWholeFile("out.txt", std::vector<uint8_t>(out.begin(), out.end()));
}

// [SECTION] panoramatest

void CmdPanoramatest(Engine &e) {
	Surface &comp = e.scene.composition.surface;
	const int w = std::min(comp.width, e.app.screenWidth), h = std::min(comp.height, e.app.screenHeight);
	// One column would make the divisor w - 1 below zero.
	if (w < 2 || h < 1) return;
	std::vector<int> from(static_cast<size_t>(w));
	for (int x = 0; x < w; ++x) {
		// Half a cosine wave maps 0 to w - 1 onto itself, stretching the sides and squeezing the
		// middle. With w = 641, column 160 reads from floor(640 * 0.2929 / 2) = 93.
		double c = std::cos(3.14159265358979323846 * x / (w - 1));
		from[static_cast<size_t>(x)] = std::clamp(static_cast<int>(std::floor((w - 1) * (1 - c) / 2)), 0, w - 1);
	}
	std::vector<uint8_t> old(static_cast<size_t>(w) * 3);
	for (int y = 0; y < h; ++y) {
		uint8_t *row = comp.Row(y);
		// The row is rewritten in place, so it is read from a copy; otherwise later columns would
		// fetch pixels already replaced.
		std::memcpy(old.data(), row, old.size());
		for (int x = 0; x < w; ++x) std::memcpy(row + 3 * x, old.data() + 3 * from[static_cast<size_t>(x)], 3);
	}
	ShowWithEffect(e, 1, 0, {}, nullptr);
}

}  // namespace velmarin
