// interaction/dialog_panel.cpp: the drawn input dialog.
#include "interaction/dialog_panel.h"

#include <algorithm>

#include "app/engine.h"
#include "common/sjis.h"
#include "interaction/edit_line.h"
#include "interaction/input_dialog.h"
#include "interaction/panel_paint.h"

namespace velmarin {
namespace {

// Shows a modal text-entry panel as an overlay on the window and runs its own message loop until
// it is confirmed or cancelled. RunInputPanel computes one Layout, then applies each message to a
// local EditLine and has Draw paint a fresh Surface. Painting and hit testing read the same
// Layout, so the buttons react where they appear. Text input and the overlay are set up before the
// loop and both are taken down after it.
constexpr int kCaption = 18, kMargin = 10, kButtonW = 54, kClose = 14;

// Points at 96 dots per inch.
int Px(int32_t points) { return static_cast<int>(static_cast<int64_t>(points) * 96 / 72); }

struct Layout {
	int x, y, w, h;                      // the panel, client coordinates
	int editX, editY, editW, editH;      // inside the panel
	int okX, okY, okW, okH;
	int closeX, closeY;
};

// With the default size the edit field is 300 - 20 - 54 - 6 = 220 wide, so OK starts at 236 and
// ends at 290, one margin short of the edge. Custom sizes arrive in points: 225 points become 300
// pixels.
Layout MakeLayout(const Engine &e, const InputRequest &r) {
	Layout l{};
	l.w = 300, l.h = 96;
	l.editW = l.w - 2 * kMargin - kButtonW - 6, l.editH = 22;
	if (r.customSize) {
		l.w = std::max(Px(r.dialogWidth), 80);
		l.h = std::max(Px(r.dialogHeight), kCaption + 40);
		l.editW = std::max(Px(r.editWidth), 16);
		l.editH = std::max(Px(r.editHeight), 14);
	}
	// Kept on screen.
	l.w = std::min(l.w, e.app.screenWidth);
	l.h = std::min(l.h, e.app.screenHeight);
	l.x = (e.app.screenWidth - l.w) / 2;
	l.y = (e.app.screenHeight - l.h) / 2;
	l.editX = kMargin;
	l.editY = std::max(kCaption + 22, l.h - l.editH - 12);
	// Repeated after the panel width is final, so that a wide custom field cannot push OK off the
	// right side: a panel 400 wide allows a field of at most 320.
	l.editW = std::min(l.editW, l.w - 2 * kMargin - kButtonW - 6);
	l.okX = l.editX + l.editW + 6, l.okY = l.editY, l.okW = kButtonW, l.okH = l.editH;
	l.closeX = l.w - kClose - 3, l.closeY = 2;
	return l;
}

// The far edges are outside: an OK button 54 wide at 236 takes x from 236 to 289.
bool Inside(int x, int y, int rx, int ry, int rw, int rh) { return x >= rx && x < rx + rw && y >= ry && y < ry + rh; }

// The caller keeps scroll between calls, so the text stays still until the caret would leave the
// field.
Surface Draw(Engine &e, const Layout &l, const std::string &title, const std::string &prompt, const EditLine &line,
             int &scroll) {
	Surface s = CreateSurface(l.w, l.h);
	PanelFill(s, 0, 0, l.w, l.h, 0xF0);
	PanelFrame(s, 0, 0, l.w, l.h, 0x40);
	PanelFill(s, 1, 1, l.w - 1, kCaption, 0xC8);
	PanelText(e, s, title, 6, (kCaption - kPanelGlyph) / 2 + 1, 0, l.closeX - 2);
	PanelFrame(s, l.closeX, l.closeY, kClose, kClose, 0x40);
	PanelText(e, s, "x", l.closeX + 4, l.closeY + 1);
	PanelText(e, s, prompt, kMargin, kCaption + 6, 0, l.w - kMargin);
	// The edit line: white, the text scrolled so the caret shows, the
	// composition underlined at the caret.
	PanelFill(s, l.editX, l.editY, l.editX + l.editW, l.editY + l.editH, 0xFF);
	PanelFrame(s, l.editX, l.editY, l.editW, l.editH, 0x80);
	std::string composition = platform::TextComposition();
	// The composition is spliced in for display only; line changes when the text arrives as a
	// TextInput message.
	std::string shown = line.text.substr(0, line.caret) + composition + line.text.substr(line.caret);
	int caretPx = PanelTextWidth(line.text.substr(0, line.caret)) + PanelTextWidth(composition);
	// Three pixels on each side keep the caret within the clipped area even at full scroll.
	int inner = l.editW - 6;
	// In a field 220 wide inner is 214: a caret at 230 moves scroll from 0 to 16, and a caret then
	// going back to 10 pulls scroll down to 10.
	if (caretPx - scroll > inner) scroll = caretPx - inner;
	if (caretPx < scroll) scroll = caretPx;
	int tx = l.editX + 3 - scroll, ty = l.editY + (l.editH - kPanelGlyph) / 2;
	PanelText(e, s, shown, tx, ty, l.editX + 2, l.editX + l.editW - 2);
	if (!composition.empty()) {
		int cx = tx + PanelTextWidth(line.text.substr(0, line.caret));
		// Clamped to the field, since part of the composition may be scrolled out of view.
		PanelFill(s, std::max(cx, l.editX + 2), ty + kPanelGlyph, std::min(cx + PanelTextWidth(composition), l.editX + l.editW - 2),
		          ty + kPanelGlyph + 1, 0);
	}
	int cx = tx + caretPx;
	if (cx >= l.editX + 2 && cx < l.editX + l.editW - 2) PanelFill(s, cx, ty - 1, cx + 1, ty + kPanelGlyph + 1, 0);
	PanelFill(s, l.okX, l.okY, l.okX + l.okW, l.okY + l.okH, 0xE0);
	PanelFrame(s, l.okX, l.okY, l.okW, l.okH, 0x40);
	PanelText(e, s, "OK", l.okX + (l.okW - 12) / 2, l.okY + (l.okH - kPanelGlyph) / 2);
	return s;
}

}  // namespace

void ShowInputPanel(Engine &e, const std::string &title, const std::string &prompt, const std::string &editLine,
                    const InputRequest &request) {
	Layout l = MakeLayout(e, request);
	EditLine line;
	line.Set(editLine);
	int scroll = 0;
	Surface s = Draw(e, l, title, prompt, line, scroll);
	platform::SetOverlays({{platform::FrameView{s.pixels.data(), s.width, s.height, s.stride}, l.x, l.y}});
}

void HoldHeadlessPanel(Engine &e, bool typedOnly) {
	using platform::MsgType;
	while (platform::DialogReplyWaits(typedOnly)) {
		platform::Message m;
		if (!platform::TakeMessage(m)) {
			platform::SleepMs(5);
			continue;
		}
		if (m.type == MsgType::Timer || m.type == MsgType::Paint) HandleMessage(e, m);
	}
	platform::SetOverlays({});
}

platform::DialogReply RunInputPanel(Engine &e, const std::string &title, const std::string &prompt,
                                    const std::string &editLine, const InputRequest &request) {
	using platform::MsgType;
	Layout l = MakeLayout(e, request);
	EditLine line;
	line.Set(editLine);
	int scroll = 0;
	// Starts as a typed OK, so Enter and the OK button need only end the loop.
	platform::DialogReply reply{platform::DialogPress::Ok, true, ""};
	bool done = false;
	std::string composition;
	auto show = [&] {
		// Remembered so that the idle branch can tell when the composition on screen is out of
		// date.
		composition = platform::TextComposition();
		Surface s = Draw(e, l, title, prompt, line, scroll);
		platform::SetOverlays({{platform::FrameView{s.pixels.data(), s.width, s.height, s.stride}, l.x, l.y}});
	};
	// Must come before caretX is computed: a long initial text has its caret at the end, and Draw
	// sets scroll for it.
	show();
	int caretX = l.x + l.editX + 3 - scroll + PanelTextWidth(line.text.substr(0, line.caret));
	platform::StartTextInput(platform::Rect{caretX, l.y + l.editY, caretX + 1, l.y + l.editY + l.editH});
	while (!done) {
		platform::Message m;
		if (!platform::TakeMessage(m)) {
			platform::SleepMs(5);
			// The composition changes without a message of its own.
			if (platform::TextComposition() != composition) show();
			continue;
		}
		switch (m.type) {
		case MsgType::TextInput: line.Insert(m.param); break;
		case MsgType::KeyDown:
			switch (m.param) {
			case platform::kVkBack: line.Backspace(); break;
			case platform::kVkDelete: line.Delete(); break;
			case platform::kVkLeft: line.Left(); break;
			case platform::kVkRight: line.Right(); break;
			case platform::kVkHome: line.Home(); break;
			case platform::kVkEnd: line.End(); break;
			case platform::kVkReturn: done = true; break;
			case platform::kVkEscape:
				reply.press = platform::DialogPress::Cancel;
				done = true;
				break;
			case 'V':
				// A plain V reaches the line as TextInput, so the key itself matters only with
				// Control held.
				if (platform::KeyIsDown(platform::kVkControl)) line.InsertText(platform::ClipboardText());
				break;
			default: break;
			}
			break;
		case MsgType::LButtonUp:
			// Mouse positions are in client coordinates and the button boxes are relative to the
			// panel, hence the subtraction.
			if (Inside(m.x - l.x, m.y - l.y, l.okX, l.okY, l.okW, l.okH)) done = true;
			else if (Inside(m.x - l.x, m.y - l.y, l.closeX, l.closeY, kClose, kClose)) {
				reply.press = platform::DialogPress::Cancel;
				done = true;
			}
			break;
		case MsgType::Timer:
		case MsgType::Paint:
		case MsgType::DebugWindow:
			HandleMessage(e, m);
			break;
		default:
			break;  // the panel is modal: no closing, no clicks or keys for the game
		}
		if (!done) show();
	}
	platform::StopTextInput();
	platform::SetOverlays({});
	// Filled in on cancel as well; RunInputDialog decides what the text is worth.
	reply.textSjis = line.text;
	return reply;
}

}  // namespace velmarin
