// graphics/scene_commands.cpp: bg, ld, cl, tal, print, repaint, the
// standing-picture settings, the filters and the scene queries.
//
// [SECTION] Background
// [SECTION] Standing pictures
// [SECTION] Display and filters
// [SECTION] Queries
#include "graphics/scene_commands.h"

#include <algorithm>

#include "app/engine.h"
#include "common/clamped.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "graphics/display.h"
#include "graphics/effects.h"
#include "graphics/picture_loader.h"
#include "graphics/scene.h"
#include "script/operands.h"
#include "text/text_window.h"

namespace velmarin {

// [SECTION] Background

namespace {

// A background of the screen size, or of the bgalia size while that is on.
void RecreateBackground(Engine &e) {
	Scene &s = e.scene;
	ResetPicture(s.game.background);
	bool placed = s.placement.x != -1;
	int w = placed ? s.placement.width : e.app.screenWidth;
	int h = placed ? s.placement.height : e.app.screenHeight;
	// Our choice: a placement of no size gives a 1 x 1 background.
	s.game.background.surface = CreateSurface(std::max(w, 1), std::max(h, 1));
}

void FillBackground(Engine &e, int32_t rgb) {
	Surface &bg = e.scene.game.background.surface;
	FillRect(bg, {0, 0, bg.width - 1, bg.height - 1}, static_cast<uint8_t>(rgb), static_cast<uint8_t>(rgb >> 8),
	         static_cast<uint8_t>(rgb >> 16));
}

// Loads an image tag as the background; a picture whose cell is not the
// screen's size is centred on black.
void LoadBackground(Engine &e, const std::string &tag) {
	Scene &s = e.scene;
	Picture &bg = s.game.background;
	LoadPictureOrJpeg(e, bg, tag);
	bg.mode = kModeCopy;
	int w = e.app.screenWidth, h = e.app.screenHeight;
	if (!bg.HasSurface() || (bg.VisibleCellWidth() == w && bg.surface.height == h)) return;
	Surface centred = CreateSurface(w, h);
	// Kept: integer halves on both sides.
	DrawPicture(bg, centred, nullptr, w / 2 - bg.VisibleCellWidth() / 2, h / 2 - bg.surface.height / 2);
	bg.surface = std::move(centred);
	// Our choice: the centred picture is one cell.
	bg.cellCount = 1;
	bg.currentCell = 0;
}

}  // namespace

void SetBackgroundFromTag(Engine &e, const std::string &tag) {
	e.scene.game.backgroundTag = tag;
	if (tag == "black" || tag == "white" || (tag.size() == 7 && tag[0] == '#')) {
		RecreateBackground(e);
		FillBackground(e, tag == "black" ? 0 : tag == "white" ? 0xFFFFFF : ParseColour(std::string_view(tag).substr(1)));
		return;
	}
	LoadBackground(e, tag);
}

// ld, cl and tal erase the text window first unless its erase mode is 2.
void EraseWindowForSlot(Engine &e) {
	if (e.text.eraseMode != 2) EraseWindow(e);
}

void CmdBg(Engine &e) {
	Scene &s = e.scene;
	ScriptText &sc = e.script;
	EraseWindow(e);
	SkipBlanks(sc);
	uint8_t b = sc.Peek();
	bool asString = true;
	if (b == '#') {
		RecreateBackground(e);
		std::string_view six(sc.At(sc.pos + 1), 6);
		int32_t rgb = ParseColour(six);
		s.game.backgroundTag.assign(sc.At(sc.pos), 7);
		sc.pos += 7;
		SkipBlanks(sc);
		FillBackground(e, rgb);
		asString = false;
	} else if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || b == '_') {
		RecreateBackground(e);
		int32_t at = sc.pos;
		Token word;
		ReadToken(sc, word);
		if (word.View() == "black" || word.View() == "white") {
			FillBackground(e, word.View() == "white" ? 0xFFFFFF : 0);
			s.game.backgroundTag = std::string(word.View());
			asString = false;
		} else {
			sc.pos = at;  // any other word is read again as a string operand (an alias)
		}
	}
	if (asString) {
		std::string tag = ReadStringExpr(e);
		LoadBackground(e, tag);
		s.game.backgroundTag = tag;
	}
	for (StandingSlot &slot : s.game.slots) slot = StandingSlot{};
	MarkWholeScreen(e);
	RunEffectAfterComma(e);
}

