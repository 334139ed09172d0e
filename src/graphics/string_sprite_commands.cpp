// graphics/string_sprite_commands.cpp: spfont, strsp, strsph, the logsp
// family and sp_rgb_gradation.
#include <algorithm>

#include "app/engine.h"
#include "common/fatal.h"
#include "graphics/display.h"
#include "graphics/page_picture.h"
#include "graphics/scene.h"
#include "graphics/sprite_commands.h"
#include "script/operands.h"
#include "text/text_window.h"

namespace velmarin {

namespace {

// Consumes the comma before the operand as well, so it serves operands after a command's first
// one.
int32_t NextNumber(Engine &e) {
	ExpectComma(e.script);
	return ReadExpression(e);
}

}  // namespace

// Takes three forms: the bare word clear, a face name alone, or a face name followed by six
// numbers.
void CmdSpfont(Engine &e) {
	ScriptText &sc = e.script;
	SpriteFont &f = e.scene.spriteFont;
	SkipBlanks(sc);
	uint8_t b = sc.Peek();
	// A letter or underscore here is taken as a keyword, so a string expression cannot begin with
	// one at this point.
	if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || b == '_') {
		Token word;
		ReadToken(sc, word);
		if (word.View() != "clear") ReportFatalU8("エラー", "spfontの引数は、文字列もしくはclearです。");
		// Only the width is reset, since that alone marks the font as unset; the face and the
		// other fields keep their values.
		f.width = -1;
		return;
	}
	f.face = ReadStringExpr(e);
	SkipBlanks(sc);
	// With the face alone, the text window's present metrics are copied, so later changes to the
	// window do not reach this font.
	if (sc.Peek() != ',') {
		const TextWindow &w = e.text.window;
		f.width = w.game.glyphWidth;
		f.height = w.game.glyphHeight;
		f.pitchX = w.game.pitchX;
		f.pitchY = w.game.pitchY;
		f.bold = w.game.bold != 0;
		f.shadow = w.game.shadow != 0;
		return;
	}
	// Declarators are evaluated from left to right, which keeps the script's operand order; as
	// arguments of a single call the order would be unspecified.
	int32_t w = NextNumber(e), h = NextNumber(e), px = NextNumber(e), py = NextNumber(e);
	f.bold = NextNumber(e) != 0;
	f.shadow = NextNumber(e) != 0;
	f.width = w;
	f.height = h;
	// The script gives extra spacing but the field holds the full advance: width 24 with spacing 2
	// stores 26. Adding as unsigned makes huge values wrap instead of overflowing a signed
	// integer.
	f.pitchX = static_cast<int32_t>(static_cast<uint32_t>(w) + static_cast<uint32_t>(px));
	f.pitchY = static_cast<int32_t>(static_cast<uint32_t>(h) + static_cast<uint32_t>(py));
}

// [SECTION] strsp and logsp

namespace {

enum class PageForm { Strsp, Logsp, Logsp2 };

int32_t Pitch(int32_t glyph, int32_t extra) {
	return static_cast<int32_t>(static_cast<uint32_t>(glyph) + static_cast<uint32_t>(extra));
}

// Shared body of the six commands. The form decides which operands are read; a layout field that
// the form does not read keeps the value from WindowPageLayout.
void TextSprite(Engine &e, PageForm form, bool visible) {
	EraseWindow(e);
	Sprite &sp = SpriteAt(e, ReadExpression(e));
	ExpectComma(e.script);
	std::string text = ReadStringExpr(e);
	int32_t x = NextNumber(e), y = NextNumber(e);
	PageLayout l = WindowPageLayout(e);
	if (form == PageForm::Strsp) {
		l.columns = NextNumber(e);
		l.lines = NextNumber(e);
	}
	if (form != PageForm::Logsp) {
		l.glyphWidth = NextNumber(e);
		l.glyphHeight = NextNumber(e);
		l.pitchX = Pitch(l.glyphWidth, NextNumber(e));
		l.pitchY = Pitch(l.glyphHeight, NextNumber(e));
	}
	if (form == PageForm::Strsp) {
		l.bold = NextNumber(e) != 0;
		l.shadow = NextNumber(e) != 0;
	}
	// The old area must be marked while position and picture still describe it. The new area is
	// marked at the end, and only for the visible forms.
	if (sp.visible) MarkSprite(e, sp);
	sp.x = x;
	sp.y = y;
	RenderPagePicture(e, sp.picture, text, l);
	// A picture made at run time: save slots keep such a sprite without a tag.
	sp.tag = "bklg";
	sp.visible = visible;
	if (visible) MarkSprite(e, sp);
}

}  // namespace

