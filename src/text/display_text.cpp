// text/display_text.cpp: laying out and writing display text.
//
// [SECTION] Helpers
// [SECTION] The writer of one statement
// [SECTION] Control characters
// [SECTION] Cells, line breaks and automatic click waits
// [SECTION] Waits
// [SECTION] DisplayText and NewLine
#include "text/display_text.h"

#include <algorithm>

#include "app/engine.h"
#include "common/clamped.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "graphics/display.h"
#include "platform/platform.h"
#include "script/operands.h"
#include "text/waits.h"
#include "text/font.h"

namespace velmarin {

// [SECTION] Helpers

bool ListHasChar(std::string_view list, std::string_view c) {
	for (size_t i = 0; i < list.size();) {
		size_t n = CharLength(list, i);
		if (list.substr(i, n) == c) return true;
		i += n;
	}
	return false;
}

std::string PageTextForGettext(std::string_view log) {
	std::string out;
	for (size_t i = 0; i < log.size();) {
		size_t n = CharLength(log, i);
		if (n == 1 && (log[i] == '\n' || log[i] == '\\')) {
			++i;
			continue;
		}
		out.append(log.substr(i, n));
		i += n;
	}
	return out;
}

void NewLine(Engine &e) {
	TextWindow &w = e.text.window;
	w.game.column = 0;
	++w.game.line;
	LogBytes(e, "\n");
	if (w.game.line >= w.game.lineCount) ReportFatalU8("エラー", "文字が枠をはみ出してしまいました。");
}

namespace {

inline bool Digit(uint8_t b) { return b >= '0' && b <= '9'; }

// [SECTION] The writer of one statement

enum class RubyPhase { None, Base, Reading };

struct Writer {
	Writer(Engine &engine, std::string_view statement, const std::vector<int32_t> *from)
	    : e(engine), w(engine.text.window), text(statement), origin(from) {
		text += '\0';
	}
	Engine &e;
	TextWindow &w;
	std::string text;  // the statement with its terminating NUL
	const std::vector<int32_t> *origin;
	size_t i = 0;
	int drawX = 0, drawY = 0;
	bool flushAtEnd = false;
	bool clickThrough = false;
	bool noClickStr = false;
	bool pageJustCleared = false;
	bool anyDrawn = false;
	bool ended = false;
	std::array<uint8_t, 3> colour{};  // R, G, B of the next glyphs
	// Ruby.
	RubyPhase rubyPhase = RubyPhase::None;
	size_t rubyStart = 0, rubySlash = 0;
	int rubyExtra = 0, rubyBaseX = 0, rubyBaseY = 0, rubyGlyphWidth = 0, rubyGlyphHeight = 0, rubyBaseWidth = 0;
	std::string rubyReading;
	std::vector<std::string_view> following;  // reused by each cell's line-break check
	// The text button being written.
	bool inButton = false;
	TextButtonRecord button;
	uint32_t t0 = 0;

