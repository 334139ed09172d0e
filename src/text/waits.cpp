// text/waits.cpp: click and page waits, timed waits, the timer and the modes.
//
// [SECTION] Modes
// [SECTION] Click waits
// [SECTION] Timed waits
// [SECTION] Commands
#include "text/waits.h"

#include <algorithm>
#include <optional>

#include "app/engine.h"
#include "app/hooks.h"
#include "common/clamped.h"
#include "common/fatal.h"
#include "graphics/display.h"
#include "graphics/draw_picture.h"
#include "graphics/scene.h"
#include "graphics/picture_loader.h"
#include "interaction/waiting.h"
#include "interaction/window_menu_commands.h"
#include "platform/platform.h"
#include "script/operands.h"

namespace velmarin {

namespace {

// Deadlines are compared by a signed difference, so waits survive the
// millisecond clock wrapping.
inline bool Reached(uint32_t now, uint32_t deadline) { return static_cast<int32_t>(now - deadline) >= 0; }

// Takes the clicks and characters waiting when a wait begins, so a click
// made before it does not answer it.
void DiscardPendingClicks(Engine &e) {
	while (platform::RemoveMessage(platform::MsgType::LButtonUp)) {
	}
	while (platform::RemoveMessage(platform::MsgType::Char)) {
	}
	e.input.leftClicked = false;
	e.input.rightClicked = false;
}

// Marks the wait for input on the platform for as long as it lasts (scripted
// clicks and --auto-click are delivered then).
struct AwaitingInput {
	AwaitingInput() { platform::SetAwaitingInput(true); }
	~AwaitingInput() { platform::SetAwaitingInput(false); }
};

}  // namespace

// [SECTION] Modes

void ResetWaits(Engine &e) {
	WaitState::Game &g = e.waits.game;
	g = WaitState::Game{};
	// The default cursors, load failures tolerated: a game without them
	// simply shows none.
	bool quiet = e.graphics.pictures.quietLoading;
	e.graphics.pictures.quietLoading = true;
	const char *tags[2] = {":l/3,160,2;cursor0.bmp", ":l/3,160,2;cursor1.bmp"};
	for (int i = 0; i < 2; ++i) {
		g.cursors[i].tag = tags[i];
		try {
			LoadPictureOrJpeg(e, g.cursors[i].picture, tags[i]);
		} catch (const FatalError &) {
			ResetPicture(g.cursors[i].picture);
		}
	}
	e.graphics.pictures.quietLoading = quiet;
}

// [SECTION] Click waits

namespace {

bool AutoModeDone(const Engine &e, uint32_t start, uint32_t now) {
	const WaitState &w = e.waits;
	if (!w.game.autoMode || VoiceIsPlaying(e)) return false;
	int64_t wait = w.autoModeTime >= 0 ? w.autoModeTime
	                                   : static_cast<int64_t>(-static_cast<int64_t>(w.autoModeTime)) *
	                                         e.text.game.characterCount;
	return static_cast<int64_t>(static_cast<int32_t>(now - start)) >= wait;
}

}  // namespace

namespace {

// The click cursor while a wait shows it: the screen under it is kept and
// put back when the cursor moves on or the wait ends.
class CursorOnScreen {
public:
	CursorOnScreen(Engine &e, int kind, int x, int y) : e_(e) {
		if (kind == kWaitNoCursor) return;
		ClickCursor &c = e.waits.game.cursors[kind == kWaitPage ? 1 : 0];
		Picture &p = c.picture;
		// A cursor of a single cell is not shown.
		if (!p.HasSurface() || std::max(p.cellCount, 1) <= 1) return;
		picture_ = &p;
		x_ = c.relative ? ClampToInt(int64_t{x} + c.offsetX) : c.offsetX;
		y_ = c.relative ? ClampToInt(int64_t{y} + c.offsetY) : c.offsetY;
		Surface &w = e.scene.window;
		// The kept rectangle is one pixel larger each way, clipped to the screen.
		area_ = PixelRect{std::max(x_, 0), std::max(y_, 0),
		                  ClampToInt(std::min<int64_t>(int64_t{x_} + p.VisibleCellWidth(), w.width - 1)),
		                  ClampToInt(std::min<int64_t>(int64_t{y_} + p.surface.height, w.height - 1))};
		if (area_.x1 > area_.x2 || area_.y1 > area_.y2) {
			picture_ = nullptr;
			return;
		}
		saved_ = CreateSurface(w.width, w.height);
		CopyRect(saved_, w, area_);
		// Our choice: the cursor starts at its first cell.
		p.currentCell = 0;
		p.cellStep = 1;
		p.cellStartTime = platform::NowMs();
		Draw();
	}
	~CursorOnScreen() { Restore(); }

