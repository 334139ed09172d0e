// text/text_commands.cpp: the commands of display text: the cursor, the
// page, the window's visibility, and reading back the page.
#include "app/engine.h"
#include "common/fatal.h"
#include "script/operands.h"
#include "text/display_text.h"
#include "text/text_keywords.h"

namespace velmarin {

namespace {

// The '%' is only peeked at, so ReadNumericVarRef still finds it. Checking it here lets a wrong
// operand stop with the calling command's own message.
int32_t NumericVarOperand(Engine &e, const char *messageUtf8) {
	SkipBlanks(e.script);
	if (e.script.Peek() != '%') ReportFatalU8("構文エラー", messageUtf8);
	return ReadNumericVarRef(e);
}

}  // namespace

void CmdBr(Engine &e) { NewLine(e); }

void CmdLocate(Engine &e) {
	int32_t column = ReadExpression(e);
	ExpectComma(e.script);
	int32_t line = ReadExpression(e);
	// The cursor moves only after both operands have been read. Neither value is checked against
	// the grid, so a position outside it, even a negative one, is stored as given.
	e.text.window.game.column = column;
	e.text.window.game.line = line;
}

void CmdPuttext(Engine &e) {
	std::string text = ReadStringExpr(e);
	DisplayText(e, text);
	// A reset requested while the text was being shown is carried out here, before the command
	// returns.
	if (e.app.resetPending) EngineReset(e);
}

void CmdTextclear(Engine &e) {
	// The page goes to the log before ClearPage puts the cursor home and drops the buttons and the
	// layer.
	CommitPage(e);
	ClearPage(e);
}

void CmdTextcommit(Engine &e) { CommitPage(e); }

void CmdTextoff(Engine &e) {
	// The window chips are hidden here once sprites exist.
	EraseWindowForced(e);
}

void CmdTexton(Engine &e) {
	// The window chips are shown here once sprites exist.
	e.text.window.game.windowLayerOn = 1;
	ShowWindowWithEffect(e, 1);
}

void CmdTextmode(Engine &e) {
	int32_t v = ReadExpression(e);
	// EraseWindow obeys the erase mode, so with mode 0 the window stays while textVisible still
	// changes.
	if (e.text.window.game.windowShown) EraseWindow(e);
	e.text.window.game.textVisible = v;
}

void CmdTexthide(Engine &e) {
	e.text.window.game.textHidden = 1;
	ShowWindowWithEffect(e, 1);
}

void CmdTextshow(Engine &e) {
	e.text.window.game.textHidden = 0;
	ShowWindowWithEffect(e, 1);
}

void CmdErasetextwindow(Engine &e) { e.text.eraseMode = ReadExpression(e); }
// The standing pictures stay when every sprite is hidden.
void CmdNoteraseman(Engine &e) { e.scene.standingSurviveAllHide = true; }

void CmdGetcursorpos(Engine &e) {
	const char *message = "getcurposの第１，２引数は数字変数です。";
	int32_t vx = NumericVarOperand(e, message);
	ExpectComma(e.script);
	int32_t vy = NumericVarOperand(e, message);
	const TextWindow &w = e.text.window;
	int32_t x, y;
	if (!w.vertical) {
		x = w.game.textLeft + w.game.column * w.game.pitchX;
		y = w.game.textTop + w.game.line * w.game.pitchY;
	} else {
		x = w.game.textLeft + (w.game.charsPerLine - w.game.line - 1) * w.game.pitchX;
		y = w.game.textTop + w.game.column * w.game.pitchY;
	}
	SetNumericLimited(e.vars, vx, x);
	SetNumericLimited(e.vars, vy, y);
}

void CmdGetnextline(Engine &e) {
	const char *message = "getnextlineの第１，２引数は数字変数です。";
	int32_t vx = NumericVarOperand(e, message);
	ExpectComma(e.script);
	int32_t vy = NumericVarOperand(e, message);
	const TextWindow &w = e.text.window;
	SetNumericLimited(e.vars, vx, w.game.textLeft);
	SetNumericLimited(e.vars, vy, w.game.textTop + (w.game.line + 1) * w.game.pitchY);
}

void CmdGettext(Engine &e) {
	SkipBlanks(e.script);
	if (e.script.Peek() != '$') ReportFatalU8("構文エラー", "gettextの引数は文字変数です。");
	int32_t v = ReadStringVarRef(e);
	StringVar(e.vars, v) = PageTextForGettext(e.text.game.log.currentPage);
}

void CmdCheckpage(Engine &e) {
	int32_t v = NumericVarOperand(e, "checkpageの第一引数は数字変数です。");
	ExpectComma(e.script);
	int32_t n = ReadExpression(e);
	// The page count is compared as a signed number, so an n of 0 or less gives 1 instead of
	// turning into a huge unsigned value. With 3 pages logged, n = 3 gives 1 and n = 4 gives 0.
	SetNumericLimited(e.vars, v, static_cast<int64_t>(e.text.game.log.pages.size()) >= n ? 1 : 0);
}

void CmdTextgosub(Engine &e) { e.text.textgosubLabel = ReadLabelName(e); }
void CmdPretextgosub(Engine &e) { e.text.pretextgosubLabel = ReadLabelName(e); }

}  // namespace velmarin