	uint8_t At(size_t k) const { return k < text.size() ? static_cast<uint8_t>(text[k]) : 0; }
	void Place() { CursorDrawPosition(w, drawX, drawY); }
};

int ReadDigits(Writer &wr, bool &any) {
	int64_t v = 0;
	any = false;
	while (Digit(wr.At(wr.i))) {
		any = true;
		v = std::min<int64_t>(v * 10 + (wr.At(wr.i) - '0'), 0x7FFFFFFF);
		++wr.i;
	}
	return static_cast<int>(v);
}

void ShowRect(Engine &e, int x1, int y1, int x2, int y2) {
	MarkDirty(e, x1, y1, x2, y2);
	ShowDirtyNow(e);
}

void FlushWindow(Writer &wr) {
	if (wr.flushAtEnd && wr.anyDrawn) ShowWindowRect(wr.e, 1);
}

// Blends a cell's coverage into the text layer at (x, y) in `colour`.
void BlendIntoLayer(Engine &e, const CellCoverage &cell, int x, int y, const std::array<uint8_t, 3> &colour) {
	TextLayer &l = e.text.layer;
	if (l.coverage.empty()) ClearTextLayer(e);
	for (int j = 0; j < cell.height; ++j) {
		const int64_t sy = int64_t{y} + j;
		if (sy < 0 || sy >= l.height) continue;
		size_t rowBase = static_cast<size_t>(l.height - 1 - sy) * l.width;
		const uint8_t *k = &cell.k[static_cast<size_t>(j) * cell.width];
		for (int i = 0; i < cell.width; ++i) {
			const int64_t sx = int64_t{x} + i;
			if (sx < 0 || sx >= l.width || !k[i]) continue;
			size_t p = rowBase + sx;
			l.coverage[p] = k[i];
			l.colour[3 * p] = Product(colour[2], k[i]);
			l.colour[3 * p + 1] = Product(colour[1], k[i]);
			l.colour[3 * p + 2] = Product(colour[0], k[i]);
		}
	}
}

// [SECTION] Waits

// '!w' (click cannot end it) and '!d' (a click, Ctrl or skipping ends it).
void TimedWait(Writer &wr, uint32_t ms, bool clickEnds) { velmarin::TimedWait(wr.e, static_cast<int32_t>(ms), clickEnds); }

// Marks the pacing on the platform for as long as it lasts (scripted clicks
// put at a time are delivered then).
struct PacingText {
	PacingText() { platform::SetPacingText(true); }
	~PacingText() { platform::SetPacingText(false); }
};

// Waits out the rest of the character's time; a click ends it and lets the
// rest of the text up to the next wait run without delay. What moves while
// the engine waits (animated pictures) moves on meanwhile.
void Pace(Writer &wr) {
	Engine &e = wr.e;
	if (wr.flushAtEnd || wr.w.game.instantRest || wr.clickThrough) return;
	// Skipping, or Ctrl held, writes the text without pacing.
	if (IsSkipping(e) || CtrlHeld(e)) return;
	const uint32_t s = static_cast<uint32_t>(std::max(0, EffectiveTextSpeed(wr.w)));
	PacingText pacing;
	while (platform::NowMs() - wr.t0 < s) {
		if (WaitMustEnd(e)) return;
		// Only a click handled in this pass counts: the flag may still be set
		// from a click no wait took (one during a `wait`, say).
		e.input.leftClicked = false;
		bool handled = PumpOneMessage(e, 5);
		if (handled && (e.input.leftClicked || CtrlHeld(e) ||
		                (e.input.lastMessage == static_cast<int32_t>(platform::MsgType::Char) &&
		                 e.input.mouseX == '\r'))) {
			// The click stays set: an armed click trap takes it at the next
			// statement, and the next click wait discards it as it begins.
			wr.clickThrough = true;
			// clickskippage: a click shows the rest of the page at once.
			if (e.waits.clickSkipPage) wr.w.game.instantRest = true;
			return;
		}
		WaitTick(e);
	}
}

// '@' (kind click) or '\' (kind page). `resumeAt` is the script position a
// textgosub subroutine returns to.
void Wait(Writer &wr, int kind, int32_t resumeAt) {
	Engine &e = wr.e;
	TextWindow &w = wr.w;
	if (kind == kWaitPage) {
		w.vertical = w.verticalPending;
		w.game.instantRest = false;
	} else if (w.game.instantRest) {
		return;
	} else if (e.waits.pageAtOnce) {
		// The menu's one-page display mode makes no click waits: the text
		// goes on as if there were none (a hurry lasts, nothing is flushed).
		return;
	}
	if (!w.game.textVisible) return;
	wr.clickThrough = false;
	FlushWindow(wr);
	if (!e.text.textgosubLabel.empty()) {
		e.waits.game.textgosubPageWait = kind == kWaitPage;
		if (e.calls.game.depth > 999) ReportFatalU8("スタックエラー", "textgosub処理のせいでスタックが溢れました。");
		e.text.game.pendingTextgosub = kind == kWaitPage ? '\\' : '@';
		e.script.pos = resumeAt;
		PushCall(e.calls, resumeAt, "textgosub処理のせいでスタックが溢れました。");
		e.text.game.pendingLineFeed = e.script.Peek() == '\n';
		GotoLabel(e.script, e.text.textgosubLabel);
		e.persist.game.savePointFlag = false;  // the script re-arms it with saveon
		wr.ended = true;
		return;
	}
	ClickWait(e, kind, wr.drawX, wr.drawY);
	if (e.waits.game.waitInterrupted && TopIsReturn(e.calls)) {
		// The right-button subroutine returns to the rest of the text, after
		// the wait it makes again.
		e.calls.game.entries[static_cast<size_t>(e.calls.game.depth - 1)] = resumeAt;
		wr.ended = true;
		return;
	}
	if (WaitMustEnd(e)) {
		wr.ended = true;
		return;
	}
	if (kind == kWaitPage) {
		CommitPage(e);
		ClearPage(e);
		wr.Place();
		wr.pageJustCleared = true;
	}
}

// The script position after the statement's byte `k` (where its rest starts).
int32_t ResumePosition(const Writer &wr, size_t k) {
	const Engine &e = wr.e;
	if (!wr.origin || wr.origin->size() + 1 != wr.text.size()) return e.script.pos;
	if (k >= wr.origin->size()) return e.text.game.statementEnd;
	// A character inside an expanded variable resumes after the expansion.
	int32_t here = (*wr.origin)[k];
	if (k > 0 && (*wr.origin)[k - 1] == here) {
		size_t n = k;
		while (n < wr.origin->size() && (*wr.origin)[n] == here) ++n;
		return n < wr.origin->size() ? (*wr.origin)[n] : e.text.game.statementEnd;
	}
	return here;
}

// [SECTION] Cells, line breaks and automatic click waits

void CheckCellFits(Writer &wr) {
	const TextWindow &w = wr.w;
	const Engine &e = wr.e;
	const int64_t x = wr.drawX, y = wr.drawY, right = x + w.game.glyphWidth, bottom = y + w.game.glyphHeight;
	if (x < 0 || y < 0 || right >= e.app.screenWidth || bottom >= e.app.screenHeight || x < w.game.x1 || y < w.game.y1 ||
	    right >= w.game.x2 || bottom >= w.game.y2)
		ReportFatalU8("エラー！", "文字がウィンドウからはみ出ました");
}

void DrawCell(Writer &wr, uint8_t b1, uint8_t b2) {
	Engine &e = wr.e;
	TextWindow &w = wr.w;
	GlyphStyle style{w.game.bold != 0, w.game.bold != 0, w.vertical != 0};
	const CellCoverage &cell = RenderCell(e.fonts, w.game.fontInEffect, w.game.glyphWidth, w.game.glyphHeight, style, b1, b2);
	BlendIntoLayer(e, cell, wr.drawX, wr.drawY, wr.colour);
	wr.anyDrawn = true;
	if (!wr.flushAtEnd) {
		int64_t right = int64_t{wr.drawX} + w.game.glyphWidth, bottom = int64_t{wr.drawY} + w.game.glyphHeight - 1;
		if (w.shadeOn) right += std::max(0, w.shadeDx), bottom += std::max(0, w.shadeDy);
		ShowRect(e, ClampToInt(int64_t{wr.drawX} + std::min(0, w.shadeOn ? w.shadeDx : 0)),
		         ClampToInt(int64_t{wr.drawY} + std::min(0, w.shadeOn ? w.shadeDy : 0)), ClampToInt(right),
		         ClampToInt(bottom));
	}
}

// The full-width characters after position k (at most 128 characters
// looked at); `waitFollows` when '@' or '\' comes before any of them.
void CollectFollowing(const Writer &wr, size_t k, std::vector<std::string_view> &out, bool &waitFollows) {
	out.clear();
	waitFollows = false;
	std::string_view t(wr.text.data(), wr.text.size() - 1);
	for (int looked = 0; looked < 128 && k < t.size(); ++looked) {
		size_t n = CharLength(t, k);
		if (n == 2) out.push_back(t.substr(k, 2));
		else if (out.empty() && (t[k] == '@' || t[k] == '\\')) waitFollows = true;
		k += n;
	}
}

void AfterCell(Writer &wr, std::string_view cellBytes) {
	Engine &e = wr.e;
	TextWindow &w = wr.w;
	std::vector<std::string_view> &next = wr.following;
	bool waitFollows = false;
	CollectFollowing(wr, wr.i, next, waitFollows);
	// Line break.
	size_t m = 0;
	if (!w.game.kinsokuOff) {
		while (next.size() >= m + 2) {
			if (ListHasChar(w.lineEndForbidden, next[m])) ++m;
			else if (ListHasChar(w.lineStartForbidden, next[m + 1])) ++m;
			else break;
		}
	}
	const int32_t limit = w.vertical ? w.game.lineCount : w.game.charsPerLine;
	if (w.game.column + static_cast<int64_t>(m) >= limit) {
		++w.game.line;
		w.game.column = 0;
		if (w.game.line >= w.game.lineCount) ReportFatalU8("エラー", "文字が枠をはみ出してしまいました。");
		w.game.column = ClampToInt(int64_t{w.game.column} + w.game.indent);
		// An indent past the whole line cannot be written: its cell does not
		// fit and is refused next; the log gets no more blanks than a line holds.
		for (int32_t k = 0; k < std::min(w.game.indent, std::max(limit, 0)); ++k) LogBytes(e, "\x81\x40");
		wr.Place();
	}
	// Automatic click wait.
	bool wait = !(next.size() > 0 && ListHasChar(w.clickChars, next[0])) && !wr.noClickStr && !waitFollows &&
	            ListHasChar(w.clickChars, cellBytes);
	wr.noClickStr = false;
	wr.pageJustCleared = false;
	if (wait) {
		int kind = w.game.line >= int64_t{w.game.lineCount} - w.clickLines ? kWaitPage : kWaitClick;
		Wait(wr, kind, ResumePosition(wr, wr.i));
	}
}

void WriteCell(Writer &wr) {
	Engine &e = wr.e;
	TextWindow &w = wr.w;
	uint8_t b1 = wr.At(wr.i), b2 = wr.At(wr.i + 1);
	if (b2 == 0) {
		wr.ended = true;
		return;
	}
	if (!w.game.textVisible) ReportFatalU8("エラー！", "textmodeが非表示設定なのに文字を書こうとしました。");
	CheckCellFits(wr);
	const char cellBytes[2] = {static_cast<char>(b1), static_cast<char>(b2)};
	LogBytes(e, std::string_view(cellBytes, 2));
	const bool pacing = !wr.flushAtEnd && !w.game.instantRest && !wr.clickThrough;
	if (pacing) wr.t0 = platform::NowMs();
	DrawCell(wr, b1, b2);
	if (pacing) Pace(wr);
	wr.i += 2;
	if (w.vertical) wr.drawY = ClampToInt(int64_t{wr.drawY} + w.game.pitchY);
	else wr.drawX = ClampToInt(int64_t{wr.drawX} + w.game.pitchX);
	++w.game.column;
	AfterCell(wr, std::string_view(cellBytes, 2));
}

// [SECTION] Control characters

void Bang(Writer &wr) {
	TextWindow &w = wr.w;
	uint8_t kind = wr.At(wr.i + 1);
	bool any = false;
	if (kind == 'w' || kind == 'd') {
		wr.i += 2;
		int ms = ReadDigits(wr, any);
		TimedWait(wr, static_cast<uint32_t>(ms), kind == 'd');
		if (WaitMustEnd(wr.e)) wr.ended = true;
		return;
	}
	if (kind == 's') {
		if (wr.At(wr.i + 2) == 'd') {
			w.game.textSpeed = w.menuHasSpeedItem ? w.speedPresets[0] : -1;
			wr.i += 3;
			return;
		}
		wr.i += 2;
		int v = ReadDigits(wr, any);
		if (any) w.game.textSpeed = v;
		return;
	}
	++wr.i;  // any other '!' is dropped
}

void Colour(Writer &wr) {
	std::string_view t(wr.text.data(), wr.text.size() - 1);
	int32_t c = ParseColour(t.substr(std::min(wr.i + 1, t.size()), 6));
	wr.w.game.textColour = {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)};
	if (!wr.inButton) wr.colour = wr.w.game.textColour;
	wr.i += 7;
}

void PaletteColour(Writer &wr) {
	++wr.i;
	bool any = false;
	int n = ReadDigits(wr, any);
	// Our choice: a number past the palette leaves the colour as it is.
	if (!any || n > 255) return;
	int32_t c = wr.e.text.palette[static_cast<size_t>(n)];
	wr.w.game.textColour = {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)};
	if (!wr.inButton) wr.colour = wr.w.game.textColour;
}