	// Moves the animation on when the cell's time has passed.
	void Tick() {
		if (!picture_ || !AdvanceCell(*picture_, platform::NowMs())) return;
		CopyRect(e_.scene.window, saved_, area_);
		Draw();
	}
	// Puts the screen back (the right-button subroutine takes the cursor away).
	void Restore() {
		if (!picture_) return;
		CopyRect(e_.scene.window, saved_, area_);
		PresentWindow(e_, area_);
		picture_ = nullptr;
	}

private:
	void Draw() {
		DrawPicture(*picture_, e_.scene.window, &area_, x_, y_);
		PresentWindow(e_, area_);
	}
	Engine &e_;
	Picture *picture_ = nullptr;
	int x_ = 0, y_ = 0;
	PixelRect area_;
	Surface saved_;
};

}  // namespace

void ClickWait(Engine &e, int kind, int cursorX, int cursorY) {
	WaitState::Game &g = e.waits.game;
	g.waitInterrupted = false;
	PumpOneMessage(e, 0);
	DiscardPendingClicks(e);
	if (!g.autoClick && (CtrlHeld(e) || g.skipMode)) return;
	g.waitKind = kind;
	CursorOnScreen cursor(e, kind, cursorX, cursorY);
	uint32_t start = platform::NowMs();
	if (WaitMustEnd(e)) return;
	AwaitingInput awaiting;
	bool globalsWritten = false;
	for (;;) {
		uint32_t now = platform::NowMs();
		if (!globalsWritten && static_cast<int32_t>(now - start) > 1000) {
			globalsWritten = true;
			WriteGlobalFiles(e);
		}
		if (AutoModeDone(e, start, now)) break;
		if (g.autoClick && Reached(now, start + static_cast<uint32_t>(g.autoClickTime))) break;
		const bool handled = PumpOneMessage(e, 5);
		if (!g.autoClick) {
			if (e.input.leftClicked) {
				e.input.leftClicked = false;
				break;
			}
			if (CtrlHeld(e)) break;
		}
		if (g.skipMode) break;
		if (kind != kWaitNoCursor && !g.autoClick && (e.input.rightClicked || platform::KeyIsDown(platform::kVkEscape))) {
			while (platform::KeyIsDown(platform::kVkEscape) && !WaitMustEnd(e)) PumpOneMessage(e, 5);
			e.input.rightClicked = false;
			// The right-button subroutine takes the cursor away and the wait ends.
			if (e.exec.rightClickMode == 2) cursor.Restore();
			g.interruptedKind = kind == kWaitPage ? 1 : 0;
			OpenSystemMenu(e);
			if (g.waitInterrupted || WaitMustEnd(e)) {
				g.waitKind = kWaitNoCursor;
				return;
			}
			// The menu's own loops waited for input meanwhile; this wait takes the next.
			platform::SetAwaitingInput(true);
			platform::InputNotTaken();
		}
		// The wheel turned away from the player opens the backlog, also under autoclick.
		if (kind != kWaitNoCursor && handled && e.input.lastMessage == static_cast<int32_t>(platform::MsgType::MouseWheel) &&
		    e.input.mouseX > 0)
			ShowBacklog(e);
		WaitTick(e);
		cursor.Tick();
		if (WaitMustEnd(e)) {
			g.waitKind = kWaitNoCursor;
			return;
		}
	}
	if (!g.skipMode) PlayUiSound(e, kind == kWaitPage ? e.waits.pageSound : e.waits.clickSound);
	g.waitKind = kWaitNoCursor;
}

// [SECTION] Timed waits

void TimedWait(Engine &e, int32_t ms, bool clickEnds) {
	DiscardPendingClicks(e);
	uint32_t deadline = platform::NowMs() + static_cast<uint32_t>(ms);
	bool enterDown = false;
	// Only a wait that a click ends takes scripted clicks.
	std::optional<AwaitingInput> awaiting;
	if (clickEnds) awaiting.emplace();
	for (;;) {
		if (WaitMustEnd(e)) return;
		platform::SleepMs(2);
		platform::Message m;
		if (platform::TakeMessage(m)) {
			HandleMessage(e, m);
			if (m.type == platform::MsgType::LButtonUp && clickEnds) return;
			if (m.type == platform::MsgType::KeyDown && m.param == platform::kVkReturn) enterDown = true;
			if (m.type == platform::MsgType::KeyUp && m.param == platform::kVkReturn && enterDown) return;
			if (clickEnds && CtrlHeld(e)) return;
		}
		if (clickEnds && e.waits.game.skipMode) return;
		WaitTick(e);
		if (Reached(platform::NowMs(), deadline)) return;
	}
}

// [SECTION] Commands

namespace {

int32_t NumericTarget(Engine &e, const char *wrongUtf8) {
	int32_t var = ReadNumericVarRef(e);
	if (var < 0) ReportFatalU8("構文エラー", wrongUtf8);
	return var;
}

void SetCursor(Engine &e, bool relative) {
	int32_t n = ReadExpression(e);
	ExpectComma(e.script);
	std::string tag = ReadStringExpr(e);
	ExpectComma(e.script);
	int32_t x = ReadExpression(e);
	ExpectComma(e.script);
	int32_t y = ReadExpression(e);
	if (n != 0 && n != 1) ReportFatalU8("エラー", "カーソルは０（通常）と１（クリック消去用）です。");
	ClickCursor &c = e.waits.game.cursors[n];
	c.relative = relative;
	c.offsetX = x;
	c.offsetY = y;
	c.tag = tag;
	LoadPictureOrJpeg(e, c.picture, tag);
}

}  // namespace

void CmdClick(Engine &e) { ClickWait(e, kWaitNoCursor, 0, 0); }

void CmdLrclick(Engine &e) {
	e.input.leftClicked = e.input.rightClicked = false;
	AwaitingInput awaiting;
	while (!e.input.leftClicked && !e.input.rightClicked && !WaitMustEnd(e)) {
		PumpOneMessage(e, 5);
		WaitTick(e);
	}
	e.calls.resultValue = e.input.leftClicked ? 1 : 0;
	e.input.leftClicked = e.input.rightClicked = false;
	// A requested reset runs at the executor's next check.
}

void CmdClickpos(Engine &e) {
	int32_t x = NumericTarget(e, "clickposの第一引数は数字変数です。");
	ExpectComma(e.script);
	int32_t y = NumericTarget(e, "clickposの第ニ引数は数字変数です。");  // kept: the katakana ニ
	ClickWait(e, kWaitNoCursor, 0, 0);
	NumericVar(e.vars, x) = e.input.clickX;
	SetNumericLimited(e.vars, y, e.input.clickY);
}

void CmdClickclear(Engine &e) { e.input.clickX = e.input.clickY = -1; }

void CmdLrTrapValue(Engine &e) {
	ScriptText &s = e.script;
	SkipBlanks(s);
	if (s.Peek() == '%') {
		int32_t var = ReadNumericVarRef(e);
		NumericVar(e.vars, var) = 0;
		e.waits.game.clickValueVar = var;
		e.waits.game.clickValueOn = true;
		return;
	}
	Token token;
	ReadToken(s, token);
	if (token.View() != "off") ReportFatalU8("エラー", "lr_trap_valueの引数は数字変数かoffです。");
	e.waits.game.clickValueOn = false;
}

void CmdWait(Engine &e) { TimedWait(e, ReadExpression(e), false); }
void CmdDelay(Engine &e) { TimedWait(e, ReadExpression(e), true); }
void CmdResettimer(Engine &e) { e.waits.timerBase = platform::NowMs(); }

void CmdWaittimer(Engine &e) {
	uint32_t deadline = e.waits.timerBase + static_cast<uint32_t>(ReadExpression(e));
	PumpOneMessage(e, 0);
	while (!Reached(platform::NowMs(), deadline) && !WaitMustEnd(e)) {
		PumpOneMessage(e, 5);
		WaitTick(e);
	}
}

void CmdGettimer(Engine &e) {
	int32_t var = NumericTarget(e, "gettimerの引数は数字変数です。");
	SetNumericLimited(e.vars, var, static_cast<int32_t>(platform::NowMs() - e.waits.timerBase));
}

void CmdSetcursor(Engine &e) { SetCursor(e, true); }
void CmdAbssetcursor(Engine &e) { SetCursor(e, false); }
void CmdAutomode(Engine &e) { e.waits.autoModeAvailable = true; }
void CmdAutomodeTime(Engine &e) { e.waits.autoModeTime = ReadExpression(e); }

void CmdAutomodeTime2(Engine &e) {
	e.waits.autoDialogMin = ReadExpression(e);
	ExpectComma(e.script);
	e.waits.autoModeTime = ReadExpression(e);
	ExpectComma(e.script);
	e.waits.autoDialogMax = ReadExpression(e);
}

void CmdAutoclick(Engine &e) {
	int32_t ms = ReadExpression(e);
	e.waits.game.autoClick = ms != 0;
	if (ms != 0) {
		e.waits.game.autoClickTime = ms;
		e.waits.pageAtOnce = false;  // the menu's display mode goes back to its default
		SetMenuMark(e, kMenuClickDef);
	}
}

void CmdClickskippage(Engine &e) { e.waits.clickSkipPage = true; }
void CmdKidokumode(Engine &e) { e.waits.readSkipOnly = ReadExpression(e) != 0; }

void CmdSkipoff(Engine &e) { StopSkipAndAuto(e); }

void CmdIsskip(Engine &e) {
	int32_t var = NumericTarget(e, "isskipの引数は数字変数です。");
	SetNumericLimited(e.vars, var, e.waits.game.autoMode ? 2 : e.waits.game.skipMode ? 1 : 0);
}

void CmdIspage(Engine &e) {
	int32_t var = NumericTarget(e, "ispageの引数は数字変数です。");
	SetNumericLimited(e.vars, var, e.waits.game.textgosubPageWait ? 1 : 0);
}

void CmdIsfull(Engine &e) {
	int32_t var = NumericTarget(e, "isfullの引数は数字変数です。");
	SetNumericLimited(e.vars, var, e.app.fullScreen ? 1 : 0);
}

void CmdClickvoice(Engine &e) {
	e.waits.clickSound = ReadStringExpr(e);
	ExpectComma(e.script);
	e.waits.pageSound = ReadStringExpr(e);
}

}  // namespace velmarin
