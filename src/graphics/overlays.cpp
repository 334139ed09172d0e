// graphics/overlays.cpp: bar, barclear, prnum, prnumclear, setcolor and the
// drawing of bars and number displays.
#include "graphics/overlays.h"

#include <algorithm>
#include <cstdio>

#include "app/engine.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "graphics/display.h"
#include "graphics/scene.h"
#include "script/operands.h"
#include "text/font.h"

namespace velmarin {

namespace {

int32_t NextNumber(Engine &e) {
	ExpectComma(e.script);
	return ReadExpression(e);
}

// A colour operand: #rrggbb in the script. Our choice: a string operand
// holding #rrggbb (a variable, an alias) is read as well.
int32_t NextColour(Engine &e) {
	ExpectComma(e.script);
	ScriptText &s = e.script;
	SkipBlanks(s);
	std::string text;
	if (s.Peek() == '#') {
		text.assign(s.At(s.pos), std::min<size_t>(7, std::char_traits<char>::length(s.At(s.pos))));
		s.pos += static_cast<int32_t>(text.size());
		SkipBlanks(s);
	} else {
		text = ReadStringExpr(e);
	}
	std::string_view digits(text);
	if (!digits.empty() && digits[0] == '#') digits.remove_prefix(1);
	return ParseColour(digits.substr(0, 6));
}

// The filled width of a bar; 64-bit, so width x value cannot overflow.
int64_t FilledWidth(const Bar &b) {
	if (b.maximum <= 0) return 0;
	return static_cast<int64_t>(b.width) * b.value / b.maximum;
}

// The area a bar draws (and its frame when it draws less), x2 and y2 exclusive.
void MarkBar(Engine &e, const Bar &b) {
	if (b.x == -1) return;
	int64_t right = std::max<int64_t>(b.width, FilledWidth(b));
	MarkDirty(e, b.x, b.y, static_cast<int>(std::clamp<int64_t>(b.x + right, INT32_MIN, INT32_MAX)),
	          static_cast<int>(std::clamp<int64_t>(int64_t{b.y} + b.height, INT32_MIN, INT32_MAX)));
}

std::string NumberText(int32_t value) {
	char buf[16];
	std::snprintf(buf, sizeof buf, "%3d", static_cast<int>(value));
	return buf;
}

void MarkNumber(Engine &e, const NumberDisplay &n) {
	if (n.x == -1) return;
	int64_t width = static_cast<int64_t>(NumberText(n.value).size()) * n.glyphWidth;
	MarkDirty(e, n.x, n.y, static_cast<int>(std::clamp<int64_t>(n.x + width, INT32_MIN, INT32_MAX)),
	          static_cast<int>(std::clamp<int64_t>(int64_t{n.y} + n.glyphHeight, INT32_MIN, INT32_MAX)));
}

void DrawBar(Surface &s, const Bar &b, const PixelRect &r) {
	int64_t fw = FilledWidth(b);
	if (fw <= 0 || b.height < 1) return;
	PixelRect f{static_cast<int>(std::max<int64_t>(b.x, r.x1)), std::max(b.y, r.y1),
	            static_cast<int>(std::min<int64_t>(b.x + fw - 1, r.x2)),
	            static_cast<int>(std::min<int64_t>(int64_t{b.y} + b.height - 1, r.y2))};
	if (f.x1 > f.x2 || f.y1 > f.y2) return;
	FillRect(s, f, static_cast<uint8_t>(b.colour), static_cast<uint8_t>(b.colour >> 8),
	         static_cast<uint8_t>(b.colour >> 16));
}

// Each digit is a half-width character of glyph width x height: two digits
// make one cell of twice the glyph width, from the glyph cache.
void DrawNumber(Engine &e, Surface &s, const NumberDisplay &n, const PixelRect &r) {
	if (n.glyphWidth < 1 || n.glyphHeight < 1 || n.glyphWidth > 2048) return;
	const std::string face = Sj("ＭＳ ゴシック");
	const std::string text = NumberText(n.value);
	const uint8_t colour[3] = {static_cast<uint8_t>(n.colour), static_cast<uint8_t>(n.colour >> 8),
	                           static_cast<uint8_t>(n.colour >> 16)};
	for (size_t i = 0; i < text.size(); i += 2) {
		uint8_t b1 = static_cast<uint8_t>(text[i]), b2 = i + 1 < text.size() ? static_cast<uint8_t>(text[i + 1]) : ' ';
		const CellCoverage &cell = RenderCell(e.fonts, face, 2 * n.glyphWidth, n.glyphHeight, {}, b1, b2);
		const int64_t cx = n.x + static_cast<int64_t>(i) * n.glyphWidth;
		for (int j = 0; j < cell.height; ++j) {
			int64_t y = int64_t{n.y} + j;
			if (y < r.y1 || y > r.y2) continue;
			uint8_t *row = s.Row(static_cast<int>(y));
			const uint8_t *k = cell.k.data() + static_cast<size_t>(j) * cell.width;
			for (int c = 0; c < cell.width; ++c) {
				int64_t x = cx + c;
				if (!k[c] || x < r.x1 || x > r.x2) continue;
				uint8_t *p = row + 3 * x;
				for (int ch = 0; ch < 3; ++ch)
					p[ch] = static_cast<uint8_t>(std::min(255, Product(p[ch], 255 - k[c]) + Product(colour[ch], k[c])));
			}
		}
	}
}

}  // namespace

void DrawBarsAndNumbers(Engine &e, const PixelRect &r) {
	Surface &s = e.scene.composition.surface;
	PixelRect c{std::max(r.x1, 0), std::max(r.y1, 0), std::min(r.x2, s.width - 1), std::min(r.y2, s.height - 1)};
	if (c.x1 > c.x2 || c.y1 > c.y2 || s.depth != 24) return;
	for (const Bar &b : e.scene.game.bars)
		if (b.x != -1) DrawBar(s, b, c);
	for (const NumberDisplay &n : e.scene.game.numbers)
		if (n.x != -1) DrawNumber(e, s, n, c);
}

void CmdBar(Engine &e) {
	int32_t n = ReadExpression(e);
	if (n < 0 || n >= kBarCount)
		ReportFatal(Sj("エラー"), SjFormat("バー番号%dは範囲外です。", static_cast<int>(n)));
	Bar b;
	b.value = NextNumber(e);
	b.x = NextNumber(e);
	b.y = NextNumber(e);
	b.width = NextNumber(e);
	b.height = NextNumber(e);
	b.maximum = NextNumber(e);
	b.colour = NextColour(e);
	Bar &slot = e.scene.game.bars[static_cast<size_t>(n)];
	MarkBar(e, slot);
	slot = b;
	MarkBar(e, slot);
}

// Kept: clearing marks nothing; the bars go at the next display of their place.
void CmdBarclear(Engine &e) { e.scene.game.bars = BarTable{}; }

void CmdPrnum(Engine &e) {
	int32_t n = ReadExpression(e);
	if (n < 0 || n >= kNumberDisplayCount)
		ReportFatal(Sj("エラー"), SjFormat("数値表示番号%dは範囲外です。", static_cast<int>(n)));
	NumberDisplay d;
	d.value = NextNumber(e);
	d.x = NextNumber(e);
	d.y = NextNumber(e);
	d.glyphWidth = NextNumber(e);
	d.glyphHeight = NextNumber(e);
	d.colour = NextColour(e);
	NumberDisplay &slot = e.scene.game.numbers[static_cast<size_t>(n)];
	MarkNumber(e, slot);
	slot = d;
	MarkNumber(e, slot);
}

void CmdPrnumclear(Engine &e) { e.scene.game.numbers = NumberDisplayTable{}; }

void CmdSetcolor(Engine &e) {
	int32_t n = ReadExpression(e);
	int32_t colour = NextColour(e);
	if (n < 0 || n > 255) ReportFatalU8("エラー", "setcolorの番号は0-255です");
	e.text.palette[static_cast<size_t>(n)] = colour;
}

}  // namespace velmarin