void RubySize(const TextWindow &w, int &rw, int &rh) {
	// Our choice: with no size given (rubyon never used) the reading is
	// drawn at half the glyph size, so ruby shows with rubyon off too.
	rw = w.rubyWidth > 0 ? w.rubyWidth : w.game.glyphWidth / 2;
	rh = w.rubyHeight > 0 ? w.rubyHeight : w.game.glyphHeight / 2;
}

void RubyBegin(Writer &wr) {
	TextWindow &w = wr.w;
	std::string_view t(wr.text.data(), wr.text.size() - 1);
	wr.rubyStart = wr.i;
	wr.rubyBaseX = wr.drawX;
	wr.rubyBaseY = wr.drawY;
	LogBytes(wr.e, "(");
	size_t slash, close;
	FindRubyParts(t, wr.i, slash, close);
	wr.rubySlash = slash;
	const int n = static_cast<int>((slash - wr.i - 1) / 2);
	const int r = slash < close ? static_cast<int>((close - slash - 1) / 2) : 0;
	int rw = 0, rh = 0;
	if (w.rubyOn) RubySize(w, rw, rh);
	wr.rubyGlyphWidth = rw;
	wr.rubyGlyphHeight = rh;
	wr.rubyExtra = 0;
	if (!w.vertical) {
		const int64_t base = int64_t{n} * w.game.glyphWidth, reading = int64_t{r} * rw;
		if (base < reading) wr.rubyExtra = ClampToInt(reading - base);
		wr.drawX = ClampToInt(int64_t{wr.drawX} + wr.rubyExtra / 2);
	} else {
		const int64_t base = int64_t{n} * w.game.glyphHeight, reading = int64_t{r} * rh;
		if (base < reading) wr.rubyExtra = ClampToInt(reading - base);
		wr.drawY = ClampToInt(int64_t{wr.drawY} + wr.rubyExtra / 2);
	}
	wr.rubyPhase = RubyPhase::Base;
	wr.rubyReading.clear();
	++wr.i;
}

