// app/dialogs.cpp: mesbox, yesnobox and okcancelbox.
#include "app/dialogs.h"

#include "app/engine.h"
#include "common/fatal.h"
#include "platform/platform.h"
#include "script/operands.h"

namespace velmarin {
namespace {

// Timer 1 stops while a box is open.
platform::BoxAnswer Ask(platform::BoxKind kind, std::string_view type, const std::string &title,
                        const std::string &message) {
	// Ask returns only once the box has closed, so the timer is off for the whole time the player
	// takes.
	platform::StopTimer();
	platform::BoxAnswer a = platform::MessageBox(kind, type, title, message);
	platform::StartTimer(30);
	return a;
}

// The operands come as variable, message, title. The variable is kept as a number, and its slot is
// looked up only after both strings are read and the box has closed.
void AskIntoVariable(Engine &e, platform::BoxKind kind, std::string_view type, const char *wrongOperandUtf8) {
	int32_t var = ReadNumericVarRef(e);
	// A negative number means the first operand is no numeric variable; this is reported before
	// any box opens.
	if (var < 0) ReportFatalU8("構文エラー", wrongOperandUtf8);
	ExpectComma(e.script);
	std::string message = ReadStringExpr(e);
	ExpectComma(e.script);
	std::string title = ReadStringExpr(e);
	platform::BoxAnswer a = Ask(kind, type, title, message);
	// Yes and Ok store 1; No, Cancel and whatever else the box returns store 0.
	NumericVar(e.vars, var) = (a == platform::BoxAnswer::Yes || a == platform::BoxAnswer::Ok) ? 1 : 0;
}

}  // namespace

void CmdMesbox(Engine &e) {
	std::string message = ReadStringExpr(e);
	ExpectComma(e.script);
	std::string title = ReadStringExpr(e);
	Ask(platform::BoxKind::Ok, "mesbox", title, message);
}

void CmdYesnobox(Engine &e) {
	AskIntoVariable(e, platform::BoxKind::YesNo, "yesnobox", "yesnoboxの引数は数字変数です。");
}

void CmdOkcancelbox(Engine &e) {
	AskIntoVariable(e, platform::BoxKind::OkCancel, "okcancelbox", "okcancelboxの引数は数字変数です。");
}

}  // namespace velmarin
