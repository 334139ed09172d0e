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
#include "graphics/picture_loader.h"
#include "script/operands.h"

namespace velmarin {

// [SECTION] Defaults and reset

void CutToCapacity(std::string &s, size_t capacity) {
	if (s.size() <= capacity) return;
	size_t n = 0;
	while (n < s.size()) {
		size_t step = IsSjisLead(static_cast<uint8_t>(s[n])) && n + 1 < s.size() ? 2 : 1;
		if (n + step > capacity) break;
		n += step;
	}
	s.resize(n);
}

void SetKinsokuDefaults(TextWindow &w) {
	w.lineStartForbidden = Sj("、。，．・？！゛゜ヽヾゝゞ々ー）］｝」』");
	w.lineEndForbidden = Sj("（［｛「『");
}

void SetInitialTextWindow(Engine &e) {
	TextWindow &w = e.text.window;
	std::string start = std::move(w.lineStartForbidden), end = std::move(w.lineEndForbidden);
	w = TextWindow{};
	w.lineStartForbidden = std::move(start);
	w.lineEndForbidden = std::move(end);
	w.defaultFont = Sj("ＭＳ ゴシック");
	w.selectedFont = w.defaultFont;
	w.fontInEffect = w.selectedFont;
	w.x2 = e.app.screenWidth;
	w.y2 = e.app.screenHeight;
	e.text.eraseMode = 1;
	e.scene.standingSurviveAllHide = false;
	e.text.textgosubLabel.clear();
	e.text.pretextgosubLabel.clear();
}

void ResetTextWindow(Engine &e) {
	// No statement of the last game is current any more.
	e.text.statementOrigin.clear();
	e.text.statementEnd = 0;
	e.text.characterCount = 0;
	e.text.lastStatement.clear();
	TextWindow &w = e.text.window;
	const TextWindow d;
	w.textLeft = d.textLeft, w.textTop = d.textTop;
	w.charsPerLine = d.charsPerLine, w.lineCount = d.lineCount;
	w.glyphWidth = d.glyphWidth, w.glyphHeight = d.glyphHeight;
	w.pitchX = d.pitchX, w.pitchY = d.pitchY;
	w.textSpeed = d.textSpeed;
	w.bold = d.bold, w.shadow = d.shadow;
	w.windowColour = d.windowColour;
	ResetPicture(w.windowPicture);
	w.x1 = 0, w.y1 = 0, w.x2 = e.app.screenWidth, w.y2 = e.app.screenHeight;
	w.column = 0, w.line = 0;
	w.textColour = d.textColour;
	w.fontInEffect = w.selectedFont;
	w.windowShown = 0, w.windowLayerOn = 0;
	w.textVisible = 1, w.textHidden = 0;
	w.instantRest = false;
	w.kinsokuOff = 0;
	w.indent = 0;
	TextState &t = e.text;
	t.log = PageLog{};
	t.buttons.clear();
	t.nextTextButtonNumber = kTextButtonFirstMarker;
	t.pendingTextgosub = 0;
	t.pendingLineFeed = false;
	ClearTextLayer(e);
}

// [SECTION] Page operations

void CursorDrawPosition(const TextWindow &w, int &x, int &y) {
	// In 64 bits: every term is a value the script gave (locate, setwindow).
	const int64_t left = w.textLeft, top = w.textTop, pitchX = w.pitchX, pitchY = w.pitchY;
	if (!w.vertical) {
		x = ClampToInt(left + pitchX * w.column);
		y = ClampToInt(top + pitchY * w.line + (w.rubyOn ? pitchY - w.glyphHeight : 0));
	} else {
		x = ClampToInt(left + pitchX * (int64_t{w.charsPerLine} - w.line - 1) +
		               (w.rubyOn ? int64_t{w.glyphWidth} - pitchX : 0));
		y = ClampToInt(top + pitchY * w.column);
	}
}

bool ClippedWindowRect(const Engine &e, int &x1, int &y1, int &x2, int &y2) {
	const TextWindow &w = e.text.window;
	x1 = std::max(w.x1, 0);
	y1 = std::max(w.y1, 0);
	x2 = std::min(w.x2, e.app.screenWidth - 1);
	y2 = std::min(w.y2, e.app.screenHeight - 1);
	return x1 <= x2 && y1 <= y2;
}

void ClearTextLayer(Engine &e) {
	TextLayer &l = e.text.layer;
	const int w = e.app.screenWidth, h = e.app.screenHeight;
	const size_t n = static_cast<size_t>(w) * h;
	if (l.width != w || l.height != h || l.coverage.size() != n) {
		l.width = w;
		l.height = h;
		l.coverage.assign(n, 0);
		l.colour.assign(3 * n, 0);
		return;
	}
	std::fill(l.coverage.begin(), l.coverage.end(), 0);
	std::fill(l.colour.begin(), l.colour.end(), 0);
}

void ShowWindowRect(Engine &e, int grow) {
	const TextWindow &w = e.text.window;
	MarkDirty(e, w.x1, w.y1, ClampToInt(int64_t{w.x2} + grow), ClampToInt(int64_t{w.y2} + grow));
	ShowDirtyNow(e);
}

void ClearPage(Engine &e) {
	TextWindow &w = e.text.window;
	w.column = 0;
	w.line = 0;
	e.text.buttons.clear();
	e.text.nextTextButtonNumber = w.textButtonFirst;
	w.instantRest = false;
	ClearTextLayer(e);
	w.fontInEffect = w.selectedFont;
	if (w.windowShown) {
		ShowWindowRect(e, 2);
		w.windowShown = 1;
		w.windowLayerOn = 1;
	}
}

void EraseWindowForced(Engine &e) {
	TextWindow &w = e.text.window;
	if (!w.windowShown) return;
	w.windowLayerOn = 0;
	w.windowShown = 0;
	// Our choice: the window effect of windoweffect joins with the effects;
	// until then the rectangle is shown at once.
	ShowWindowRect(e, 0);
}

void EraseWindow(Engine &e) {
	if (e.text.eraseMode != 0) EraseWindowForced(e);
}

int32_t EffectiveTextSpeed(const TextWindow &w) {
	if (w.textSpeed != -1) return w.textSpeed;
	return w.speedPresets[static_cast<size_t>(std::clamp(w.speedPreset, 0, 2))];
}

void CommitPage(Engine &e) {
	PageLog &log = e.text.log;
	log.pages.push_back(std::move(log.current));
	log.current.clear();
	log.tag.clear();
}

// [SECTION] setwindow

namespace {

int32_t ReadNumber(Engine &e, bool commaFirst = true) {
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
		w.windowColour = colour;
		ResetPicture(w.windowPicture);
		if (withRect) {
			w.x1 = ReadNumber(e);
			w.y1 = ReadNumber(e);
			w.x2 = ReadNumber(e);
			w.y2 = ReadNumber(e);
		}
		return;
	}
	std::string tag = ReadStringExpr(e);
	w.windowColour = -1;
	LoadPictureOrJpeg(e, w.windowPicture, tag);
	if (withRect) {
		w.x1 = ReadNumber(e);
		w.y1 = ReadNumber(e);
		w.x2 = ClampToInt(int64_t{w.x1} + w.windowPicture.surface.width - 1);
		w.y2 = ClampToInt(int64_t{w.y1} + w.windowPicture.surface.height - 1);
	}
}

void SetWindowCommon(Engine &e, bool emptyBacklog) {
	TextWindow &w = e.text.window;
	EraseWindowForced(e);
	ClearPage(e);
	if (emptyBacklog) e.text.log = PageLog{};
	w.textLeft = ReadNumber(e, false);
	w.textTop = ReadNumber(e);
	w.charsPerLine = ReadNumber(e);
	w.lineCount = ReadNumber(e);
	if (w.charsPerLine < 0 || w.lineCount < 0)
		ReportFatalU8("エラー", "setwindowの縦横文字数指定が間違っています。");
	w.glyphWidth = ReadNumber(e);
	w.glyphHeight = ReadNumber(e);
	w.pitchX = ClampToInt(int64_t{ReadNumber(e)} + w.glyphWidth);
	w.pitchY = ClampToInt(int64_t{ReadNumber(e)} + w.glyphHeight);
	w.textSpeed = ReadNumber(e);
	w.bold = ReadNumber(e);
	w.shadow = ReadNumber(e);
	ExpectComma(e.script);
	ReadBackground(e, true);
}

}  // namespace