void RubySlash(Writer &wr) {
	wr.rubyBaseWidth = ClampToInt(static_cast<int64_t>(wr.i - wr.rubyStart) * wr.w.game.pitchX / 2 + wr.rubyExtra);
	LogBytes(wr.e, "/");
	wr.rubyPhase = RubyPhase::Reading;
	++wr.i;
}

void DrawRubyReading(Writer &wr) {
	Engine &e = wr.e;
	TextWindow &w = wr.w;
	std::string_view reading = wr.rubyReading;
	const int r = static_cast<int>(reading.size() / 2);
	if (r <= 0) return;  // an empty reading draws nothing
	int rw = 0, rh = 0;
	RubySize(w, rw, rh);
	const std::string &face = w.rubyFont.empty() ? w.game.fontInEffect : w.rubyFont;
	GlyphStyle style{true, false, w.vertical != 0};
	int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
	for (int c = 0; c < r; ++c) {
		int x, y;
		if (!w.vertical) {
			const int64_t l = (2 * int64_t{wr.rubyBaseWidth}) / (2 * int64_t{r} + 1);
			x = ClampToInt(wr.rubyBaseX + c * l + (l > rw ? (l - rw) / 2 : 0));
			y = ClampToInt(int64_t{wr.rubyBaseY} - rh);
		} else {
			const int64_t step = std::max<int64_t>(rh, (wr.rubyBaseWidth / r) / 2);
			x = ClampToInt(int64_t{wr.rubyBaseX} + w.game.glyphWidth);
			y = ClampToInt(wr.rubyBaseY + c * step);
		}
		const CellCoverage &cell = RenderCell(e.fonts, face, rw, rh, style, static_cast<uint8_t>(reading[2 * c]),
		                                      static_cast<uint8_t>(reading[2 * c + 1]));
		BlendIntoLayer(e, cell, x, y, wr.colour);
		minX = std::min(minX, x), minY = std::min(minY, y);
		maxX = std::max(maxX, ClampToInt(int64_t{x} + rw)), maxY = std::max(maxY, ClampToInt(int64_t{y} + rh - 1));
	}
	wr.anyDrawn = true;
	if (!wr.flushAtEnd) ShowRect(e, minX, minY, maxX, maxY);
}

