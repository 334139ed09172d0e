// interaction/selection.cpp: the selection loop and the selection commands.
//
// [SECTION] The selection loop
// [SECTION] Option lists
// [SECTION] Commands
#include "interaction/selection.h"

#include <algorithm>

#include "app/engine.h"
#include "app/hooks.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "graphics/display.h"
#include "graphics/scene.h"
#include "interaction/buttons.h"
#include "interaction/waiting.h"
#include "platform/platform.h"
#include "script/call_stack.h"
#include "script/operands.h"

namespace velmarin {

// [SECTION] The selection loop

namespace {

// While an arrow key is held the pointer steps at most once in this many milliseconds, so about
// eight options a second.
constexpr uint32_t kArrowRepeatMs = 125;

// The geometry of one running selection in either of two modes. With menu null the options lie in
// the text window and column, lines and widest count character cells; otherwise they are centred
// on the screen and longestBytes sets the width. options is a reference, so the caller's list must
// stay alive and unchanged until the loop ends.
struct Layout {
	const std::vector<std::string> &options;
	const MenuLayout *menu;
	int32_t column = 0;
	std::vector<int32_t> lines;  // the line each option begins on, and one after the last
	int32_t widest = 0;
	size_t longestBytes = 0;     // menu mode
	int32_t onColour = 0, offColour = 0;
	int highlighted = -1;
};

// Menu mode: option k's top-left corner and right edge.
void MenuBox(const Engine &e, const Layout &l, int k, int &x1, int &y1, int &x2, int &y2) {
	const int32_t w = e.app.screenWidth, h = e.app.screenHeight, n = static_cast<int32_t>(l.options.size());
	// Two bytes make one full-width character, so half the width is bytes / 4 characters. With
	// pitchX 24 and a longest option of 10 bytes, half is 60 and the box is 120 wide, five
	// characters. The 64-bit product keeps a long text from overflowing.
	const int32_t half = static_cast<int32_t>(l.menu->pitchX * static_cast<int64_t>(l.longestBytes) / 4);
	x1 = w / 2 - half;
	x2 = w / 2 + half - 1;
	// Rows are stacked around the middle with n / 2 rounded down, each ending one pixel above the
	// next. At height 480, pitchY 30 and three options, the rows are 210-239, 240-269 and 270-299.
	y1 = h / 2 - (n / 2 - k) * l.menu->pitchY;
	y2 = h / 2 + (k - n / 2 + 1) * l.menu->pitchY - 1;
}

// Highlighting is nothing but this: the whole option is written again over itself in the other
// colour.
void DrawOption(Engine &e, const Layout &l, int k, int32_t colour) {
	int32_t x, y;
	if (l.menu) {
		int x1, y1, x2, y2;
		MenuBox(e, l, k, x1, y1, x2, y2);
		// In menu mode the pixel corner is passed negated, where the text window passes a column
		// and a line.
		x = -x1;
		y = -y1;
	} else {
		x = l.column;
		y = l.lines[static_cast<size_t>(k)];
	}
	DrawStringAt(e, l.options[static_cast<size_t>(k)], x, y, colour, l.menu);
}

// The option under (mx, my), or -1. Kept: the left edge is exclusive.
int HitOption(const Engine &e, const Layout &l, int mx, int my) {
	const TextWindow::Game &g = e.text.window.game;
	for (int k = 0; k < static_cast<int>(l.options.size()); ++k) {
		if (l.menu) {
			int x1, y1, x2, y2;
			MenuBox(e, l, k, x1, y1, x2, y2);
			// MenuBox returns the last pixel inside the box, so all four comparisons are
			// inclusive.
			if (x1 <= mx && mx <= x2 && y1 <= my && my <= y2) return k;
			continue;
		}
		// Every option is as wide as the widest one, so a short text also answers to the right of
		// its last character.
		int left = g.textLeft + l.column * g.pitchX, right = g.textLeft + (l.column + l.widest) * g.pitchX;
		int top = g.textTop + l.lines[static_cast<size_t>(k)] * g.pitchY;
		int bottom = g.textTop + l.lines[static_cast<size_t>(k) + 1] * g.pitchY;
		// The bottom is exclusive because it is the top of the next option; a pixel on that border
		// belongs to the lower one.
		if (left < mx && mx <= right && top <= my && my < bottom) return k;
	}
	return -1;
}

// Where an arrow key puts the pointer for option k.
void OptionCorner(const Engine &e, const Layout &l, int k, int &x, int &y) {
	if (l.menu) {
		int x2, y2;
		MenuBox(e, l, k, x, y, x2, y2);
		return;
	}
	const TextWindow::Game &g = e.text.window.game;
	// One pixel in, because HitOption rejects the left edge itself and the warped pointer would
	// otherwise miss the option.
	x = g.textLeft + l.column * g.pitchX + 1;
	y = g.textTop + l.lines[static_cast<size_t>(k)] * g.pitchY;
}

// Reports the options and their clickable boxes as JSON. The rectangles are inclusive on every
// side, so the window's edges from HitOption are shifted by one pixel at the left and bottom. It
// needs a finished layout.
void EmitSelection(const Engine &e, const Layout &l, std::string_view command) {
	std::string options = "[", rects = "[";
	for (size_t k = 0; k < l.options.size(); ++k) {
		if (k) options += ',', rects += ',';
		options += platform::JsonString(l.options[k]);
		int x1, y1, x2, y2;
		if (l.menu) {
			MenuBox(e, l, static_cast<int>(k), x1, y1, x2, y2);
		} else {
			const TextWindow::Game &g = e.text.window.game;
			x1 = g.textLeft + l.column * g.pitchX + 1;
			x2 = g.textLeft + (l.column + l.widest) * g.pitchX;
			y1 = g.textTop + l.lines[k] * g.pitchY;
			y2 = g.textTop + l.lines[k + 1] * g.pitchY - 1;
		}
		rects += "[" + std::to_string(x1) + "," + std::to_string(y1) + "," + std::to_string(x2) + "," +
		         std::to_string(y2) + "]";
	}
	options += "]";
	rects += "]";
	if (l.menu) platform::EmitAutomationJson("sysmenu", {{"options", options}, {"rects", rects}});
	else
		platform::EmitAutomationJson("select", {{"command", platform::JsonString(command)},
		                                        {"options", options},
		                                        {"rects", rects}});
}

// A mouse move at the pointer, so the option under it lights up (not under mode_hiyori).
void PostMouseMoveHere(const Engine &e) {
	if (e.buttons.noInitialMouseMove) return;
	platform::Point p = platform::MousePosition();
	platform::PostMessage(platform::Message{platform::MsgType::MouseMove, 0, p.x, p.y});
}

// The messages after which the loop calls InputNotTaken, having stayed in the selection.
bool IsInputMessage(int32_t type) {
	using platform::MsgType;
	return type == static_cast<int32_t>(MsgType::LButtonUp) || type == static_cast<int32_t>(MsgType::RButtonUp) ||
	       type == static_cast<int32_t>(MsgType::KeyUp) || type == static_cast<int32_t>(MsgType::MouseWheel);
}

}  // namespace

// Draws the options, then loops until one is clicked and returns its index. It returns -1 when a
// menu is cancelled or the system menu ended the wait. When WaitMustEnd stops the loop it returns
// 0, which looks like the first option, so callers must test waitInterrupted and WaitMustEnd
// before using the result.
int RunSelection(Engine &e, const std::vector<std::string> &options, int32_t column, int32_t line,
                 std::string_view command, const MenuLayout *menu) {
	Selection &sel = e.selection;
	TextWindow &tw = e.text.window;
	// 1. Sounds, skip mode off.
	PlayUiSound(e, menu ? sel.menuSounds[0] : sel.selectOpenSound);
	e.waits.game.skipMode = false;
	// Cleared here so that a true value after the return can only stem from this selection.
	e.waits.game.waitInterrupted = false;
	Layout l{options, menu, 0, {}, 0, 0, 0, 0, -1};
	l.column = column;
	l.onColour = menu ? sel.menuOnColour : sel.selectOnColour;
	l.offColour = menu ? sel.menuOffColour : sel.selectOffColour;
	// 2, 3. The window on; the options written in the off colour.
	if (!menu) {
		tw.game.windowLayerOn = 1;
		ShowWindowRect(e, 2);
		int32_t x = column, y = line;
		// Only x goes back to the column; y carries on from one option to the next, so an option
		// running over several lines pushes the later ones down.
		for (const std::string &option : options) {
			l.lines.push_back(y);
			x = column;
			l.widest = std::max(l.widest, static_cast<int32_t>(DrawStringAt(e, option, x, y, l.offColour)));
		}
		// The closing entry gives the last option its bottom edge, since users of the list read
		// lines[k + 1].
		l.lines.push_back(y);
	} else {
		// The longest option must be known before anything is drawn, as MenuBox derives every
		// option's place from it.
		for (const std::string &option : options) l.longestBytes = std::max(l.longestBytes, option.size());
		for (int k = 0; k < static_cast<int>(options.size()); ++k) DrawOption(e, l, k, l.offColour);
	}
	EmitSelection(e, l, command);
	// 4. Clicks made before it do not count; the option under the mouse lights up at once.
	while (platform::RemoveMessage(platform::MsgType::LButtonUp)) {
	}
	while (platform::RemoveMessage(platform::MsgType::Char)) {
	}
	// Emptying the queue is not enough: a click already pumped is remembered in these flags.
	e.input.leftClicked = e.input.rightClicked = false;
	PostMouseMoveHere(e);
	platform::SetAwaitingInput(true, false);
	// A destructor, so that each return out of the loop ends the waiting state.
	struct EndAwaiting {
		~EndAwaiting() { platform::SetAwaitingInput(false); }
	} endAwaiting;
	uint32_t arrowsFrom = platform::NowMs();
	const int count = static_cast<int>(options.size());
	// Repaints only; l.highlighted keeps its value and the caller must set it.
	auto unhighlight = [&] {
		if (l.highlighted >= 0) DrawOption(e, l, l.highlighted, l.offColour);
	};
	// 5. The loop.
	while (!WaitMustEnd(e)) {
		bool handled = PumpOneMessage(e, 5);
		// lastMessage still holds the previous message when nothing was pumped, so -1 stands for
		// none.
		const int32_t type = handled ? e.input.lastMessage : -1;
		uint32_t now = platform::NowMs();
		bool up = platform::KeyIsDown(platform::kVkUp), down = platform::KeyIsDown(platform::kVkDown);
		// The signed difference survives the wrap of the millisecond counter: with arrowsFrom at 5
		// just past the wrap and now at 0xFFFFFFF0, it is -21 and the key still waits.
		if ((up || down) && static_cast<int32_t>(now - arrowsFrom) >= 0) {
			// Steps wrap round: of four options, Up from 0 gives (0 + 3) % 4 = 3. With nothing
			// highlighted Up starts at the last and Down at the first. Up wins when both are held.
			// The list must not be empty.
			int target = up ? (l.highlighted < 0 ? count - 1 : (l.highlighted + count - 1) % count)
			                : (l.highlighted < 0 ? 0 : (l.highlighted + 1) % count);
			int x, y;
			OptionCorner(e, l, target, x, y);
			// The key only moves the pointer; the highlight follows in the mouse move branch
			// below, so keys and mouse share one path.
			platform::WarpMouse(x, y);
			arrowsFrom = now + kArrowRepeatMs;
		}
		if (type == static_cast<int32_t>(platform::MsgType::MouseMove)) {
			int hit = HitOption(e, l, e.input.mouseX, e.input.mouseY);
			// Acting only on a change keeps the hover sound from repeating while the pointer moves
			// within one option.
			if (hit != l.highlighted) {
				if (hit >= 0) PlayUiSound(e, menu ? sel.menuSounds[2] : sel.selectHoverSound);
				unhighlight();
				l.highlighted = hit;
				if (hit >= 0) DrawOption(e, l, hit, l.onColour);
			}
		}
		if (e.input.leftClicked) {
			e.input.leftClicked = false;
			// A click with nothing highlighted is dropped, so it cannot choose
			// the option the pointer reaches later.
			if (l.highlighted >= 0) {
				PlayUiSound(e, menu ? sel.menuSounds[3] : sel.selectChooseSound);
				DrawOption(e, l, l.highlighted, l.offColour);
				return l.highlighted;
			}
		}
		if (!menu && type == static_cast<int32_t>(platform::MsgType::MouseWheel) && e.input.mouseX > 0) ShowBacklog(e);
		// Escape counts as a right click. Its release is awaited first, or the held key would fire
		// again on the next pass, and rightClicked is cleared after that wait because pumping may
		// set it.
		if (e.input.rightClicked || platform::KeyIsDown(platform::kVkEscape)) {
			while (platform::KeyIsDown(platform::kVkEscape) && !WaitMustEnd(e)) PumpOneMessage(e, 5);
			e.input.rightClicked = false;
			if (menu) {
				PlayUiSound(e, sel.menuSounds[1]);
				unhighlight();
				return -1;
			}
			unhighlight();
			// Forgetting the highlight lets the mouse move posted after the menu light the option
			// again; with the old index kept, HitOption would report no change and the option
			// would stay in the off colour.
			l.highlighted = -1;
			e.waits.game.interruptedKind = -1;
			OpenSystemMenu(e);
			if (e.waits.game.waitInterrupted || WaitMustEnd(e)) return -1;
			// The menu's own loops waited for input meanwhile.
			platform::SetAwaitingInput(true, false);
			// Our choice: the option under the pointer lights up again.
			PostMouseMoveHere(e);
			platform::InputNotTaken();
		}
		if (handled && IsInputMessage(type)) platform::InputNotTaken();
		if (!menu) WaitTick(e);
	}
	// Reached only when WaitMustEnd ended the loop, so this is no choice.
	return 0;
}

// [SECTION] Option lists

namespace {

// Pairs of text and label until no comma follows; options may continue on
// the next line. An option whose text is empty is left out with its label.
void ReadOptions(Engine &e, bool withLabels, size_t limit, std::vector<std::string> &texts,
                 std::vector<std::string> &labels) {
	ScriptText &s = e.script;
	texts.clear();
	labels.clear();
	for (;;) {
		SkipBlanksAndLineFeeds(s);
		std::string text = ReadStringExpr(e);
		std::string label;
		if (withLabels) {
			ExpectComma(s);
			SkipBlanksAndLineFeeds(s);
			label = ReadLabelName(e);
		}
		if (!text.empty()) {
			// Our choice: more options than the list holds is an error.
			if (texts.size() >= limit) ReportFatalU8("エラー", "選択肢が多すぎます。");
			texts.push_back(std::move(text));
			// Pushed even when no labels are read, as an empty string, so both lists keep the same
			// indices.
			labels.push_back(std::move(label));
		}
		// Line feeds are not skipped here, so a comma that continues the list must stand on the
		// same line as the option before it.
		SkipBlanks(s);
		if (s.Peek() != ',') break;
		++s.pos;
	}
}

// Runs the selection of e.selection.options; -1 when no choice is to be
// carried out (the right-button subroutine, a reset, a load).
int ChooseFromOptions(Engine &e, std::string_view command) {
	Selection &sel = e.selection;
	// Our choice: a selection of hidden options only would wait for ever.
	if (sel.options.empty()) ReportFatalU8("エラー", "選択肢がありません。");
	const TextWindow::Game &g = e.text.window.game;
	int chosen = RunSelection(e, sel.options, g.column, g.line, command);
	// These tests come before the index is trusted, since an ended wait can return 0. A pending
	// reset is carried out here, and the caller then simply returns.
	if (e.waits.game.waitInterrupted) return -1;
	if (e.app.resetPending) {
		EngineReset(e);
		return -1;
	}
	if (WaitMustEnd(e) || chosen < 0) return -1;
	return chosen;
}

// Called once the selection is over; select and selgosub skip it when nothing was chosen, leaving
// the page as it stands.
void EndPage(Engine &e) {
	ClearPage(e);
	CommitPage(e);
}

}  // namespace

// [SECTION] Commands

void CmdSelect(Engine &e) {
	Selection &sel = e.selection;
	ReadOptions(e, true, kMaxOptions, sel.options, sel.optionLabels);
	int k = ChooseFromOptions(e, "select");
	if (k < 0) return;
	EndPage(e);
	GotoLabel(e.script, sel.optionLabels[static_cast<size_t>(k)]);
}

void CmdSelgosub(Engine &e) {
	Selection &sel = e.selection;
	ReadOptions(e, true, kMaxOptions, sel.options, sel.optionLabels);
	int k = ChooseFromOptions(e, "selgosub");
	if (k < 0) return;
	EndPage(e);
	if (e.calls.game.depth > 999) ReportFatalU8("スタックエラー", "gosub文のせいでスタックが溢れました。");
	// The position is already past the whole option list, so the subroutine returns to what
	// follows the command. It must be pushed before GotoLabel moves it.
	PushCall(e.calls, e.script.pos, "gosub文のせいでスタックが溢れました。");
	GotoLabel(e.script, sel.optionLabels[static_cast<size_t>(k)]);
}

// Stores the chosen index, counted from 0 after empty options are dropped: of "A", "" and "C",
// choosing "C" stores 1.
void CmdSelnum(Engine &e) {
	Selection &sel = e.selection;
	int32_t var = ReadNumericVarRef(e);
	if (var < 0) ReportFatalU8("構文エラー", "selnumの第一引数は数値変数です。");
	ExpectComma(e.script);
	// Our choice: selnum reads no labels, so an empty option is only left out.
	std::vector<std::string> labels;
	// The labels go to a local list, so those in e.selection.optionLabels survive a selnum.
	ReadOptions(e, false, kMaxOptions, sel.options, labels);
	const TextWindow::Game &g = e.text.window.game;
	if (sel.options.empty()) ReportFatalU8("エラー", "選択肢がありません。");
	int chosen = RunSelection(e, sel.options, g.column, g.line, "selnum");
	if (e.waits.game.waitInterrupted) return;
	EndPage(e);
	if (e.app.resetPending) {
		EngineReset(e);
		return;
	}
	if (WaitMustEnd(e) || chosen < 0) return;
	SetNumericLimited(e.vars, var, chosen);
}

// Runs no selection itself: it records texts and labels, brings the window up and jumps to the
// script's customsel label. The script then builds the choice with cselbtn, getcselnum and
// getcselstr, and finishes it with cselgoto.
void CmdCsel(Engine &e) {
	Selection &sel = e.selection;
	ReadOptions(e, true, kMaxCustomOptions, sel.customOptions, sel.optionLabels);
	sel.customCount = static_cast<int32_t>(sel.customOptions.size());
	e.persist.game.savePointFlag = false;  // the script re-arms it with saveon
	e.text.window.game.windowLayerOn = 1;
	MarkWholeScreen(e);
	ShowDirtyNow(e);
	GotoLabel(e.script, "customsel");
}

namespace {

// Checks an option number before it is used as an index. Negative numbers are refused before the
// cast to size_t, which would turn them into huge ones.
int32_t CustomIndex(Engine &e, int32_t n) {
	// Our choice: a number outside the recorded options is an error.
	if (n < 0 || n >= e.selection.customCount || static_cast<size_t>(n) >= e.selection.customOptions.size())
		ReportFatal(Sj("エラー"), SjFormat("選択肢番号%dは範囲外です。", n));
	return n;
}

}  // namespace

void CmdCselgoto(Engine &e) {
	int32_t n = CustomIndex(e, ReadExpression(e));
	EndPage(e);
	GotoLabel(e.script, e.selection.optionLabels[static_cast<size_t>(n)]);
}

void CmdCselbtn(Engine &e) {
	int32_t n = ReadExpression(e);
	ExpectComma(e.script);
	int32_t value = ReadExpression(e);
	ExpectComma(e.script);
	int32_t x = ReadExpression(e);
	ExpectComma(e.script);
	int32_t y = ReadExpression(e);
	n = CustomIndex(e, n);
	const TextWindow &w = e.text.window;
	// Two bytes a character: 10 bytes are 5 characters, so at a pitch of 26 x 30 the button is 130
	// x 30 in horizontal text and 26 x 150 in vertical.
	int32_t chars = static_cast<int32_t>(e.selection.customOptions[static_cast<size_t>(n)].size() / 2);
	ButtonRecord b;
	b.value = value;
	b.x1 = x;
	b.y1 = y;
	b.width = w.vertical ? w.game.pitchX : chars * w.game.pitchX;
	b.height = w.vertical ? chars * w.game.pitchY : w.game.pitchY;
	// The option number is stored as a negative source x: option 0 becomes -1 and option 2 becomes
	// -3. The added one keeps option 0 below zero too.
	b.srcX = -(n + 1);
	b.srcY = 0;
	AddButton(e, b);
}

void CmdGetcselnum(Engine &e) {
	int32_t var = ReadNumericVarRef(e);
	if (var < 0) ReportFatalU8("構文エラー", "getcselnumの第一引数は数字変数です。");
	// The count leaves out options whose text was empty, so valid numbers run from 0 to one less
	// than this.
	SetNumericLimited(e.vars, var, e.selection.customCount);
}

void CmdGetcselstr(Engine &e) {
	int32_t var = ReadStringVarRef(e);
	if (var < 0) ReportFatalU8("構文エラー", "getcselstrの第一引数は文字変数です。");
	ExpectComma(e.script);
	int32_t n = CustomIndex(e, ReadExpression(e));
	StringVar(e.vars, var) = e.selection.customOptions[static_cast<size_t>(n)];
}

namespace {

int32_t ReadColourArgument(Engine &e, const char *messageUtf8) {
	ScriptText &s = e.script;
	SkipBlanks(s);
	if (s.Peek() != '#') ReportFatalU8("エラー", messageUtf8);
	std::string digits;
	// Takes up to six characters after the # and stops early at a line's or the script's end, so
	// the position never runs past the text. For #FFFFFF it advances by seven.
	for (int i = 1; i <= 6 && s.Byte(s.pos + i) != '\0' && s.Byte(s.pos + i) != '\n'; ++i)
		digits += static_cast<char>(s.Byte(s.pos + i));
	int32_t c = ParseColour(digits);
	s.pos += 1 + static_cast<int32_t>(digits.size());
	SkipBlanks(s);
	return c;
}

}  // namespace

void CmdSelectcolor(Engine &e) {
	const char *bad = "selectcolorのパラメータが違います。";
	e.selection.selectOnColour = ReadColourArgument(e, bad);
	ExpectComma(e.script);
	e.selection.selectOffColour = ReadColourArgument(e, bad);
}

void CmdMenuselectcolor(Engine &e) {
	const char *bad = "menuselectcolorのパラメータが違います。";
	e.selection.menuOnColour = ReadColourArgument(e, bad);
	ExpectComma(e.script);
	e.selection.menuOffColour = ReadColourArgument(e, bad);
	ExpectComma(e.script);
	e.selection.menuDisabledColour = ReadColourArgument(e, bad);
}

namespace {

std::string ReadSoundName(Engine &e) {
	std::string name = ReadStringExpr(e);
	CutToCapacity(name, 255);
	return name;
}

}  // namespace

void CmdSelectvoice(Engine &e) {
	Selection &sel = e.selection;
	sel.selectOpenSound = ReadSoundName(e);
	ExpectComma(e.script);
	sel.selectHoverSound = ReadSoundName(e);
	ExpectComma(e.script);
	sel.selectChooseSound = ReadSoundName(e);
}

// Reads one name for each slot, with commas only between them. RunSelection plays slot 0 on
// opening, 1 on cancelling, 2 on hovering and 3 on choosing, so the script must give them in that
// order.
void CmdMenuselectvoice(Engine &e) {
	for (size_t i = 0; i < e.selection.menuSounds.size(); ++i) {
		if (i) ExpectComma(e.script);
		e.selection.menuSounds[i] = ReadSoundName(e);
	}
}

}  // namespace velmarin