// [SECTION] Standing pictures

namespace {

// The slot a letter names (l, c, r), -1 for any other word; `all` also takes `a`.
int ReadSlot(Engine &e, bool all) {
	Token word;
	ReadToken(e.script, word);
	std::string_view w = word.View();
	if (w == "l") return kSlotLeft;
	if (w == "c") return kSlotCentre;
	if (w == "r") return kSlotRight;
	if (all && w == "a") return 3;
	return -1;
}

void MarkSlot(Engine &e, const StandingSlot &slot) {
	if (!slot.tag.empty()) MarkAffected(e, slot.picture, slot.x, slot.y);
}

}  // namespace

void CmdLd(Engine &e) {
	Scene &s = e.scene;
	EraseWindowForSlot(e);
	int n = ReadSlot(e, false);
	if (n >= 0) MarkSlot(e, s.game.slots[static_cast<size_t>(n)]);
	ExpectComma(e.script);
	std::string tag = ReadStringExpr(e);
	// Kept: any other slot letter changes nothing, but the operands are read
	// and the effect runs.
	if (n >= 0) {
		StandingSlot &slot = s.game.slots[static_cast<size_t>(n)];
		LoadPictureOrJpeg(e, slot.picture, tag);
		slot.tag = tag;
		slot.x = ClampToInt(int64_t{s.slotCentreX[static_cast<size_t>(n)]} - slot.picture.VisibleCellWidth() / 2);
		slot.y = ClampToInt(int64_t{s.standBaseline} - slot.picture.surface.height);
		MarkSlot(e, slot);
	}
	RunEffectAfterComma(e);
}

void CmdCl(Engine &e) {
	Scene &s = e.scene;
	EraseWindowForSlot(e);
	int n = ReadSlot(e, true);
	for (int i = 0; i < 3; ++i) {
		if (n != i && n != 3) continue;
		StandingSlot &slot = s.game.slots[static_cast<size_t>(i)];
		MarkSlot(e, slot);
		ResetPicture(slot.picture);
		slot.tag.clear();
	}
	RunEffectAfterComma(e);
}

void CmdTal(Engine &e) {
	Scene &s = e.scene;
	EraseWindowForSlot(e);
	int n = ReadSlot(e, false);
	ExpectComma(e.script);
	int32_t alpha = ReadExpression(e);
	if (n >= 0) {
		StandingSlot &slot = s.game.slots[static_cast<size_t>(n)];
		slot.picture.alpha = std::clamp(alpha, 0, 255);
		MarkSlot(e, slot);
	}
	RunEffectAfterComma(e);
}

void CmdHumanz(Engine &e) {
	e.scene.humanZ = ReadExpression(e);
	if (e.scene.humanZ < 0 || e.scene.humanZ >= kSpriteCount) ReportFatalU8("エラー", "humanz指定が範囲外です。");
}

void CmdHumanpos(Engine &e) {
	for (int i = 0; i < 3; ++i) {
		if (i) ExpectComma(e.script);
		e.scene.slotCentreX[static_cast<size_t>(i)] = ReadExpression(e);
	}
}

void CmdHumanorder(Engine &e) {
	e.scene.game.slotOrder = ReadStringExpr(e);
	MarkWholeScreen(e);
	RunEffectAfterComma(e);
}