void RubyEnd(Writer &wr) {
	TextWindow &w = wr.w;
	if (wr.rubyPhase == RubyPhase::Base)
		wr.rubyBaseWidth = ClampToInt(static_cast<int64_t>(wr.i - wr.rubyStart) * w.game.pitchX / 2 + wr.rubyExtra);
	if (wr.At(wr.i) == ')') {
		LogBytes(wr.e, ")");
		++wr.i;
	}
	if (w.game.pitchX) w.game.column = ClampToInt(w.game.column + int64_t{wr.rubyExtra} / w.game.pitchX);
	if (!w.vertical) wr.drawX = ClampToInt(int64_t{wr.drawX} + wr.rubyExtra / 2);
	else wr.drawY = ClampToInt(int64_t{wr.drawY} + wr.rubyExtra / 2);
	DrawRubyReading(wr);
	wr.rubyPhase = RubyPhase::None;
}

void RubyReadingByte(Writer &wr) {
	std::string_view t(wr.text.data(), wr.text.size() - 1);
	size_t n = CharLength(t, wr.i);
	std::string_view c = t.substr(wr.i, n);
	LogBytes(wr.e, c);
	wr.rubyReading.append(c);
	wr.i += n;
}

void ButtonBegin(Writer &wr) {
	TextState &t = wr.e.text;
	++wr.i;
	bool any = false;
	int n = ReadDigits(wr, any);
	if (any) {
		wr.button.number = n;
		t.game.nextTextButtonNumber = static_cast<int32_t>(static_cast<uint32_t>(n) + 1u);  // wraps like a script number
	} else {
		int32_t next = t.game.nextTextButtonNumber == kTextButtonFirstMarker ? wr.w.textButtonFirst : t.game.nextTextButtonNumber;
		wr.button.number = next;
		t.game.nextTextButtonNumber = static_cast<int32_t>(static_cast<uint32_t>(next) + 1u);
	}
	wr.button.x1 = wr.drawX;
	wr.button.y1 = wr.drawY;
	std::string_view s(wr.text.data(), wr.text.size() - 1);
	size_t k = wr.i;
	wr.button.label.clear();
	while (k < s.size() && s[k] != '>') {
		size_t len = CharLength(s, k);
		wr.button.label.append(s.substr(k, len));
		k += len;
	}
	CutToCapacity(wr.button.label, kTextButtonLabelCapacity);
	int32_t c = wr.w.linkColour;
	wr.colour = {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)};
	wr.inButton = true;
}

