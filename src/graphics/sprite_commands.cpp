// graphics/sprite_commands.cpp: lsp, lsph, csp, vsp, cell, msp, amsp,
// allsphide, allspresume, spreload and spwait.
//
// [SECTION] Helpers
// [SECTION] Loading and clearing
// [SECTION] Showing and moving
// [SECTION] Reloading
// [SECTION] spwait
#include "graphics/sprite_commands.h"

#include <algorithm>

#include "app/engine.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "graphics/display.h"
#include "graphics/picture_loader.h"
#include "graphics/scene.h"
#include "interaction/waiting.h"
#include "platform/platform.h"
#include "script/operands.h"
#include "text/text_window.h"
#include "text/waits.h"

namespace velmarin {

// [SECTION] Helpers

void MarkSprite(Engine &e, const Sprite &sp) {
	if (!sp.tag.empty() && sp.tag[0] == '*') MarkWholeScreen(e);
	else MarkAffected(e, sp.picture, sp.x, sp.y);
}

Sprite &DefinedSprite(Engine &e, int32_t number) {
	Sprite &sp = SpriteAt(e, number);
	if (sp.tag.empty())
		ReportFatal(Sj("エラー"), SjFormat("定義されていないスプライト%dを使おうとしました。", static_cast<int>(number)));
	return sp;
}

namespace {

int32_t NextNumber(Engine &e) {
	ExpectComma(e.script);
	return ReadExpression(e);
}

// A further ", number" operand; false (nothing read) when no comma follows.
bool OptionalNumber(Engine &e, int32_t &out) {
	SkipBlanks(e.script);
	if (e.script.Peek() != ',') return false;
	out = NextNumber(e);
	return true;
}

// Moves a sprite, marking its old and new areas when it is visible.
void MoveSprite(Engine &e, Sprite &sp, int32_t x, int32_t y) {
	if (sp.visible) MarkSprite(e, sp);
	sp.x = x;
	sp.y = y;
	if (sp.visible) MarkSprite(e, sp);
}

// [SECTION] Loading and clearing

void LoadSprite(Engine &e, bool visible) {
	EraseWindow(e);
	Sprite &sp = SpriteAt(e, ReadExpression(e));
	ExpectComma(e.script);
	std::string tag = ReadStringExpr(e);
	if (sp.visible) MarkSprite(e, sp);
	sp.tag = tag;
	LoadPictureOrJpeg(e, sp.picture, tag);
	// A layer tag (*n) takes no position.
	if (tag.empty() || tag[0] != '*') {
		sp.x = NextNumber(e);
		sp.y = NextNumber(e);
	}
	int32_t alpha = 0;
	// Kept: the alpha is stored as given; drawing clamps it.
	if (OptionalNumber(e, alpha)) sp.picture.alpha = alpha;
	sp.visible = visible;
	if (visible) MarkSprite(e, sp);
}

void ClearSprite(Engine &e, Sprite &sp) {
	if (sp.tag.empty()) return;
	if (sp.visible) MarkSprite(e, sp);
	sp.tag.clear();
	ResetPicture(sp.picture);
}

}  // namespace

void CmdLsp(Engine &e) { LoadSprite(e, true); }
void CmdLsph(Engine &e) { LoadSprite(e, false); }

void CmdCsp(Engine &e) {
	EraseWindow(e);
	int32_t n = ReadExpression(e);
	if (n != -1) {
		ClearSprite(e, SpriteAt(e, n));
		return;
	}
	for (Sprite &sp : e.scene.game.sprites) {
		ClearSprite(e, sp);
		// Kept: clearing all also moves every sprite far off the screen.
		sp.x = sp.y = -1000;
	}
}

// [SECTION] Showing and moving

void CmdVsp(Engine &e) {
	EraseWindow(e);
	Sprite &sp = SpriteAt(e, ReadExpression(e));
	bool visible = NextNumber(e) != 0;
	if (sp.tag.empty() || sp.visible == visible) return;
	sp.visible = visible;
	MarkSprite(e, sp);
}

void CmdCell(Engine &e) {
	Sprite &sp = SpriteAt(e, ReadExpression(e));
	sp.picture.currentCell = NextNumber(e);
	sp.picture.cellStartTime = platform::NowMs();
	if (sp.visible) MarkSprite(e, sp);
}

// msp and amsp read every operand before they change anything: a save point
// before them leaves its capture to a fatal report inside them (executor.h).
void CmdMsp(Engine &e) {
	EraseWindow(e);
	int32_t n = ReadExpression(e);
	Sprite &sp = DefinedSprite(e, n);
	int32_t dx = NextNumber(e), dy = NextNumber(e);
	int32_t da = 0;
	bool alpha = OptionalNumber(e, da);
	MoveSprite(e, sp, static_cast<int32_t>(static_cast<uint32_t>(sp.x) + static_cast<uint32_t>(dx)),
	           static_cast<int32_t>(static_cast<uint32_t>(sp.y) + static_cast<uint32_t>(dy)));
	if (alpha) {
		// Kept: "no alpha" counts as fully opaque.
		int64_t from = sp.picture.alpha == -1 ? 255 : sp.picture.alpha;
		sp.picture.alpha = static_cast<int32_t>(std::clamp<int64_t>(from + da, 0, 255));
		if (sp.visible) MarkSprite(e, sp);
	}
}

void CmdAmsp(Engine &e) {
	EraseWindow(e);
	int32_t n = ReadExpression(e);
	Sprite &sp = DefinedSprite(e, n);
	int32_t x = NextNumber(e), y = NextNumber(e);
	int32_t alpha = 0;
	bool hasAlpha = OptionalNumber(e, alpha);
	MoveSprite(e, sp, x, y);
	if (hasAlpha) {
		sp.picture.alpha = std::clamp(alpha, 0, 255);
		if (sp.visible) MarkSprite(e, sp);
	}
}

void CmdAllsphide(Engine &e) {
	e.scene.game.allHidden = true;
	MarkWholeScreen(e);
}

void CmdAllspresume(Engine &e) {
	e.scene.game.allHidden = false;
	MarkWholeScreen(e);
}

// [SECTION] Reloading

namespace {

// The picture loads its own tag again (a string sprite is rendered again).
// Our choice: a picture made at run time (strsp, logsp) keeps no tag to
// read again and stays as it is.
void Reload(Engine &e, Picture &p) {
	if (p.tag.empty()) return;
	std::string tag = p.tag;
	int32_t alpha = p.alpha;
	p.tag.clear();
	LoadPictureOrJpeg(e, p, tag);
	// Our choice: the alpha the script gave survives the reload.
	p.alpha = alpha;
}

}  // namespace

void CmdSpreload(Engine &e) {
	int32_t n = ReadExpression(e);
	if (n == -1) {
		TextWindow &w = e.text.window;
		Reload(e, w.game.windowPicture);
		if (w.game.windowShown) MarkDirty(e, w.game.x1, w.game.y1, w.game.x2, w.game.y2);
		return;
	}
	Sprite &sp = SpriteAt(e, n);
	if (sp.tag.empty()) return;
	if (sp.visible) MarkSprite(e, sp);
	Reload(e, sp.picture);
	// Mended: the new picture is marked too, or it would not show until
	// something else redraws its place.
	if (sp.visible) MarkSprite(e, sp);
}

// [SECTION] spwait

namespace {

// True when the sprite's animation can reach an end at all.
bool CanEnd(const Sprite &sp) {
	const Picture &p = sp.picture;
	return !sp.tag.empty() && sp.tag[0] != '*' && sp.visible && p.HasSurface() && p.cellCount > 1 &&
	       p.loopMode != kLoopManual && p.cellTime != kCellTimeNever;
}

int32_t CurrentCellTime(const Picture &p) {
	if (p.cellTime != kCellTimeList) return p.cellTime;
	size_t i = static_cast<size_t>(std::clamp(p.currentCell, 0, p.cellCount - 1));
	return i < p.cellTimes.size() ? p.cellTimes[i] : 0;
}

// Waits 1 ms at a time while `keepWaiting` holds; false when the wait had
// to end early (a quit or reset request, or the animation can no longer end).
template <typename Condition>
bool WaitWhile(Engine &e, const Sprite &sp, Condition keepWaiting) {
	while (keepWaiting()) {
		if (WaitMustEnd(e) || !CanEnd(sp)) return false;
		TimedWait(e, 1, false);
	}
	return !WaitMustEnd(e) && CanEnd(sp);
}

// The last cell's time with the animation held, then the next tick moves on.
void HoldLastCell(Engine &e, Sprite &sp) {
	Picture &p = sp.picture;
	int32_t held = CurrentCellTime(p);
	int32_t saved = p.cellTime;
	p.cellTime = 99999;
	TimedWait(e, held, false);
	p.cellTime = saved;
	p.cellStartTime = 0;
}

}  // namespace

void CmdSpwait(Engine &e) {
	Sprite &sp = SpriteAt(e, ReadExpression(e));
	// Our choice: an animation that can never end (no tag, hidden, one cell,
	// loop mode 3, a cell time that never passes) returns at once.
	if (!CanEnd(sp)) return;
	Picture &p = sp.picture;
	auto notLast = [&] { return p.currentCell != p.cellCount - 1; };
	auto atFirst = [&] { return p.currentCell == 0; };
	switch (p.loopMode) {
	case kLoopStay:
		if (!WaitWhile(e, sp, notLast)) return;
		TimedWait(e, CurrentCellTime(p), false);
		return;
	case kLoopWrap:
		if (!WaitWhile(e, sp, atFirst) || !WaitWhile(e, sp, notLast)) return;
		HoldLastCell(e, sp);
		return;
	case kLoopPingPong:
		if (!WaitWhile(e, sp, atFirst) || !WaitWhile(e, sp, [&] { return !atFirst(); })) return;
		HoldLastCell(e, sp);
		return;
	default: return;
	}
}

}  // namespace velmarin
