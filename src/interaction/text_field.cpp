// interaction/text_field.cpp: textfield.
//
// The field takes the keys it uses (Tab, Enter, Escape and typing) and the
// clicks inside it; every other message goes to the window procedure, so
// the timer and painting go on. Headless, the field takes the next `type`
// as its whole text each time it gets the focus (on opening and after a
// refusal).
#include "interaction/text_field.h"

#include "app/engine.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "interaction/input_dialog.h"
#include "platform/platform.h"
#include "script/operands.h"

namespace velmarin {
namespace {

struct Field {
	int32_t x1, y1, x2, y2;  // corners, inclusive
	std::string text;
};

void TakeFocus(Field &f) {
	if (std::optional<std::string> typed = platform::NextTypedText()) {
		f.text = *typed;
		CutToCapacity(f.text, kInputTextCapacity);
	}
}

enum class Outcome { Running, Ended, Closed };

// One message for the field; returns whether the input ended.
Outcome HandleFieldMessage(Engine &e, Field &f, const platform::Message &m) {
	using platform::MsgType;
	switch (m.type) {
	case MsgType::KeyDown:
		if (m.param == platform::kVkTab) {
			e.calls.resultValue = 1;
			return Outcome::Ended;
		}
		if (m.param == platform::kVkReturn) return Outcome::Ended;
		if (m.param == platform::kVkEscape) {
			if (f.text.empty()) return Outcome::Ended;
			f.text.clear();
		}
		// A key the field takes without ending lets the next input come.
		platform::InputNotTaken();
		return Outcome::Running;
	case MsgType::Char:
	case MsgType::KeyUp:
		return Outcome::Running;  // the field's own
	case MsgType::LButtonDown:
		return Outcome::Running;
	case MsgType::LButtonUp:
		if (m.x >= f.x1 && m.x <= f.x2 && m.y >= f.y1 && m.y <= f.y2) {
			// A click inside moves the caret.
			platform::InputNotTaken();
			return Outcome::Running;
		}
		return Outcome::Ended;
	default:
		HandleMessage(e, m);
		return WaitMustEnd(e) ? Outcome::Closed : Outcome::Running;
	}
}

}  // namespace

void CmdTextfield(Engine &e) {
	int32_t var = ReadStringVarRef(e);
	if (var < 0) ReportFatalU8("エラー", "textfield命令の第一引数は文字列変数です");
	int32_t v[7];
	for (int32_t &x : v) {
		ExpectComma(e.script);
		x = ReadExpression(e);
	}
	bool fullWidthOnly = v[6] != 0;
	e.calls.resultValue = 0;
	Field f{v[0], v[1], v[2], v[3], StringVar(e.vars, var)};
	// Our choice: a field with x2 < x1 or y2 < y1 is 1 pixel wide or high.
	if (f.x2 < f.x1) f.x2 = f.x1;
	if (f.y2 < f.y1) f.y2 = f.y1;
	CutToCapacity(f.text, kInputTextCapacity);
	TakeFocus(f);
	platform::SetAwaitingInput(true);
	for (;;) {
		platform::SleepMs(2);
		platform::Message m;
		Outcome o = Outcome::Running;
		if (platform::TakeMessage(m)) {
			o = HandleFieldMessage(e, f, m);
		} else {
			WaitTick(e);
			platform::SleepMs(1);
		}
		if (o == Outcome::Closed) break;  // the window closes: nothing stored
		if (o != Outcome::Ended) continue;
		if (fullWidthOnly && !f.text.empty() && !AllFullWidth(f.text)) {
			platform::MessageBox(platform::BoxKind::Ok, "mesbox", Sj("文字列入力"), Sj("全て全角文字で入力してください。"));
			platform::InputNotTaken();
			TakeFocus(f);
			continue;
		}
		StringVar(e.vars, var) = f.text;
		break;
	}
	platform::SetAwaitingInput(false);
}

}  // namespace velmarin