void ButtonEnd(Writer &wr) {
	++wr.i;
	if (!wr.inButton) return;
	TextWindow &w = wr.w;
	wr.button.x2 = ClampToInt(int64_t{wr.drawX} - 1);
	if (wr.button.x2 < w.game.textLeft)
		wr.button.x2 = ClampToInt(w.game.textLeft + int64_t{w.game.pitchX} * w.game.charsPerLine - 1);
	wr.button.exSpec.clear();
	wr.colour = w.game.textColour;
	wr.inButton = false;
	wr.e.text.game.buttons.push_back(wr.button);
}

[[noreturn]] void BadBrace() { ReportFatalU8("エラー", "表示文中の{}の指定が間違っています。"); }

void BraceBlock(Writer &wr) {
	Engine &e = wr.e;
	std::string_view t(wr.text.data(), wr.text.size() - 1);
	size_t &i = wr.i;
	if (wr.At(i) != '{') BadBrace();
	++i;
	auto skip = [&] {
		while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\r')) ++i;
	};
	auto number = [&](bool allowSign) {
		skip();
		bool negative = allowSign && wr.At(i) == '-';
		if (negative) ++i;
		if (!Digit(wr.At(i))) BadBrace();
		int64_t v = 0;
		while (Digit(wr.At(i))) v = std::min<int64_t>(v * 10 + (wr.At(i++) - '0'), 0x7FFFFFFF);
		return static_cast<int32_t>(negative ? -v : v);
	};
	auto comma = [&] {
		skip();
		if (wr.At(i) != ',') BadBrace();
		++i;
	};
	for (;;) {
		skip();
		uint8_t b = wr.At(i);
		if (b == '}') {
			++i;
			return;
		}
		if (b == ',') {
			++i;
			continue;
		}
		if (b == '%') {
			++i;
			int32_t n = number(false);
			comma();
			int32_t v = number(true);
			SetNumericLimited(e.vars, n, v);
		} else if (b == '$') {
			++i;
			int32_t n = number(false);
			comma();
			std::string value;
			while (i < t.size() && t[i] != ',' && t[i] != '}') {
				size_t len = CharLength(t, i);
				value.append(t.substr(i, len));
				i += len;
			}
			StringVar(e.vars, n) = std::move(value);
		} else {
			BadBrace();
		}
	}
}