void CmdSetwindow(Engine &e) { SetWindowCommon(e, true); }
void CmdSetwindow3(Engine &e) { SetWindowCommon(e, false); }

void CmdSetwindow2(Engine &e) {
	TextWindow &w = e.text.window;
	w.windowLayerOn = 0;
	w.windowShown = 0;
	ShowWindowRect(e, 0);
	ReadBackground(e, false);
	w.windowLayerOn = 1;
	w.windowShown = 1;
	ShowWindowRect(e, 0);
}

// [SECTION] Settings commands

void CmdTextspeed(Engine &e) { e.text.window.textSpeed = ReadExpression(e); }

void CmdDefaultspeed(Engine &e) {
	auto &p = e.text.window.speedPresets;
	p[0] = ReadNumber(e, false);
	p[1] = ReadNumber(e);
	p[2] = ReadNumber(e);
}

void CmdTextspeeddefault(Engine &e) {
	TextWindow &w = e.text.window;
	w.textSpeed = w.menuHasSpeedItem ? w.speedPresets[0] : -1;
}

void CmdSettextspeed(Engine &e) {
	e.text.window.speedDialogMin = ReadNumber(e, false);
	e.text.window.speedDialogMax = ReadNumber(e);
}

void CmdFont(Engine &e) {
	std::string face = ReadStringExpr(e);
	CutToCapacity(face, kFaceNameCapacity);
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
		w.rubyFont.clear();
	}
}

void CmdRubyoff(Engine &e) { e.text.window.rubyOn = false; }

void CmdShadedistance(Engine &e) {
	TextWindow &w = e.text.window;
	w.shadeDx = ReadNumber(e, false);
	w.shadeDy = ReadNumber(e);
	w.shadeOn = 1;
}

void CmdTateyoko(Engine &e) {
	TextWindow &w = e.text.window;
	w.verticalPending = ReadExpression(e);
	if (w.column == 0 && w.line == 0) w.vertical = w.verticalPending;
}

void CmdIndent(Engine &e) { e.text.window.indent = ReadExpression(e); }

void CmdKinsoku(Engine &e) {
	Token word;
	ReadToken(e.script, word);
	if (word.View() == "on") e.text.window.kinsokuOff = 0;
	else if (word.View() == "off") e.text.window.kinsokuOff = 1;
	else ReportFatalU8("エラー", "kinsoku命令にはonかoffを指定してください。");
}

void CmdAddkinsoku(Engine &e) {
	TextWindow &w = e.text.window;
	std::string start = ReadStringExpr(e);
	ExpectComma(e.script);
	std::string end = ReadStringExpr(e);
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
	e.text.window.clickLines = ReadExpression(e);
}

void CmdLinkcolor(Engine &e) {
	TextWindow &w = e.text.window;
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
	if (e.text.window.windowChips.size() < kWindowChipCapacity) e.text.window.windowChips.push_back(n);
}

void CmdTextbtnstart(Engine &e) { e.text.window.textButtonFirst = ReadExpression(e); }

}  // namespace velmarin