void CmdStrsp(Engine &e) { TextSprite(e, PageForm::Strsp, true); }
void CmdStrsph(Engine &e) { TextSprite(e, PageForm::Strsp, false); }
void CmdLogsp(Engine &e) { TextSprite(e, PageForm::Logsp, true); }
void CmdLogsph(Engine &e) { TextSprite(e, PageForm::Logsp, false); }
void CmdLogsp2(Engine &e) { TextSprite(e, PageForm::Logsp2, true); }
void CmdLogsph2(Engine &e) { TextSprite(e, PageForm::Logsp2, false); }

// [SECTION] sp_rgb_gradation

namespace {

// Values 0-2 are the red, green and blue of the top colour, 3-5 those of the bottom colour, 6-8
// the key colour and 9 the mask value. One pass finds the rows holding the key, a second recolours
// the key pixels.
void Gradation(Picture &p, const int32_t (&v)[10]) {
	Surface &s = p.surface;
	if (!p.HasSurface() || s.depth != 24) return;  // Our choice: pictures with a palette are left alone
	const int visible = std::min(p.VisibleCellWidth(), s.width);
	const uint8_t key[3] = {static_cast<uint8_t>(v[8]), static_cast<uint8_t>(v[7]), static_cast<uint8_t>(v[6])};
	auto isKey = [&](const uint8_t *px) { return px[0] == key[0] && px[1] == key[1] && px[2] == key[2]; };
	int first = -1, last = -1;
	for (int y = 0; y < s.height; ++y) {
		const uint8_t *row = s.Row(y);
		for (int x = 0; x < visible; ++x)
			if (isKey(row + 3 * x)) {
				if (first < 0) first = y;
				last = y;
				break;
			}
	}
	if (first < 0) return;
	const int64_t span = last - first;
	// Only a mask picture has its mask one visible width to the right.
	const bool mask = p.mode == kModeMask;
	const uint8_t m = static_cast<uint8_t>(v[9]);
	for (int64_t k = 0; k <= span; ++k) {
		uint8_t *row = s.Row(first + static_cast<int>(k));
		// The first key row gets exactly the top colour and the last the bottom one. From 0 to 200
		// over a span of 4, the row at k = 1 gets (0 * 3 + 200 * 1) / 4 = 50. A single row takes
		// the top colour, which avoids dividing by zero.
		int64_t rgb[3];
		for (int ch = 0; ch < 3; ++ch)
			rgb[ch] = span == 0 ? v[ch] : (v[ch] * (span - k) + v[ch + 3] * k) / span;
		for (int x = 0; x < visible; ++x) {
			uint8_t *px = row + 3 * x;
			if (!isKey(px)) continue;
			px[0] = static_cast<uint8_t>(rgb[2]);
			px[1] = static_cast<uint8_t>(rgb[1]);
			px[2] = static_cast<uint8_t>(rgb[0]);
			// The width test keeps the write inside the row when the surface has no room for a
			// mask there.
			if (mask && x + visible < s.width) std::fill_n(row + 3 * (x + visible), 3, m);
		}
	}
}

}  // namespace

void CmdSpRgbGradation(Engine &e) {
	int32_t n = ReadExpression(e);
	int32_t v[10];
	for (int32_t &x : v) x = NextNumber(e);
	// Number -1 selects the text window's picture instead of a sprite.
	if (n == -1) {
		TextWindow &w = e.text.window;
		Gradation(w.game.windowPicture, v);
		if (w.game.windowShown) MarkDirty(e, w.game.x1, w.game.y1, w.game.x2, w.game.y2);
		return;
	}
	Sprite &sp = SpriteAt(e, n);
	Gradation(sp.picture, v);
	if (sp.visible && !sp.tag.empty()) MarkSprite(e, sp);
}

}  // namespace velmarin