void EndOfString(Writer &wr) {
	if (!wr.pageJustCleared && wr.w.game.column != 0) NewLine(wr.e);
	FlushWindow(wr);
	wr.ended = true;
}

void Step(Writer &wr) {
	TextWindow &w = wr.w;
	uint8_t b = wr.At(wr.i);
	if (wr.rubyPhase == RubyPhase::Reading) {
		if (b == ')' || b == 0) RubyEnd(wr);
		else RubyReadingByte(wr);
		return;
	}
	switch (b) {
	case 0:
		if (wr.rubyPhase != RubyPhase::None) RubyEnd(wr);
		EndOfString(wr);
		return;
	case ' ':
	case '\t':
		++wr.i;
		return;
	case '!':
		Bang(wr);
		return;
	case '#':
		Colour(wr);
		return;
	case '&':
		PaletteColour(wr);
		return;
	case '(':
		RubyBegin(wr);
		return;
	case '/':
		if (wr.rubyPhase == RubyPhase::Base) {
			RubySlash(wr);
			return;
		}
		if (wr.At(wr.i + 1) != 0) ReportFatalU8("エラー", "表示文中の、/の次は改行文字でなければなりません。");
		FlushWindow(wr);
		wr.ended = true;
		return;
	case ')':
		if (wr.rubyPhase != RubyPhase::None) RubyEnd(wr);
		else ++wr.i;
		return;
	case '<':
		ButtonBegin(wr);
		return;
	case '>':
		ButtonEnd(wr);
		return;
	case '@':
		++wr.i;
		if (!w.game.textVisible) return;
		Wait(wr, kWaitClick, ResumePosition(wr, wr.i));
		return;
	case '\\':
		++wr.i;
		Wait(wr, kWaitPage, ResumePosition(wr, wr.i));
		return;
	case '_':
		wr.noClickStr = true;
		++wr.i;
		if (wr.At(wr.i) == '@' || wr.At(wr.i) == '\\') ++wr.i;
		return;
	case '{':
		BraceBlock(wr);
		return;
	default:
		WriteCell(wr);
		return;
	}
}

}  // namespace

// [SECTION] DisplayText and NewLine

void DisplayText(Engine &e, std::string_view statement, const std::vector<int32_t> *origin) {
	TextState &t = e.text;
	TextWindow &w = t.window;
	t.game.lastStatement.assign(statement);
	if (e.app.printText) platform::EmitJson("text", {{"text", std::string(statement)}});
	if (w.game.column == 0 && w.game.line == 0) w.vertical = w.verticalPending;
	t.game.characterCount = static_cast<int32_t>(statement.size() / 2);
	Writer wr(e, statement, origin);
	wr.Place();
	int cx1, cy1, cx2, cy2;
	if (!ClippedWindowRect(e, cx1, cy1, cx2, cy2)) return;
	if (!w.game.windowShown) {
		w.game.windowLayerOn = 1;
		ShowWindowWithEffect(e, 2);
	}
	wr.flushAtEnd = EffectiveTextSpeed(w) == 0;
	wr.colour = w.game.textColour;
	while (!wr.ended) Step(wr);
}

}  // namespace velmarin
