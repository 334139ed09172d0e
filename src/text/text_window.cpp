// text/text_window.cpp: the window's defaults, its page operations and its
// settings commands.
//
// [SECTION] Defaults and reset
// [SECTION] Page operations
// [SECTION] setwindow
// [SECTION] Settings commands
#include "text/text_window.h"

#include <algorithm>
#include <cstring>

#include "app/engine.h"
#include "common/clamped.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "graphics/display.h"
#include "graphics/effects.h"
#include "graphics/picture_loader.h"
#include "graphics/scene.h"
#include "script/operands.h"

namespace velmarin {

// [SECTION] Defaults and reset

void SetKinsokuDefaults(TextWindow &w) {
	w.lineStartForbidden = Sj("、。，．・？！゛゜ヽヾゝゞ々ー）］｝」』");
	w.lineEndForbidden = Sj("（［｛「『");
}

void SetInitialTextWindow(Engine &e) {
	TextWindow &w = e.text.window;
	// The two line-breaking lists are moved out and put back because the assignment below would
	// empty them. SetKinsokuDefaults can therefore run before this function.
	std::string start = std::move(w.lineStartForbidden), end = std::move(w.lineEndForbidden);
	w = TextWindow{};
	w.lineStartForbidden = std::move(start);
	w.lineEndForbidden = std::move(end);
	w.defaultFont = Sj("ＭＳ ゴシック");
	w.selectedFont = w.defaultFont;
	w.game.fontInEffect = w.selectedFont;
	// One past the last pixel, although the corners are inclusive; ClippedWindowRect brings it
	// back to width - 1.
	w.game.x2 = e.app.screenWidth;
	w.game.y2 = e.app.screenHeight;
	e.text.eraseMode = 1;
	e.text.backlog = BacklogSettings{};
	e.text.backlogLayer = TextLayer{};
	e.scene.standingSurviveAllHide = false;
	e.text.textgosubLabel.clear();
	e.text.pretextgosubLabel.clear();
}

void ResetTextWindow(Engine &e) {
	TextWindow &w = e.text.window;
	// Only the per-game part is replaced. Fonts, ruby, speed presets and line-breaking lists lie
	// outside Game and keep their values.
	w.game = TextWindow::Game{};
	w.game.x2 = e.app.screenWidth, w.game.y2 = e.app.screenHeight;
	// Game{} left this name empty, so the face chosen by the script is taken over again.
	w.game.fontInEffect = w.selectedFont;
	// The page log, the text buttons and the statement of the last game go too.
	e.text.game = TextState::Game{};
	ClearTextLayer(e);
}

// [SECTION] Page operations

void CursorDrawPosition(const TextWindow &w, int &x, int &y) {
	// In 64 bits: every term is a value the script gave (locate, setwindow).
	const int64_t left = w.game.textLeft, top = w.game.textTop, pitchX = w.game.pitchX, pitchY = w.game.pitchY;
	if (!w.vertical) {
		x = ClampToInt(left + pitchX * w.game.column);
		// With ruby on, the glyph moves to the bottom of its line and the gap between lines lies
		// above it. With pitch 28 and height 26 that is 2 pixels down, so y = 72 becomes 74.
		y = ClampToInt(top + pitchY * w.game.line + (w.rubyOn ? pitchY - w.game.glyphHeight : 0));
	} else {
		// Lines count from the right edge. With ruby on, the cell moves left by pitchX -
		// glyphWidth, which leaves the gap on its right: pitch 30 and width 26 give 4 pixels.
		x = ClampToInt(left + pitchX * (int64_t{w.game.charsPerLine} - w.game.line - 1) +
		               (w.rubyOn ? int64_t{w.game.glyphWidth} - pitchX : 0));
		y = ClampToInt(top + pitchY * w.game.column);
	}
}

bool ClippedWindowRect(const Engine &e, int &x1, int &y1, int &x2, int &y2) {
	const TextWindow &w = e.text.window;
	// The four outputs are written even when the result is false, so a caller must test the result
	// before using them. On a 640 x 480 screen the rectangle 0, 0, 640, 480 becomes 0, 0, 639,
	// 479.
	x1 = std::max(w.game.x1, 0);
	y1 = std::max(w.game.y1, 0);
	x2 = std::min(w.game.x2, e.app.screenWidth - 1);
	y2 = std::min(w.game.y2, e.app.screenHeight - 1);
	return x1 <= x2 && y1 <= y2;
}

void ClearTextLayer(Engine &e) {
	TextLayer &l = e.text.layer;
	const int w = e.app.screenWidth, h = e.app.screenHeight;
	// The cast comes before the product, so the pixel count is worked out in size_t rather than
	// int. Coverage takes one byte a pixel and colour three.
	const size_t n = static_cast<size_t>(w) * h;
	if (l.width != w || l.height != h || l.coverage.size() != n) {
		l.width = w;
		l.height = h;
		l.coverage.assign(n, 0);
		l.colour.assign(3 * n, 0);
		return;
	}
	// The size is unchanged, so the buffers are zeroed in place without being assigned anew.
	std::fill(l.coverage.begin(), l.coverage.end(), 0);
	std::fill(l.colour.begin(), l.colour.end(), 0);
}

void ShowWindowRect(Engine &e, int grow) {
	const TextWindow &w = e.text.window;
	// The sum is made in 64 bits because x2 and y2 come from the script and may lie near the int
	// limit.
	MarkDirty(e, w.game.x1, w.game.y1, ClampToInt(int64_t{w.game.x2} + grow), ClampToInt(int64_t{w.game.y2} + grow));
	ShowDirtyNow(e);
}

void ShowWindowWithEffect(Engine &e, int grow) {
	const TextWindow &w = e.text.window;
	MarkDirty(e, w.game.x1, w.game.y1, ClampToInt(int64_t{w.game.x2} + grow), ClampToInt(int64_t{w.game.y2} + grow));
	DirtyRect &d = e.scene.game.dirty;
	// With nothing to redraw, no effect is run and no time is spent on it.
	if (d.Empty()) return;
	// A copy, so the effect keeps its rectangle even if the dirty record changes while the scene
	// is composed or shown.
	PixelRect r = d.r;
	if (!d.composed) ComposeScene(e, &r);
	const EffectEntry &fx = e.effects.windowEffect;
	ShowWithEffect(e, fx.type, fx.duration, fx.mask, &r);
}

void ClearPage(Engine &e) {
	TextWindow &w = e.text.window;
	w.game.column = 0;
	w.game.line = 0;
	e.text.game.buttons.clear();
	// Numbering starts again on every page, from the value textbtnstart last set.
	e.text.game.nextTextButtonNumber = w.textButtonFirst;
	w.game.instantRest = false;
	ClearTextLayer(e);
	// A face chosen by the font command in the middle of a page takes effect here, so the rest of
	// that page keeps the old one.
	w.game.fontInEffect = w.selectedFont;
	// A hidden window stays hidden. A shown one is redrawn after the layer was emptied, so the old
	// text leaves the screen at once.
	if (w.game.windowShown) {
		ShowWindowRect(e, 2);
		w.game.windowShown = 1;
		w.game.windowLayerOn = 1;
	}
}

void EraseWindowForced(Engine &e) {
	TextWindow &w = e.text.window;
	// A window that is already off returns here, so the window effect is not played for nothing.
	if (!w.game.windowShown) return;
	// Both flags drop before the redraw, so the scene is composed without the window.
	w.game.windowLayerOn = 0;
	w.game.windowShown = 0;
	ShowWindowWithEffect(e, 0);
}

void EraseWindow(Engine &e) {
	if (e.text.eraseMode != 0) EraseWindowForced(e);
}

int32_t EffectiveTextSpeed(const TextWindow &w) {
	// Only -1 hands over to the preset; 0 is a real speed and is returned as it is.
	if (w.game.textSpeed != -1) return w.game.textSpeed;
	// The clamp keeps the index inside the three presets. With the start values, preset 1 gives 10
	// ms.
	return w.speedPresets[static_cast<size_t>(std::clamp(w.speedPreset, 0, 2))];
}

// [SECTION] setwindow

namespace {

int32_t ReadNumber(Engine &e, bool commaFirst = true) {
	// The first operand of a command has no comma before it, so its caller passes false.
	if (commaFirst) ExpectComma(e.script);
	return ReadExpression(e);
}

// A #rrggbb colour read directly from the script; false (nothing read)
// when the next byte is not '#'.
bool ReadColourLiteral(Engine &e, int32_t &colour) {
	ScriptText &s = e.script;
	SkipBlanks(s);
	if (s.Peek() != '#') return false;
	size_t available = std::strlen(s.At(s.pos + 1));
	colour = ParseColour(std::string_view(s.At(s.pos + 1), std::min<size_t>(6, available)));
	s.pos += 7;
	SkipBlanks(s);
	return true;
}

// The background operands: a colour and the rectangle, or a picture tag and
// its top-left corner (withRect), or the colour or tag alone.
void ReadBackground(Engine &e, bool withRect) {
	TextWindow &w = e.text.window;
	int32_t colour = 0;
	if (ReadColourLiteral(e, colour)) {
		w.game.windowColour = colour;
		// Colour and picture exclude each other: a colour drops the old picture, and a picture
		// sets the colour to -1.
		ResetPicture(w.game.windowPicture);
		if (withRect) {
			w.game.x1 = ReadNumber(e);
			w.game.y1 = ReadNumber(e);
			w.game.x2 = ReadNumber(e);
			w.game.y2 = ReadNumber(e);
		}
		return;
	}
	std::string tag = ReadStringExpr(e);
	w.game.windowColour = -1;
	LoadPictureOrJpeg(e, w.game.windowPicture, tag);
	if (withRect) {
		w.game.x1 = ReadNumber(e);
		w.game.y1 = ReadNumber(e);
		// The picture must be loaded by now, since its size gives the far corner. The corners are
		// inclusive, so x1 = 10 and a width of 200 give x2 = 209.
		w.game.x2 = ClampToInt(int64_t{w.game.x1} + w.game.windowPicture.surface.width - 1);
		w.game.y2 = ClampToInt(int64_t{w.game.y1} + w.game.windowPicture.surface.height - 1);
	}
}

void SetWindowCommon(Engine &e, bool emptyBacklog) {
	TextWindow &w = e.text.window;
	// The old window goes first, while its rectangle is still known; once the new operands are
	// read, the area to redraw would be lost. windowShown is then 0, so ClearPage does not draw
	// the window again.
	EraseWindowForced(e);
	ClearPage(e);
	// This is the one difference between setwindow and setwindow3, which leaves the page
	// uncommitted and the backlog as it is.
	if (emptyBacklog) {
		CommitPage(e);
		ClearBacklog(e);
	}
	w.game.textLeft = ReadNumber(e, false);
	w.game.textTop = ReadNumber(e);
	w.game.charsPerLine = ReadNumber(e);
	w.game.lineCount = ReadNumber(e);
	// Zero passes this test. The error comes after the old window and page are already gone.
	if (w.game.charsPerLine < 0 || w.game.lineCount < 0)
		ReportFatalU8("エラー", "setwindowの縦横文字数指定が間違っています。");
	w.game.glyphWidth = ReadNumber(e);
	w.game.glyphHeight = ReadNumber(e);
	// The script gives the gap between cells, not the pitch: a glyph height of 26 and a gap of 2
	// make pitchY 28.
	w.game.pitchX = ClampToInt(int64_t{ReadNumber(e)} + w.game.glyphWidth);
	w.game.pitchY = ClampToInt(int64_t{ReadNumber(e)} + w.game.glyphHeight);
	w.game.textSpeed = ReadNumber(e);
	w.game.bold = ReadNumber(e);
	w.game.shadow = ReadNumber(e);
	// ReadBackground reads its first operand without a comma, so the comma is taken here.
	ExpectComma(e.script);
	ReadBackground(e, true);
}

}  // namespace

void CmdSetwindow(Engine &e) { SetWindowCommon(e, true); }
void CmdSetwindow3(Engine &e) { SetWindowCommon(e, false); }

void CmdSetwindow2(Engine &e) {
	TextWindow &w = e.text.window;
	// The window is taken off without an effect before the background changes. Page text, cursor
	// and rectangle stay as they are, because ReadBackground is called without the rectangle.
	w.game.windowLayerOn = 0;
	w.game.windowShown = 0;
	ShowWindowRect(e, 0);
	ReadBackground(e, false);
	w.game.windowLayerOn = 1;
	w.game.windowShown = 1;
	ShowWindowRect(e, 0);
}

// [SECTION] Settings commands

void CmdTextspeed(Engine &e) { e.text.window.game.textSpeed = ReadExpression(e); }

void CmdDefaultspeed(Engine &e) {
	auto &p = e.text.window.speedPresets;
	p[0] = ReadNumber(e, false);
	p[1] = ReadNumber(e);
	p[2] = ReadNumber(e);
}

void CmdTextspeeddefault(Engine &e) {
	TextWindow &w = e.text.window;
	// With a speed item in the menu, the first preset is copied as a fixed speed. Otherwise -1
	// makes EffectiveTextSpeed follow the chosen preset.
	w.game.textSpeed = w.menuHasSpeedItem ? w.speedPresets[0] : -1;
}

void CmdSettextspeed(Engine &e) {
	e.text.window.speedDialogMin = ReadNumber(e, false);
	e.text.window.speedDialogMax = ReadNumber(e);
}

void CmdFont(Engine &e) {
	std::string face = ReadStringExpr(e);
	CutToCapacity(face, kFaceNameCapacity);
	// fontInEffect is left alone; ClearPage or ResetTextWindow takes the new face over.
	e.text.window.selectedFont = std::move(face);
}

void CmdDefaultfont(Engine &e) {
	std::string face = ReadStringExpr(e);
	CutToCapacity(face, kFaceNameCapacity);
	e.text.window.defaultFont = std::move(face);
}

void CmdRubyon(Engine &e) {
	TextWindow &w = e.text.window;
	ScriptText &s = e.script;
	w.rubyOn = true;
	SkipBlanks(s);
	uint8_t b = s.Peek();
	// The statement ends here, so no operands follow. The sizes become -1 and an earlier ruby font
	// is forgotten.
	if (b == '\n' || b == '\0' || b == ':' || b == ';' || b == '\r') {
		w.rubyWidth = w.rubyHeight = -1;
		w.rubyFont.clear();
		return;
	}
	w.rubyWidth = ReadNumber(e, false);
	w.rubyHeight = ReadNumber(e);
	SkipBlanks(s);
	if (s.Peek() == ',') {
		ExpectComma(s);
		w.rubyFont = ReadStringExpr(e);
		CutToCapacity(w.rubyFont, kFaceNameCapacity);
	} else {
		// The font is optional, and leaving it out drops the one from an earlier rubyon.
		w.rubyFont.clear();
	}
}

void CmdRubyoff(Engine &e) { e.text.window.rubyOn = false; }

void CmdShadedistance(Engine &e) {
	TextWindow &w = e.text.window;
	w.shadeDx = ReadNumber(e, false);
	w.shadeDy = ReadNumber(e);
	// This lies outside Game, so the shade survives ResetTextWindow.
	w.shadeOn = 1;
}

void CmdTateyoko(Engine &e) {
	TextWindow &w = e.text.window;
	w.verticalPending = ReadExpression(e);
	// With the cursor at home the direction changes at once. Further into a page only
	// verticalPending changes, so the cells already placed and those to come keep one direction.
	if (w.game.column == 0 && w.game.line == 0) w.vertical = w.verticalPending;
}

void CmdIndent(Engine &e) { e.text.window.game.indent = ReadExpression(e); }

void CmdKinsoku(Engine &e) {
	Token word;
	ReadToken(e.script, word);
	// The flag is stored inverted, so the zero value of a fresh Game means that line breaking
	// rules are on.
	if (word.View() == "on") e.text.window.game.kinsokuOff = 0;
	else if (word.View() == "off") e.text.window.game.kinsokuOff = 1;
	else ReportFatalU8("エラー", "kinsoku命令にはonかoffを指定してください。");
}

void CmdAddkinsoku(Engine &e) {
	TextWindow &w = e.text.window;
	std::string start = ReadStringExpr(e);
	ExpectComma(e.script);
	std::string end = ReadStringExpr(e);
	// Both operands are read before either list grows. The new characters go at the end, so they
	// are the ones cut when a list passes 511 bytes.
	w.lineStartForbidden += start;
	w.lineEndForbidden += end;
	CutToCapacity(w.lineStartForbidden, kKinsokuCapacity);
	CutToCapacity(w.lineEndForbidden, kKinsokuCapacity);
}

void CmdSetkinsoku(Engine &e) {
	TextWindow &w = e.text.window;
	w.lineStartForbidden = ReadStringExpr(e);
	ExpectComma(e.script);
	w.lineEndForbidden = ReadStringExpr(e);
	CutToCapacity(w.lineStartForbidden, kKinsokuCapacity);
	CutToCapacity(w.lineEndForbidden, kKinsokuCapacity);
}

void CmdClickstr(Engine &e) {
	TextWindow &w = e.text.window;
	w.clickChars = ReadStringExpr(e);
	CutToCapacity(w.clickChars, kClickCharsCapacity);
	w.clickLines = ReadNumber(e);
}

void CmdLinepage(Engine &e) { e.text.window.linePage = true; }

void CmdLinepage2(Engine &e) {
	e.text.window.linePage2 = true;
	// The same field is set by clickstr, so whichever command ran last decides the line count.
	e.text.window.clickLines = ReadExpression(e);
}

void CmdLinkcolor(Engine &e) {
	TextWindow &w = e.text.window;
	// Only a literal #rrggbb is accepted here; a string expression that yields a colour ends in
	// the error.
	if (!ReadColourLiteral(e, w.linkColour))
		ReportFatalU8("エラー", "linkcolor命令の第一引数はリンク部分の#カラー指定です。");
	ExpectComma(e.script);
	if (!ReadColourLiteral(e, w.linkActiveColour))
		ReportFatalU8("エラー", "linkcolor命令の第ニ引数はアクティブ時の#カラー指定です。");
}

void CmdMojitype(Engine &e) { e.text.window.glyphMode = ReadExpression(e); }
// The standing pictures' baseline is the scene's.
void CmdUnderline(Engine &e) { e.scene.standBaseline = ReadExpression(e); }
void CmdZenkakko(Engine &e) { e.text.window.bracketNames = true; }
void CmdWindowback(Engine &e) { e.text.window.windowBehind = true; }

void CmdWindowchip(Engine &e) {
	int32_t n = ReadExpression(e);
	// Our choice: numbers that name no sprite, and chips beyond the list's
	// 1000 entries, are ignored.
	if (n < 0 || n > 999) return;
	// Duplicates are not filtered, so a number given twice takes two entries.
	if (e.text.window.windowChips.size() < kWindowChipCapacity) e.text.window.windowChips.push_back(n);
}

// The running number of the current page does not change; ClearPage takes this value over for the
// next one.
void CmdTextbtnstart(Engine &e) { e.text.window.textButtonFirst = ReadExpression(e); }

}  // namespace velmarin