void CmdBgalia(Engine &e) {
	BackgroundPlacement &p = e.scene.placement;
	p.x = ReadExpression(e);
	ExpectComma(e.script);
	p.y = ReadExpression(e);
	ExpectComma(e.script);
	p.width = ReadExpression(e);
	ExpectComma(e.script);
	p.height = ReadExpression(e);
	// Our choice: a placement no background surface can have is refused here,
	// naming the command, rather than when the next bg makes the surface.
	if (!SurfaceSizeAllowed(std::max(p.width, 1), std::max(p.height, 1)))
		ReportFatal(Sj("エラー"), SjFormat("bgaliaの大きさ%dx%dが大きすぎます。", p.width, p.height));
}

// [SECTION] Display and filters

void CmdPrint(Engine &e) { RunEffectOperands(e); }

void CmdRepaint(Engine &e) {
	MarkWholeScreen(e);
	ComposeScene(e, nullptr);
	ShowWithEffect(e, 1, 0, {}, nullptr);
}

void CmdMonocro(Engine &e) {
	ScriptText &sc = e.script;
	SceneFilters &f = e.scene.game.filters;
	SkipBlanks(sc);
	if (sc.Peek() == '#') {
		int32_t rgb = ParseColour(std::string_view(sc.At(sc.pos + 1), 6));
		sc.pos += 7;
		SkipBlanks(sc);
		f.monochrome = true;
		f.tintRed = static_cast<uint8_t>(rgb >> 16);
		f.tintGreen = static_cast<uint8_t>(rgb >> 8);
		f.tintBlue = static_cast<uint8_t>(rgb);
	} else {
		Token word;
		ReadToken(sc, word);
		if (word.View() != "off")
			ReportFatalU8("構文エラー",
			              "monocro命令の次は#rrggbbで色指定、もしくは、offでモノクロ指定を解除、です。");
		f.monochrome = false;
	}
	MarkWholeScreen(e);
}

void CmdNega(Engine &e) {
	e.scene.game.filters.negative = ReadExpression(e);
	MarkWholeScreen(e);
}

// [SECTION] Queries

namespace {

int32_t NumericVarOperand(Engine &e, const char *wrongUtf8) {
	int32_t var = ReadNumericVarRef(e);
	if (var < 0) ReportFatalU8("構文エラー", wrongUtf8);
	return var;
}

}  // namespace

void CmdGetspmode(Engine &e) {
	int32_t var = NumericVarOperand(e, "getspmodeの第一引数は数字変数です。");
	ExpectComma(e.script);
	const Sprite &sp = SpriteAt(e, ReadExpression(e));
	SetNumericLimited(e.vars, var, sp.visible ? 1 : 0);
}

void CmdGetspsize(Engine &e) {
	const Sprite &sp = SpriteAt(e, ReadExpression(e));
	ExpectComma(e.script);
	int32_t wVar = NumericVarOperand(e, "getspsizeの第ニ引数は数字変数です。");
	ExpectComma(e.script);
	int32_t hVar = NumericVarOperand(e, "getspsizeの第三引数は数字変数です。");
	int32_t cellsVar = -1;
	SkipBlanks(e.script);
	if (e.script.Peek() == ',') {
		++e.script.pos;
		cellsVar = NumericVarOperand(e, "getspsizeの第四引数は数字変数です。");
	}
	SetNumericLimited(e.vars, wVar, sp.picture.VisibleCellWidth());
	SetNumericLimited(e.vars, hVar, sp.picture.surface.height);
	if (cellsVar >= 0) SetNumericLimited(e.vars, cellsVar, sp.picture.cellCount);
}

void CmdGetwindowsize(Engine &e) {
	int32_t wVar = NumericVarOperand(e, "getwindowsizeの第一引数は数字変数です。");
	ExpectComma(e.script);
	int32_t hVar = NumericVarOperand(e, "getwindowsizeの第二引数は数字変数です。");
	SetNumericLimited(e.vars, wVar, e.app.screenWidth);
	SetNumericLimited(e.vars, hVar, e.app.screenHeight);
}

}  // namespace velmarin
