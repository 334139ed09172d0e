// interaction/text_field.cpp: textfield.
//
// The field takes the keys it uses (Tab, Enter, Escape and typing) and the
// clicks inside it; every other message goes to the window procedure, so
// the timer and painting go on. Headless, the field takes the next `type`
// as its whole text each time it gets the focus (on opening and after a
// refusal).
#include "interaction/text_field.h"

#include <algorithm>

#include "app/engine.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "interaction/edit_line.h"
#include "interaction/input_dialog.h"
#include "interaction/panel_paint.h"
#include "platform/platform.h"
#include "script/operands.h"

namespace velmarin {
namespace {

struct Field {
	int32_t x1, y1, x2, y2;  // corners, inclusive
	EditLine line;
	int glyphW = 16, glyphH = 16;  // a full-width cell
	int scroll = 0;
};

void TakeFocus(Field &f) {
	if (std::optional<std::string> typed = platform::NextTypedText()) f.line.Set(*typed);
}

// The caret's pixel offset in the field's text.
int CaretPx(const Field &f, const std::string &composition) {
	return PanelTextWidth(f.line.text.substr(0, f.line.caret), f.glyphW) + PanelTextWidth(composition, f.glyphW);
}

// Drawn over what the window shows: white, no border, black text, a caret
// that does not blink, scrolled sideways to keep the caret in view.
void Show(Engine &e, Field &f) {
	int w = f.x2 - f.x1 + 1, h = f.y2 - f.y1 + 1;
	if (w > 65536 || h > 65536) return;
	Surface s = CreateSurface(w, h);
	PanelFill(s, 0, 0, w, h, 0xFF);
	std::string composition = platform::TextComposition();
	int caret = CaretPx(f, composition);
	if (caret - f.scroll > w - 2) f.scroll = caret - (w - 2);
	if (caret < f.scroll) f.scroll = caret;
	int ty = (h - f.glyphH) / 2;
	const EditLine &l = f.line;
	PanelText(e, s, l.text.substr(0, l.caret) + composition + l.text.substr(l.caret), -f.scroll, ty, 0, w, f.glyphW,
	          f.glyphH);
	if (!composition.empty()) {
		int cx = PanelTextWidth(l.text.substr(0, l.caret), f.glyphW) - f.scroll;
		PanelFill(s, cx, ty + f.glyphH - 1, cx + PanelTextWidth(composition, f.glyphW), ty + f.glyphH, 0);
	}
	PanelFill(s, caret - f.scroll, ty, caret - f.scroll + 1, ty + f.glyphH, 0);
	platform::SetOverlays({{platform::FrameView{s.pixels.data(), s.width, s.height, s.stride}, f.x1, f.y1}});
}

// A click inside puts the caret at the character boundary nearest to it.
void CaretAt(Field &f, int x) {
	int target = x - f.x1 + f.scroll;
	f.line.Home();
	while (f.line.caret < f.line.text.size()) {
		size_t before = f.line.caret;
		int left = PanelTextWidth(f.line.text.substr(0, before), f.glyphW);
		f.line.Right();
		int right = PanelTextWidth(f.line.text.substr(0, f.line.caret), f.glyphW);
		if (target < (left + right) / 2) {
			f.line.caret = before;
			return;
		}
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
			if (f.line.text.empty()) return Outcome::Ended;
			f.line.Set("");
		}
		switch (m.param) {
		case platform::kVkBack: f.line.Backspace(); break;
		case platform::kVkDelete: f.line.Delete(); break;
		case platform::kVkLeft: f.line.Left(); break;
		case platform::kVkRight: f.line.Right(); break;
		case platform::kVkHome: f.line.Home(); break;
		case platform::kVkEnd: f.line.End(); break;
		case 'V':
			if (platform::KeyIsDown(platform::kVkControl)) f.line.InsertText(platform::ClipboardText());
			break;
		default: break;
		}
		// A key the field takes without ending lets the next input come.
		platform::InputNotTaken();
		return Outcome::Running;
	case MsgType::TextInput:
		f.line.Insert(m.param);
		return Outcome::Running;
	case MsgType::Char:
	case MsgType::KeyUp:
		return Outcome::Running;  // the field's own
	case MsgType::LButtonDown:
		return Outcome::Running;
	case MsgType::LButtonUp:
		if (m.x >= f.x1 && m.x <= f.x2 && m.y >= f.y1 && m.y <= f.y2) {
			// A click inside moves the caret.
			CaretAt(f, m.x);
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
	Field f{v[0], v[1], v[2], v[3], EditLine{}};
	f.line.Set(StringVar(e.vars, var));
	// The cell: the font's width is a half-width character's (0: half the height).
	f.glyphH = std::max(1, v[5]);
	f.glyphW = v[4] > 0 ? 2 * v[4] : f.glyphH;
	// Our choice: a field with x2 < x1 or y2 < y1 is 1 pixel wide or high.
	if (f.x2 < f.x1) f.x2 = f.x1;
	if (f.y2 < f.y1) f.y2 = f.y1;
	TakeFocus(f);
	platform::SetAwaitingInput(true);
	Show(e, f);
	platform::StartTextInput(platform::Rect{f.x1, f.y1, f.x1 + 1, f.y2 + 1});
	for (;;) {
		platform::SleepMs(2);
		platform::Message m;
		Outcome o = Outcome::Running;
		if (platform::TakeMessage(m)) {
			o = HandleFieldMessage(e, f, m);
			Show(e, f);
		} else {
			WaitTick(e);
			platform::SleepMs(1);
		}
		if (o == Outcome::Closed) break;  // the window closes: nothing stored
		if (o != Outcome::Ended) continue;
		if (fullWidthOnly && !f.line.text.empty() && !AllFullWidth(f.line.text)) {
			platform::MessageBox(platform::BoxKind::Ok, "mesbox", Sj("文字列入力"), Sj("全て全角文字で入力してください。"));
			platform::InputNotTaken();
			TakeFocus(f);
			Show(e, f);
			continue;
		}
		StringVar(e.vars, var) = f.line.text;
		break;
	}
	platform::StopTextInput();
	platform::SetOverlays({});  // the field goes
	platform::SetAwaitingInput(false);
}

}  // namespace velmarin
