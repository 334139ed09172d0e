// interaction/input_dialog.cpp: the input dialog's rules and commands.
#include "interaction/input_dialog.h"

#include "app/engine.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "interaction/dialog_panel.h"
#include "platform/platform.h"
#include "script/operands.h"

namespace velmarin {
namespace {

// Kept: timer 1 stops while a box is open.
void RefusalBoxSjis(const char *titleUtf8, const std::string &messageSjis) {
	platform::StopTimer();
	platform::MessageBox(platform::BoxKind::Ok, "mesbox", Sj(titleUtf8), messageSjis);
	platform::StartTimer(30);
}

void RefusalBox(const char *titleUtf8, const char *messageUtf8) { RefusalBoxSjis(titleUtf8, Sj(messageUtf8)); }

std::string Cut(std::string s) {
	CutToCapacity(s, kInputTextCapacity);
	return s;
}

// The sizes are optional as a group: without a comma customSize stays as it was, but after the
// first comma all four must follow.
void ReadSizes(Engine &e, InputRequest &r) {
	SkipBlanks(e.script);
	if (e.script.Peek() != ',') return;
	r.customSize = true;
	int32_t *sizes[] = {&r.dialogWidth, &r.dialogHeight, &r.editWidth, &r.editHeight};
	for (int32_t *s : sizes) {
		ExpectComma(e.script);
		*s = ReadExpression(e);
	}
}

}  // namespace

// Steps a character at a time, as each byte accepted is the lead of a two-byte pair; a half-width
// byte in a lead position fails. Empty text passes, but InputRefusal has turned it away before.
bool AllFullWidth(const std::string &t) {
	for (size_t i = 0; i < t.size(); i += 2)
		if (!IsSjisLead(static_cast<uint8_t>(t[i]))) return false;
	return true;
}

// Returns the message to show, or null when the text is accepted. A maxLength of -1 marks a
// numeric entry, where empty text and a lone '-' pass too; NumericEntryValue reads both as 0.
const char *InputRefusal(const InputRequest &r, const std::string &t) {
	if (r.maxLength == -1) {
		for (size_t i = 0; i < t.size(); ++i) {
			bool ok = (t[i] >= '0' && t[i] <= '9') || (i == 0 && t[i] == '-');
			if (!ok) return "数値を入力してください。";
		}
		return nullptr;
	}
	if (t.empty()) return "文字列を入力してください。";
	// The limit counts bytes: 10 allows five full-width characters.
	if (static_cast<int64_t>(t.size()) > r.maxLength) return "文字列が長すぎます。";
	if (r.fullWidthOnly && !AllFullWidth(t)) return "全て全角文字で入力してください。";
	return nullptr;
}

// Expects text that InputRefusal accepted as numeric, since it subtracts '0' without checking for
// digits.
int32_t NumericEntryValue(const std::string &t) {
	size_t i = 0;
	bool negative = !t.empty() && t[0] == '-';
	if (negative) i = 1;
	int64_t v = 0;
	for (; i < t.size(); ++i) {
		v = v * 10 + (t[i] - '0');
		// Clamping at every digit keeps v small however long the text is. The bound is one above
		// the positive maximum so that "-2147483648" comes out exact, while "99999999999" gives
		// 2147483647.
		if (v > 2147483648LL) v = 2147483648LL;  // saturated; the sign decides below
	}
	if (negative) return static_cast<int32_t>(-v);
	return v > 2147483647LL ? 2147483647 : static_cast<int32_t>(v);
}

std::string RunInputDialog(Engine &e, const InputRequest &request) {
	bool numeric = request.maxLength == -1;
	std::string title = Sj(numeric ? "数値入力" : "文字列入力");
	std::string prompt = Cut(request.prompt);
	std::string defaultText = Cut(request.defaultText);
	std::string editLine = defaultText;
	bool refused = false;
	for (;;) {
		if (platform::DialogReplyWaits(false)) {
			ShowInputPanel(e, title, prompt, editLine, request);
			HoldHeadlessPanel(e, false);
		}
		platform::DialogReply reply = platform::IsHeadless() ? platform::AskInputDialog(title, prompt, editLine)
		                                                     : RunInputPanel(e, title, prompt, editLine, request);
		if (reply.press == platform::DialogPress::NoneLeft && refused) {
			// Headless with no reply left after a refusal: the dialog stays
			// open for input that never comes (the --timeout ends the run).
			for (;;) PumpOneMessage(e, 5);
		}
		if (reply.typed) editLine = Cut(reply.textSjis);
		bool ok = reply.press != platform::DialogPress::Cancel;
		if (platform::IsHeadless())
			platform::EmitJson("inputbox", {{"title", title}, {"text", prompt}, {"answer", ok ? "ok" : "cancel"},
		                                {"value", editLine}});
		if (!ok) {
			// Kept: cancel does nothing when there is no default.
			if (defaultText.empty()) continue;
			return defaultText;
		}
		if (const char *why = InputRefusal(request, editLine)) {
			RefusalBox(numeric ? "数値入力" : "文字列入力", why);
			refused = true;
			continue;
		}
		return editLine;
	}
}

// Asks twice with the same request, changing only the prompt. The number is checked against 0 to
// 4095 before the value is asked for, so a bad number stores nothing. With no default text set,
// cancel only reopens the dialog.
void RunVariableSetter(Engine &e) {
	InputRequest r;
	r.maxLength = -1;
	r.prompt = Sj("変数番号");
	int32_t number = NumericEntryValue(RunInputDialog(e, r));
	if (number < 0 || number > 4095) {
		RefusalBoxSjis("エラー", SjFormat("変数番号%dは範囲外です。", number));
		return;
	}
	r.prompt = Sj("値");
	int32_t value = NumericEntryValue(RunInputDialog(e, r));
	NumericVar(e.vars, number) = value;
}

// Takes no default from the script, so a cancel cannot end this dialog; CmdInput reads one as its
// third argument.
void CmdInputstr(Engine &e) {
	int32_t var = ReadStringVarRef(e);
	if (var < 0) ReportFatalU8("構文エラー", "inputstrの第一引数は文字変数です。");
	InputRequest r;
	ExpectComma(e.script);
	r.prompt = ReadStringExpr(e);
	ExpectComma(e.script);
	r.maxLength = ReadExpression(e);
	ExpectComma(e.script);
	r.fullWidthOnly = ReadExpression(e) != 0;
	ReadSizes(e, r);
	// All arguments are read before the dialog opens, and the variable is written only once it
	// returns.
	StringVar(e.vars, var) = RunInputDialog(e, r);
}

void CmdInput(Engine &e) {
	int32_t var = ReadStringVarRef(e);
	if (var < 0) ReportFatalU8("構文エラー", "inputの第一引数は文字変数です。");
	InputRequest r;
	ExpectComma(e.script);
	r.prompt = ReadStringExpr(e);
	ExpectComma(e.script);
	r.defaultText = ReadStringExpr(e);
	ExpectComma(e.script);
	r.maxLength = ReadExpression(e);
	ExpectComma(e.script);
	r.fullWidthOnly = ReadExpression(e) != 0;
	ReadSizes(e, r);
	StringVar(e.vars, var) = RunInputDialog(e, r);
}

// Sets no default, so the text that reaches NumericEntryValue has passed the numeric check.
void CmdInputnum(Engine &e) {
	int32_t var = ReadNumericVarRef(e);
	if (var < 0) ReportFatalU8("構文エラー", "inputnumの第一引数は数字変数です。");
	InputRequest r;
	r.maxLength = -1;
	ExpectComma(e.script);
	r.prompt = ReadStringExpr(e);
	ReadSizes(e, r);
	NumericVar(e.vars, var) = NumericEntryValue(RunInputDialog(e, r));
}

}  // namespace velmarin
