// interaction/buttons.cpp: the button table and its commands.
//
// [SECTION] The table
// [SECTION] Definition commands
// [SECTION] Wait settings
// [SECTION] Waits and queries
#include "interaction/buttons.h"

#include <algorithm>

#include "app/engine.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "graphics/picture_loader.h"
#include "graphics/scene.h"
#include "interaction/selection.h"
#include "platform/platform.h"
#include "script/operands.h"

namespace velmarin {

// [SECTION] The table

void AddButton(Engine &e, ButtonRecord b) {
	// The limit is tested before the record goes in. x2 and y2 are inclusive and overwrite
	// whatever the caller set: x1 100 with width 50 gives x2 149.
	std::vector<ButtonRecord> &t = e.buttons.game.table;
	if (t.size() >= kMaxButtons)
		ReportFatalU8("エラー", "ボタン定義がオーバーフローしました。btndef命令は適切に使われていますか？");
	b.x2 = b.x1 + b.width - 1;
	b.y2 = b.y1 + b.height - 1;
	t.push_back(std::move(b));
}

void DrawTextButton(Engine &e, size_t index, bool highlighted) {
	const std::vector<TextButtonRecord> &buttons = e.text.game.buttons;
	// An index can outlive the list, as when erasetextbtn follows tbtnwait, which clears it; such
	// a call draws nothing.
	if (index >= buttons.size()) return;
	const TextButtonRecord &b = buttons[index];
	const TextWindow &w = e.text.window;
	const int32_t colour = highlighted ? w.linkActiveColour : w.linkColour;
	int32_t x = -b.x1, y = -b.y1;
	// The label is on one line unless x2 lies left of x1. A pitch of zero or less also ends here,
	// because the split below divides by it.
	if (b.x2 >= b.x1 || w.game.pitchX <= 0) {
		DrawStringAt(e, b.label, x, y, colour);
		return;
	}
	// A label that wraps: what fits before the line end, then the rest at the
	// start of the next line.
	const int32_t lineEnd = w.game.textLeft + w.game.pitchX * w.game.charsPerLine;
	// Counts two bytes for each character cell. With the line end at 540, x1 488 and a pitch of
	// 26, two cells fit, so the first 4 bytes stay on this line.
	size_t fit = static_cast<size_t>(std::max(0, (lineEnd - b.x1) / w.game.pitchX)) * 2;
	// The second substr would throw if it started past the end of the label.
	fit = std::min(fit, b.label.size());
	DrawStringAt(e, std::string_view(b.label).substr(0, fit), x, y, colour);
	x = -w.game.textLeft;
	y = -(b.y1 + w.game.pitchY);
	DrawStringAt(e, std::string_view(b.label).substr(fit), x, y, colour);
}

// [SECTION] Definition commands

namespace {

// The first operand of a command has no comma before it, so callers pass false for that one.
int32_t ReadNumber(Engine &e, bool commaFirst = true) {
	if (commaFirst) ExpectComma(e.script);
	return ReadExpression(e);
}

// The sprite of a button command; outside 0-999 the scene's range error.
Sprite &ButtonSprite(Engine &e, int32_t n) { return SpriteAt(e, n); }

// A cell count below 1 is taken as a single cell.
int SpriteCells(const Sprite &s) { return std::max(s.picture.cellCount, 1); }

void AddSpriteButton(Engine &e, int32_t n, int32_t value, bool extended, std::string actions) {
	Sprite &s = ButtonSprite(e, n);
	// A sprite with no tag gives no button, and the script goes on without an error.
	if (s.tag.empty()) return;
	ButtonRecord b;
	b.value = value;
	// Position and size are copied as they are now; the record does not follow a sprite that moves
	// later.
	b.x1 = s.x;
	b.y1 = s.y;
	b.width = s.picture.VisibleCellWidth();
	b.height = s.picture.surface.height;
	b.srcX = 0;
	// The sprite number and the kind share this one field: sprite 12 gives -13 as a plain button
	// and -1012 as an extended one.
	b.srcY = extended ? -1000 - n : -(n + 1);
	b.exSpec = std::move(actions);
	AddButton(e, std::move(b));
}

}  // namespace

void CmdBtndef(Engine &e) {
	ScriptText &s = e.script;
	SkipBlanks(s);
	std::string tag;
	Token word;
	// The first word is read on trial. If it is not "clear", the position goes back so that the
	// string expression is read from its start.
	int32_t at = s.pos;
	ReadToken(s, word);
	if (word.View() != "clear") {
		s.pos = at;
		tag = ReadStringExpr(e);
	}
	ButtonState::Game &g = e.buttons.game;
	// Clears the settings, table and picture in both forms of the command. With "clear" or an
	// empty tag no new picture is loaded.
	g.settings = ButtonWaitSettings{};
	g.table.clear();
	ResetPicture(g.buttonPicture);
	if (!tag.empty()) LoadPictureOrJpeg(e, g.buttonPicture, tag);
}

void CmdBtn(Engine &e) {
	ButtonRecord b;
	b.value = ReadNumber(e, false);
	b.x1 = ReadNumber(e);
	b.y1 = ReadNumber(e);
	b.width = ReadNumber(e);
	b.height = ReadNumber(e);
	b.srcX = ReadNumber(e);
	b.srcY = ReadNumber(e);
	AddButton(e, std::move(b));
}

void CmdSpbtn(Engine &e) {
	int32_t n = ReadNumber(e, false);
	int32_t value = ReadNumber(e);
	AddSpriteButton(e, n, value, false, {});
}

void CmdSpbtn2(Engine &e) {
	int32_t n = ReadNumber(e, false);
	int32_t value = ReadNumber(e);
	std::vector<ButtonRecord> &t = e.buttons.game.table;
	// The first button with this value is replaced in its own slot, which keeps its place in the
	// order that hit testing and arrow keys depend on. With no match the button is added at the
	// end.
	auto same = std::find_if(t.begin(), t.end(), [&](const ButtonRecord &b) { return b.value == value; });
	if (same == t.end()) {
		AddSpriteButton(e, n, value, false, {});
		return;
	}
	Sprite &s = ButtonSprite(e, n);
	// Without a loaded sprite the old button stays as it was.
	if (s.tag.empty()) return;
	ButtonRecord b;
	b.value = value;
	b.x1 = s.x;
	b.y1 = s.y;
	b.width = s.picture.VisibleCellWidth();
	b.height = s.picture.surface.height;
	b.srcY = -(n + 1);
	// The record does not go through AddButton here, so its inclusive corners are worked out on
	// the spot.
	b.x2 = b.x1 + b.width - 1;
	b.y2 = b.y1 + b.height - 1;
	*same = std::move(b);
}

void CmdCellcheckspbtn(Engine &e) {
	int32_t n = ReadNumber(e, false);
	int32_t value = ReadNumber(e);
	// A loaded sprite with a single cell has no second look to show, so it gets no button. One
	// that is not loaded passes this test, but AddSpriteButton turns it away.
	if (SpriteCells(ButtonSprite(e, n)) == 1 && !ButtonSprite(e, n).tag.empty()) return;
	AddSpriteButton(e, n, value, false, {});
}

void CmdExbtn(Engine &e) {
	int32_t n = ReadNumber(e, false);
	int32_t value = ReadNumber(e);
	ExpectComma(e.script);
	std::string actions = ReadStringExpr(e);
	AddSpriteButton(e, n, value, true, std::move(actions));
}

void CmdCellcheckexbtn(Engine &e) {
	int32_t n = ReadNumber(e, false);
	int32_t value = ReadNumber(e);
	ExpectComma(e.script);
	std::string actions = ReadStringExpr(e);
	// Tested after all operands are read, so the script stands behind the whole command even when
	// no button is made.
	if (SpriteCells(ButtonSprite(e, n)) < 2) return;
	AddSpriteButton(e, n, value, true, std::move(actions));
}

void CmdExbtnD(Engine &e) { e.buttons.game.settings.defaultSpec = ReadStringExpr(e); }

void CmdTextexbtn(Engine &e) {
	int32_t number = ReadNumber(e, false);
	ExpectComma(e.script);
	std::string actions = ReadStringExpr(e);
	// Several text buttons may share the number and each gets the actions, so the string is
	// copied, not moved.
	for (TextButtonRecord &b : e.text.game.buttons)
		if (b.number == number) b.exSpec = actions;
}

void CmdDelbtn(Engine &e) {
	int32_t value = ReadExpression(e);
	// The record stays in the table: the indices of the others do not shift, and btncancel still
	// counts it.
	for (ButtonRecord &b : e.buttons.game.table)
		if (b.value == value) b.x1 = kDeletedButtonX;  // Kept: only x1 moves.
}

void CmdBtncancel(Engine &e) {
	int32_t n = ReadExpression(e);
	std::vector<ButtonRecord> &t = e.buttons.game.table;
	// Our choice: more than the table holds empties it; a negative count removes nothing.
	size_t cut = static_cast<size_t>(std::clamp<int64_t>(n, 0, static_cast<int64_t>(t.size())));
	// Takes the newest buttons off the end: with five in the table, a count of 2 leaves the first
	// three and a count of 9 leaves none.
	t.resize(t.size() - cut);
}

// [SECTION] Wait settings

void CmdMaskbtn(Engine &e) { e.buttons.game.settings.maskValue = ReadExpression(e); }

void CmdGetmouseover(Engine &e) {
	// The wait looks at this range only when the lower bound is above 0.
	e.buttons.game.settings.hoverMin = ReadNumber(e, false);
	e.buttons.game.settings.hoverMax = ReadNumber(e);
}

void CmdBtndown(Engine &e) { e.buttons.game.settings.pressEnds = ReadExpression(e); }
void CmdBtnarea(Engine &e) { e.buttons.game.settings.areaLimit = ReadExpression(e); }

void CmdEscoutcursor(Engine &e) {
	ButtonWaitSettings &s = e.buttons.game.settings;
	s.escX = ReadNumber(e, false);
	s.escY = ReadNumber(e);
	s.escPosition = true;
}

void CmdTransbtn(Engine &e) { e.buttons.game.settings.transparentHit = true; }
void CmdSpclclk(Engine &e) { e.buttons.game.settings.spaceIsClick = true; }
// Lies outside the per-game settings, so btndef does not turn it off, unlike the two above.
void CmdBtnnowindowerase(Engine &e) { e.buttons.noWindowErase = true; }

void CmdBtntime(Engine &e) {
	e.buttons.game.settings.timeout = ReadExpression(e);
	// Both time-out commands write this flag, so the later of the two decides whether the voice is
	// waited for.
	e.buttons.game.settings.timeoutAfterVoice = false;
}

void CmdBtntime2(Engine &e) {
	e.buttons.game.settings.timeout = ReadExpression(e);
	e.buttons.game.settings.timeoutAfterVoice = true;
}

void CmdUsewheel(Engine &e) { e.buttons.useWheel = true; }
void CmdUseescspc(Engine &e) { e.buttons.useEscSpace = true; }
void CmdModeHiyori(Engine &e) { e.buttons.noInitialMouseMove = true; }

// [SECTION] Waits and queries

namespace {

// Reads the variable that receives the result. The wait commands call this before they wait, so a
// wrong operand is reported before any button is shown.
int32_t NumericTarget(Engine &e, const char *wrongUtf8) {
	int32_t var = ReadNumericVarRef(e);
	if (var < 0) ReportFatalU8("構文エラー", wrongUtf8);
	return var;
}

}  // namespace

void CmdGetbtntimer(Engine &e) {
	int32_t var = NumericTarget(e, "getbtntimerの第一引数は数字変数です。");
	SetNumericLimited(e.vars, var, e.buttons.game.lastWaitTime);
}

void CmdBtnwait(Engine &e) {
	int32_t var = NumericTarget(e, "btnwaitの第一引数は数字変数です。");
	int32_t result = ButtonWait(e, ButtonWaitMode::Plain, "btnwait");
	SetNumericLimited(e.vars, var, result);
	// Kept: only a positive result empties the table.
	if (result > 0) {
		// After 0 or a negative code the same buttons can be waited on again. The wait settings
		// stay in either case, until the next btndef.
		e.buttons.game.table.clear();
		ResetPicture(e.buttons.game.buttonPicture);
	}
}

void CmdBtnwait2(Engine &e) {
	int32_t var = NumericTarget(e, "btnwaitの第一引数は数字変数です。");
	// Keeps the table and the picture whatever the result, so a script can wait on them
	// repeatedly.
	SetNumericLimited(e.vars, var, ButtonWait(e, ButtonWaitMode::Plain, "btnwait2"));
}

void CmdTextbtnwait(Engine &e) {
	int32_t var = NumericTarget(e, "textbtnwaitの第一引数は数字変数です。");
	SetNumericLimited(e.vars, var, ButtonWait(e, ButtonWaitMode::Text, "textbtnwait"));
}

void CmdSelectbtnwait(Engine &e) {
	// Our choice: the message names the command, as its siblings' do.
	int32_t var = NumericTarget(e, "selectbtnwaitの第一引数は数字変数です。");
	SetNumericLimited(e.vars, var, ButtonWait(e, ButtonWaitMode::Select, "selectbtnwait"));
}

void CmdTbtnwait(Engine &e) {
	int32_t var = NumericTarget(e, "tbtnwaitの第一引数は数字変数です。");
	// Does not wait at all: the result is 0 and the page's text buttons are dropped.
	SetNumericLimited(e.vars, var, 0);
	e.text.game.buttons.clear();
}

void CmdGettextbtnstr(Engine &e) {
	int32_t var = ReadStringVarRef(e);
	if (var < 0) ReportFatalU8("構文エラー", "gettextbtnstrの第１引数は文字変数です。");
	int32_t n = ReadNumber(e);
	// Stays empty when no text button has the number; the first match wins.
	std::string label;
	for (const TextButtonRecord &b : e.text.game.buttons)
		if (b.number == n) {
			label = b.label;
			break;
		}
	StringVar(e.vars, var) = std::move(label);
}

void CmdErasetextbtn(Engine &e) {
	// Set when a wait ends on a text button and -1 otherwise, in which case nothing is drawn.
	int32_t last = e.buttons.game.lastTextButton;
	if (last >= 0) DrawTextButton(e, static_cast<size_t>(last), false);
}

void CmdIsdown(Engine &e) {
	int32_t var = NumericTarget(e, "isdownの引数は数字変数です。");
	// Asks for the state at this moment, so it works outside a button wait too.
	SetNumericLimited(e.vars, var, platform::KeyIsDown(platform::kVkLButton) ? 1 : 0);
}

}  // namespace velmarin
