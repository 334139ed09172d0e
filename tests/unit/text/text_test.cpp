// The text window's drawing, the glyph path and the layout records that no
// end-to-end case can see until the scene composes the window: the
// smoothing kernel against hand-computed sums, the cache against the
// uncached path, DrawWindow's background and text blending against
// hand-computed pixels, text-button records, ruby and the Shift-JIS scanner.
#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>

#include "app/engine.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "graphics/surface.h"
#include "text/display_text.h"
#include "text/font.h"
#include "text/text_window.h"
#include "text/window_layer.h"

namespace velmarin {
namespace {

const char kPinnedFont[] = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

std::unique_ptr<Engine> TextEngine() {
	auto e = std::make_unique<Engine>();
	e->fonts.pinnedFile = kPinnedFont;
	SetKinsokuDefaults(e->text.window);
	SetInitialTextWindow(*e);
	ResetTextWindow(*e);
	e->text.window.game.textSpeed = 0;  // no pacing: the whole text at once
	return e;
}

size_t Ink(const CellCoverage &c) { return std::accumulate(c.k.begin(), c.k.end(), size_t{0}); }

TEST(Glyphs, KernelWeighsTheThreeByThreeBlock) {
	// Two target pixels from a 6 x 3 scratch. Left block: only the centre
	// (weight 4) lit at 255 -> 255 * 4 / 16 = 63. Right block: a corner
	// (1) and an edge (2) at 160 -> 160 * 3 / 16 = 30.
	const uint8_t scratch[18] = {
		0, 0,   0, 160, 0, 0,    //
		0, 255, 0, 0,   0, 160,  //
		0, 0,   0, 0,   0, 0,    //
	};
	uint8_t out[2] = {};
	SmoothCell(scratch, 6, 2, 1, out);
	EXPECT_EQ(out[0], 63);
	EXPECT_EQ(out[1], 30);
	const uint8_t full[9] = {255, 255, 255, 255, 255, 255, 255, 255, 255};
	SmoothCell(full, 3, 1, 1, out);
	EXPECT_EQ(out[0], 255);  // the weights sum to 16
}

TEST(Glyphs, CacheGivesTheUncachedCell) {
	FontState fonts;
	fonts.pinnedFile = kPinnedFont;
	struct Row {
		const char *name;
		std::string bytes;
		int w, h;
		GlyphStyle style;
	} rows[] = {
		{"full-width", Sj("あ"), 26, 26, {true, true, false}},
		{"plain", Sj("表"), 20, 24, {false, false, false}},
		{"two half-width", "ab", 26, 26, {true, true, false}},
		{"vertical bracket", Sj("「"), 26, 26, {true, true, true}},
		{"vertical half-width", "ab", 26, 26, {false, false, true}},
		{"ruby size", Sj("か"), 13, 13, {true, false, false}},
	};
	for (const Row &r : rows) {
		SCOPED_TRACE(r.name);
		uint8_t b1 = static_cast<uint8_t>(r.bytes[0]), b2 = static_cast<uint8_t>(r.bytes[1]);
		CellCoverage uncached = RenderCellUncached(fonts, "x", r.w, r.h, r.style, b1, b2);
		const CellCoverage &first = RenderCell(fonts, "x", r.w, r.h, r.style, b1, b2);
		EXPECT_EQ(first, uncached);
		EXPECT_EQ(RenderCell(fonts, "x", r.w, r.h, r.style, b1, b2), uncached);  // from the cache
		EXPECT_GT(Ink(uncached), 0u);
		EXPECT_EQ(uncached.width, r.w);
		EXPECT_EQ(uncached.height, r.h);
	}
}

TEST(Glyphs, StylesChangeTheCell) {
	// A cache key that forgot the style or the writing direction would hand
	// back the same cell for these pairs.
	FontState fonts;
	fonts.pinnedFile = kPinnedFont;
	const CellCoverage plain = RenderCell(fonts, "x", 26, 26, {}, 'a', 'b');
	const CellCoverage bold = RenderCell(fonts, "x", 26, 26, {true, true, false}, 'a', 'b');
	const CellCoverage turned = RenderCell(fonts, "x", 26, 26, {false, false, true}, 'a', 'b');
	EXPECT_GT(Ink(bold), Ink(plain));
	EXPECT_NE(turned, plain);
	// Half-width glyphs keep to their half: "a " has no ink on the right.
	const CellCoverage left = RenderCell(fonts, "x", 26, 26, {}, 'a', ' ');
	for (int y = 0; y < 26; ++y)
		for (int x = 14; x < 26; ++x) EXPECT_EQ(left.k[y * 26 + x], 0) << x << "," << y;
	EXPECT_EQ(Ink(RenderCell(fonts, "x", 26, 26, {}, ' ', ' ')), 0u);
}

TEST(Glyphs, FaceNamesGoThroughTheAliasTable) {
	FontState fonts;
	struct Row {
		const char *face;
		const char *file;
	} rows[] = {
		{"ＭＳ ゴシック", "ipag.ttf"},  {"MS Gothic", "ipag.ttf"},   {"ＭＳ 明朝", "ipam.ttf"},
		{"ms mincho", "ipam.ttf"},       {"ＭＳ Ｐゴシック", "ipagp.ttf"}, {"MS PMincho", "ipamp.ttf"},
		{"NoSuchFaceAnywhere", "ipag.ttf"},  // the default
	};
	for (const Row &r : rows) {
		SCOPED_TRACE(r.face);
		std::string file = std::filesystem::canonical(ResolveFaceFile(fonts, Sj(r.face))).string();
		EXPECT_EQ(file.substr(file.rfind('/') + 1), r.file);
	}
	fonts.pinnedFile = "/pinned.ttf";
	EXPECT_EQ(ResolveFaceFile(fonts, Sj("ＭＳ 明朝")), "/pinned.ttf");
}

Surface Grey(int w, int h, uint8_t v) {
	Surface s = CreateSurface(w, h);
	std::fill(s.pixels.begin(), s.pixels.end(), v);
	return s;
}

TEST(DrawWindow, ColourFilterMultipliesEachChannel) {
	auto e = TextEngine();
	TextWindow &w = e->text.window;
	w.game.windowLayerOn = 1;
	w.game.windowColour = 0x804020;  // red 0x80, green 0x40, blue 0x20
	w.game.x1 = 10, w.game.y1 = 10, w.game.x2 = 20, w.game.y2 = 20;
	Surface s = Grey(640, 480, 200);
	DrawWindow(*e, s, 0, 0, 639, 479);
	const uint8_t *in = s.Row(15) + 3 * 15;
	EXPECT_EQ(in[0], Product(200, 0x20));
	EXPECT_EQ(in[1], Product(200, 0x40));
	EXPECT_EQ(in[2], Product(200, 0x80));
	EXPECT_EQ(s.Row(9)[3 * 15], 200);   // above the window
	EXPECT_EQ(s.Row(15)[3 * 21], 200);  // right of it
	EXPECT_EQ(w.game.windowShown, 1);
	// The region clips: a region beside the window draws nothing.
	Surface t = Grey(640, 480, 200);
	DrawWindow(*e, t, 100, 100, 200, 200);
	EXPECT_EQ(t, Grey(640, 480, 200));
}

TEST(DrawWindow, WhiteFilterAndHiddenTextLeaveTheBackground) {
	auto e = TextEngine();
	TextWindow &w = e->text.window;
	w.game.windowLayerOn = 1;
	w.game.windowColour = 0xFFFFFF;
	Surface s = Grey(640, 480, 77);
	DrawWindow(*e, s, 0, 0, 639, 479);
	EXPECT_EQ(s, Grey(640, 480, 77));
	w.game.windowColour = 0x000000;
	w.game.textVisible = 0;
	DrawWindow(*e, s, 0, 0, 639, 479);
	EXPECT_EQ(s, Grey(640, 480, 77));  // textmode 0: nothing at all
	w.game.textVisible = 1;
	w.game.windowLayerOn = 0;
	DrawWindow(*e, s, 0, 0, 639, 479);
	EXPECT_EQ(s, Grey(640, 480, 77));  // the window is off the screen
}

TEST(DrawWindow, PictureIsCopiedAtTheWindowCorner) {
	auto e = TextEngine();
	TextWindow &w = e->text.window;
	w.game.windowLayerOn = 1;
	w.game.windowColour = -1;
	w.game.windowPicture.surface = CreateSurface(4, 3);
	w.game.windowPicture.surface.Row(0)[0] = 9;  // top-left pixel, blue
	w.game.windowPicture.surface.Row(2)[3 * 3 + 2] = 8;  // bottom-right pixel, red
	w.game.x1 = 5, w.game.y1 = 6, w.game.x2 = 8, w.game.y2 = 8;
	Surface s = Grey(640, 480, 50);
	DrawWindow(*e, s, 0, 0, 639, 479);
	EXPECT_EQ(s.Row(6)[3 * 5], 9);
	EXPECT_EQ(s.Row(8)[3 * 8 + 2], 8);
	EXPECT_EQ(s.Row(7)[3 * 6 + 1], 0);
	EXPECT_EQ(s.Row(5)[3 * 5], 50);
}

TEST(DrawWindow, TextLayerBlendsAndShadowsTheNextPixel) {
	auto e = TextEngine();
	TextWindow &w = e->text.window;
	w.game.windowLayerOn = 1;
	w.game.windowColour = 0xFFFFFF;
	TextLayer &l = e->text.layer;
	size_t p = static_cast<size_t>(l.height - 1 - 100) * l.width + 50;  // (50, 100)
	l.coverage[p] = 128;
	l.colour[3 * p] = Product(255, 128);  // blue text, pre-multiplied
	Surface s = Grey(640, 480, 200);
	DrawWindow(*e, s, 0, 0, 639, 479);
	const uint8_t *px = s.Row(100) + 3 * 50;
	EXPECT_EQ(px[0], std::min(255, Product(200, 127) + Product(255, 128)));
	EXPECT_EQ(px[1], Product(200, 127));
	EXPECT_EQ(px[3], Product(200, 127));  // the pixel to the right loses the same share
	EXPECT_EQ(px[6], 200);
	// With an explicit shadow offset the displaced pixel is darkened instead.
	w.shadeOn = 1, w.shadeDx = 2, w.shadeDy = 3;
	Surface t = Grey(640, 480, 200);
	DrawWindow(*e, t, 0, 0, 639, 479);
	EXPECT_EQ(t.Row(100)[3 * 51], 200);
	EXPECT_EQ(t.Row(103)[3 * 52], Product(200, 127));
	// texthide: the window without its text.
	w.game.textHidden = 1;
	Surface u = Grey(640, 480, 200);
	DrawWindow(*e, u, 0, 0, 639, 479);
	EXPECT_EQ(u, Grey(640, 480, 200));
}

TEST(DisplayText, GlyphsReachTheLayerInTheirColour) {
	auto e = TextEngine();
	DisplayText(*e, Sj("#ff0000あ"));
	const TextLayer &l = e->text.layer;
	size_t covered = 0;
	bool onlyRed = true;
	for (int y = 16; y < 16 + 26; ++y)
		for (int x = 21; x < 21 + 26; ++x) {
			size_t p = static_cast<size_t>(l.height - 1 - y) * l.width + x;
			if (!l.coverage[p]) continue;
			++covered;
			onlyRed &= l.colour[3 * p] == 0 && l.colour[3 * p + 1] == 0 && l.colour[3 * p + 2] == l.coverage[p];
		}
	EXPECT_GT(covered, 30u);
	EXPECT_TRUE(onlyRed);
	EXPECT_EQ(e->text.window.game.line, 1);  // the statement's end is a line feed
	EXPECT_EQ(e->text.game.log.currentPage, Sj("あ\n"));
}

TEST(DisplayText, TextButtonsAreNumberedAndMeasured) {
	auto e = TextEngine();
	e->text.game.nextTextButtonNumber = kTextButtonFirstMarker;
	DisplayText(*e, Sj("<あい>う<5え><お>"));
	const auto &b = e->text.game.buttons;
	ASSERT_EQ(b.size(), 3u);
	EXPECT_EQ(b[0].number, 1);  // textbtnstart's default
	EXPECT_EQ(b[1].number, 5);
	EXPECT_EQ(b[2].number, 6);
	EXPECT_EQ(b[0].label, Sj("あい"));
	EXPECT_EQ(b[1].label, Sj("え"));
	EXPECT_EQ(b[0].x1, 21);
	EXPECT_EQ(b[0].y1, 16);
	EXPECT_EQ(b[0].x2, 21 + 2 * 26 - 1);
	EXPECT_EQ(b[1].x1, 21 + 3 * 26);
	EXPECT_EQ(b[2].x2, 21 + 5 * 26 - 1);
}

TEST(DisplayText, ButtonLabelWithoutCloseEndsAtTheStringEnd) {
	auto e = TextEngine();
	std::string label;
	for (int i = 0; i < 200; ++i) label += Sj("あ");
	e->text.window.game.charsPerLine = 1000;
	e->text.window.game.x2 = 100000;
	e->app.screenWidth = 640;
	// A missing '>' and a 400-byte label: the label is cut at 255 bytes on
	// a character boundary (254), and no record is made without its '>'.
	e->text.window.game.glyphWidth = 1, e->text.window.game.pitchX = 1;
	DisplayText(*e, "<" + label);
	EXPECT_TRUE(e->text.game.buttons.empty());
	DisplayText(*e, "<" + label + ">");
	ASSERT_EQ(e->text.game.buttons.size(), 1u);
	EXPECT_EQ(e->text.game.buttons[0].label.size(), 254u);
}

TEST(DisplayText, RubyDrawsTheReadingAboveTheBase) {
	auto e = TextEngine();
	TextWindow &w = e->text.window;
	w.rubyOn = true;
	w.rubyWidth = w.rubyHeight = -1;
	DisplayText(*e, Sj("(漢字/かんじ)"));
	// Base on line 0 at y = 16 + (28 - 26); the reading 13 pixels above.
	const TextLayer &l = e->text.layer;
	size_t readingInk = 0;
	for (int y = 18 - 13; y < 18; ++y)
		for (int x = 0; x < 200; ++x) readingInk += l.coverage[static_cast<size_t>(l.height - 1 - y) * l.width + x];
	EXPECT_GT(readingInk, 0u);
	EXPECT_EQ(e->text.game.log.currentPage, Sj("(漢字/かんじ)\n"));
	// An empty reading and a missing ')' draw no reading and do not fail.
	DisplayText(*e, Sj("(漢字/)"));
	DisplayText(*e, Sj("(漢字/かん"));
	DisplayText(*e, Sj("(漢字)"));
	EXPECT_EQ(w.game.line, 4);
}

TEST(DisplayText, ShiftJisScannerNeverTakesALineEnd) {
	EXPECT_EQ(CharLength("\x82\xA0", 0), 2u);
	EXPECT_EQ(CharLength("\x82\n", 0), 1u);
	EXPECT_EQ(CharLength("\x82\r", 0), 1u);
	EXPECT_EQ(CharLength(std::string_view("\x82\0", 2), 0), 1u);
	EXPECT_EQ(CharLength("\x82", 0), 1u);
	EXPECT_EQ(CharLength("ab", 0), 1u);
}

TEST(DisplayText, GettextRemovesOnlyBackslashCharacters) {
	// 表 is 0x95 0x5C: its trail byte is the byte of '\'.
	EXPECT_EQ(PageTextForGettext(Sj("表\\ソ\n能") + "\\"), Sj("表ソ能"));
}

TEST(DisplayText, CapacityCutsOnACharacterBoundary) {
	std::string s = "a" + Sj("あい");  // 5 bytes
	CutToCapacity(s, 4);
	EXPECT_EQ(s, "a" + Sj("あ"));
	std::string t = Sj("あい");
	CutToCapacity(t, 3);
	EXPECT_EQ(t, Sj("あ"));
}

TEST(DisplayText, WindowOffTheScreenWritesNothing) {
	auto e = TextEngine();
	TextWindow &w = e->text.window;
	w.game.x1 = 700, w.game.y1 = 0, w.game.x2 = 800, w.game.y2 = 100;
	DisplayText(*e, Sj("あ"));
	EXPECT_EQ(w.game.column, 0);
	EXPECT_EQ(w.game.line, 0);
	EXPECT_TRUE(e->text.game.log.currentPage.empty());
}

TEST(TextWindow, ResetGivesEveryResetFieldItsValue) {
	auto used = TextEngine();
	auto fresh = TextEngine();
	DisplayText(*used, "ab");
	TextWindow &w = used->text.window;
	w.game.textLeft = 1, w.game.textTop = 2, w.game.charsPerLine = 3, w.game.lineCount = 4, w.game.glyphWidth = 5, w.game.glyphHeight = 6;
	w.game.pitchX = 7, w.game.pitchY = 8, w.game.textSpeed = 9, w.game.bold = 0, w.game.shadow = 0, w.game.windowColour = 1;
	w.game.x1 = w.game.y1 = w.game.x2 = w.game.y2 = 3;
	w.game.column = w.game.line = 2;
	w.game.textColour = {1, 2, 3};
	w.game.fontInEffect = "x";
	w.game.windowShown = w.game.windowLayerOn = 1;
	w.game.textVisible = 0, w.game.textHidden = 1, w.game.instantRest = true, w.game.kinsokuOff = 1, w.game.indent = 3;
	ResetTextWindow(*used);
	ResetTextWindow(*fresh);
	EXPECT_EQ(used->text.window.game.textSpeed, 20);  // ms per character, as at start
	EXPECT_EQ(used->text.window, fresh->text.window);
	EXPECT_EQ(used->text.layer, fresh->text.layer);
	EXPECT_EQ(used->text.game.log, fresh->text.game.log);
}

}  // namespace
}  // namespace velmarin
