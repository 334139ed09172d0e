// interaction/system_menu.cpp: the system menu, its actions and the question.
//
// [SECTION] The darkened screen
// [SECTION] The question
// [SECTION] Actions
// [SECTION] The menu
// [SECTION] Commands
#include "interaction/system_menu.h"

#include <algorithm>

#include "app/engine.h"
#include "app/hooks.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "graphics/display.h"
#include "graphics/effects.h"
#include "graphics/scene.h"
#include "interaction/waiting.h"
#include "interaction/window_menu.h"
#include "persistence/save_slots.h"
#include "persistence/slot_menu.h"
#include "platform/platform.h"
#include "script/call_stack.h"
#include "script/operands.h"

namespace velmarin {

// [SECTION] The darkened screen

void BeginMenuScreen(Engine &e) { e.sysmenu.backgroundDrawn = false; }

// Builds the darkened picture once for each menu screen: BeginMenuScreen clears backgroundDrawn,
// and further calls return at once until it is cleared again.
void DrawMenuBackground(Engine &e) {
	SystemMenuState &m = e.sysmenu;
	if (m.backgroundDrawn) return;
	m.backgroundDrawn = true;
	TextWindow::Game &g = e.text.window.game;
	// Both flags are saved because the scene is composed with the window layer off; they go back
	// right after, so the text window's state is unchanged for the caller.
	const int32_t layerOn = g.windowLayerOn, shown = g.windowShown;
	g.windowLayerOn = 0;
	ComposeScene(e, nullptr);
	g.windowLayerOn = layerOn;
	g.windowShown = shown;
	// The composition now lacks the window: the next display composes again.
	e.scene.game.dirty.composed = false;
	const Surface &c = e.scene.composition.surface;
	m.background = c;
	// B, G, R; held in locals so the loop need not read the record again
	// after each byte it writes.
	const uint8_t mb = static_cast<uint8_t>(m.menuColour), mg = static_cast<uint8_t>(m.menuColour >> 8),
	              mr = static_cast<uint8_t>(m.menuColour >> 16);
	// Only a 24-bit picture is tinted. RestoreMenuBackground turns other depths away too, so for
	// them nothing is put on the screen here.
	if (m.background.depth == 24) {
		const int width = m.background.width, height = m.background.height;
		for (int y = 0; y < height; ++y) {
			uint8_t *p = m.background.Row(y);
			uint8_t *const end = p + 3 * width;
			for (; p < end; p += 3) {
				// The bytes lie in the order B, G, R, so a menuColour of 0x336699 applies 0x99 to
				// p[0], 0x66 to p[1] and 0x33 to p[2].
				p[0] = Product(p[0], mb);
				p[1] = Product(p[1], mg);
				p[2] = Product(p[2], mr);
			}
		}
	}
	RestoreMenuBackground(e, WholeScreen(e));
}

// Puts the darkened picture back over `r`, which wipes whatever was written there. The window and
// display surfaces are checked separately, and one whose size differs from the background is left
// alone. With `present` false the surfaces change without being shown by this call.
void RestoreMenuBackground(Engine &e, const PixelRect &r, bool present) {
	SystemMenuState &m = e.sysmenu;
	if (m.background.Empty() || m.background.depth != 24) return;
	if (e.scene.window.width == m.background.width && e.scene.window.height == m.background.height)
		CopyRect(e.scene.window, m.background, r);
	if (e.scene.display.width == m.background.width && e.scene.display.height == m.background.height)
		CopyRect(e.scene.display, m.background, r);
	if (present) PresentWindow(e, r);
}

namespace {

// Packs the three components into the 0xRRGGBB form DrawStringAt expects, c[0] being the highest
// byte.
int32_t TextColour(const Engine &e) {
	const auto &c = e.text.window.game.textColour;
	return c[0] << 16 | c[1] << 8 | c[2];
}

// For a Char message the mouseX field carries the character code, so it has meaning as a character
// only together with the message type.
bool IsEnter(const Engine &e, int32_t type) {
	return type == static_cast<int32_t>(platform::MsgType::Char) && e.input.mouseX == '\r';
}

bool IsInputMessage(int32_t type) {
	using platform::MsgType;
	return type == static_cast<int32_t>(MsgType::LButtonUp) || type == static_cast<int32_t>(MsgType::RButtonUp) ||
	       type == static_cast<int32_t>(MsgType::KeyUp) || type == static_cast<int32_t>(MsgType::Char);
}

std::string RectJson(int x1, int y1, int x2, int y2) {
	return "[" + std::to_string(x1) + "," + std::to_string(y1) + "," + std::to_string(x2) + "," + std::to_string(y2) + "]";
}

// Being a destructor's work, the awaiting state ends on every way out of the scope, early returns
// included.
struct AwaitingMenuInput {
	AwaitingMenuInput() { platform::SetAwaitingInput(true, false); }
	~AwaitingMenuInput() { platform::SetAwaitingInput(false); }
};

}  // namespace

// [SECTION] The question

int Confirm(Engine &e, std::string_view question) {
	// Returns 1 for yes, 0 for no and -1 for a cancel or a wait that must end. A caller that needs
	// to tell the last two apart checks WaitMustEnd itself.
	SystemMenuState &m = e.sysmenu;
	Selection &sel = e.selection;
	TextWindow::Game &g = e.text.window.game;
	// 1.
	e.waits.game.skipMode = false;
	if (!m.inMenu) ShowWindowRect(e, 2);
	g.windowLayerOn = 1;
	g.windowShown = 1;
	PlayUiSound(e, sel.menuSounds[0]);
	BeginMenuScreen(e);
	DrawMenuBackground(e);
	const MenuLayout &ml = m.layout;
	const int32_t w = e.app.screenWidth, h = e.app.screenHeight;
	// 2. Centred; one too wide starts at x = 1.
	const int64_t half = static_cast<int64_t>(question.size()) * ml.pitchX / 4;
	// Two bytes of Shift-JIS fill one pitch, so half the width is size * pitchX / 4: 40 bytes at
	// pitch 16 on a 640 wide screen start at 320 - 160 = 160. The smallest start is 1 because
	// DrawStringAt takes pixels as negative numbers, and 0 would mean a cell of the text window.
	int32_t qx = half < w / 2 ? static_cast<int32_t>(w / 2 - half) : 1;
	int32_t qy = h / 2 - ml.pitchY;
	{
		// Negated to mean pixels, and held in locals because DrawStringAt moves the position it is
		// given.
		int32_t x = -qx, y = -qy;
		DrawStringAt(e, question, x, y, TextColour(e), &ml);
	}
	// 3.
	const std::string answers[2] = {Sj("はい　"), Sj("いいえ")};
	// Both answers are three full-width glyphs long, the first padded with a space, so they share
	// one hit width. At 640 wide and pitch 16 they cover x 256 to 303 and 352 to 399.
	const int32_t ax[2] = {w / 2 - 4 * ml.pitchX, w / 2 + 2 * ml.pitchX};
	const int32_t ay = h / 2 + ml.pitchY;
	auto draw = [&](int k, int32_t colour) {
		int32_t x = -ax[k], y = -ay;
		DrawStringAt(e, answers[k], x, y, colour, &ml);
	};
	draw(0, sel.menuOffColour);
	draw(1, sel.menuOffColour);
	platform::EmitAutomationJson("confirm",
	                             {{"text", platform::JsonString(question)},
	                              {"rects", "[" + RectJson(ax[0], ay, ax[0] + 3 * ml.pitchX - 1, ay + ml.pitchY - 1) + "," +
	                                            RectJson(ax[1], ay, ax[1] + 3 * ml.pitchX - 1, ay + ml.pitchY - 1) + "]"}});
	// 4.
	e.input.leftClicked = e.input.rightClicked = false;
	AwaitingMenuInput awaiting;
	// Nothing is highlighted until a mouse move is handled, so an early click or Enter chooses
	// nothing.
	int highlighted = -1;
	uint32_t arrowsFrom = platform::NowMs();
	for (;;) {
		if (WaitMustEnd(e)) return -1;
		const bool handled = PumpOneMessage(e, 5);
		// Without a new message the type is -1, so the previous message is not acted on a second
		// time.
		const int32_t type = handled ? e.input.lastMessage : -1;
		const uint32_t now = platform::NowMs();
		const bool toYes = platform::KeyIsDown(platform::kVkLeft) || platform::KeyIsDown(platform::kVkUp);
		const bool toNo = platform::KeyIsDown(platform::kVkRight) || platform::KeyIsDown(platform::kVkDown);
		// The signed difference keeps the comparison right when the millisecond counter wraps. The
		// first press acts at once, a held key again every 125 ms.
		if ((toYes || toNo) && static_cast<int32_t>(now - arrowsFrom) >= 0) {
			// Only the mouse is moved here; the highlight changes in the mouse move branch below.
			// The target is the answer's top left pixel, which its hit area includes.
			platform::WarpMouse(ax[toYes ? 0 : 1], ay);
			arrowsFrom = now + 125;
		}
		if (type == static_cast<int32_t>(platform::MsgType::MouseMove)) {
			const int32_t mx = e.input.mouseX, my = e.input.mouseY;
			int hit = -1;
			for (int k = 0; k < 2; ++k)
				if (ay <= my && my < ay + ml.pitchY && ax[k] <= mx && mx < ax[k] + 3 * ml.pitchX) hit = k;
			// Acting only on a change keeps the hover sound from repeating while the mouse moves
			// within one answer.
			if (hit != highlighted) {
				if (hit >= 0) PlayUiSound(e, sel.menuSounds[2]);
				if (highlighted >= 0) draw(highlighted, sel.menuOffColour);
				highlighted = hit;
				if (hit >= 0) draw(hit, sel.menuOnColour);
			}
		}
		if (e.input.leftClicked || IsEnter(e, type)) {
			// The click is used up even when no answer is highlighted; otherwise it would choose
			// as soon as the mouse reached one.
			e.input.leftClicked = false;
			if (highlighted >= 0) {
				PlayUiSound(e, sel.menuSounds[highlighted == 0 ? 5 : 6]);
				draw(highlighted, sel.menuOffColour);
				return highlighted == 0 ? 1 : 0;
			}
		}
		// Escape is waited out until it is released, so that the same press does not also cancel
		// the screen the caller shows next.
		if (e.input.rightClicked || platform::KeyIsDown(platform::kVkEscape)) {
			while (platform::KeyIsDown(platform::kVkEscape) && !WaitMustEnd(e)) PumpOneMessage(e, 5);
			e.input.rightClicked = false;
			if (!sel.menuSounds[1].empty()) {
				if (highlighted >= 0) draw(highlighted, sel.menuOffColour);
				PlayUiSound(e, sel.menuSounds[1]);
			}
			return -1;
		}
		if (handled && IsInputMessage(type)) platform::InputNotTaken();
	}
}

// [SECTION] Actions

namespace {

// What the menu does after an action.
enum class After { Menu, End, Return };

// Clearing `composed` forces a new composition; marking the screen alone would show the old one,
// perhaps without the window.
void ShowWholeScreen(Engine &e) {
	MarkWholeScreen(e);
	e.scene.game.dirty.composed = false;
	ShowDirtyNow(e);
}

void ShowWithWindowEffect(Engine &e) {
	MarkWholeScreen(e);
	e.scene.game.dirty.composed = false;
	ShowWindowWithEffect(e, 0);
}

// The window (and its chips) off the screen until a click, Space or Escape.
void HideWindowUntilClick(Engine &e) {
	SystemMenuState &m = e.sysmenu;
	TextWindow &tw = e.text.window;
	// Only chips visible now are noted, so one that was already hidden stays hidden afterwards. A
	// number listed twice is noted once, because the first pass has already hidden it.
	std::vector<int32_t> chips;
	for (int32_t n : tw.windowChips) {
		if (n < 0 || n >= kSpriteCount) continue;
		Sprite &sp = e.scene.game.sprites[static_cast<size_t>(n)];
		if (sp.visible) chips.push_back(n);
		sp.visible = false;
	}
	const int32_t layerOn = tw.game.windowLayerOn;
	tw.game.windowLayerOn = 0;
	m.windowHidden = true;
	ShowWithWindowEffect(e);
	// Button releases still queued, such as the one that chose this action, would end the wait at
	// once, so they are removed and the click flags cleared.
	while (platform::RemoveMessage(platform::MsgType::LButtonUp)) {
	}
	while (platform::RemoveMessage(platform::MsgType::RButtonUp)) {
	}
	e.input.leftClicked = e.input.rightClicked = false;
	{
		AwaitingMenuInput awaiting;
		while (!WaitMustEnd(e)) {
			const bool handled = PumpOneMessage(e, 5);
			if (e.input.leftClicked || e.input.rightClicked || platform::KeyIsDown(platform::kVkSpace) ||
			    platform::KeyIsDown(platform::kVkEscape))
				break;
			if (handled && IsInputMessage(e.input.lastMessage)) platform::InputNotTaken();
			WaitTick(e);
		}
		// The wait lasts until the key is up again, so the press that brings the window back does
		// nothing further.
		while ((platform::KeyIsDown(platform::kVkSpace) || platform::KeyIsDown(platform::kVkEscape)) && !WaitMustEnd(e))
			PumpOneMessage(e, 5);
	}
	e.input.leftClicked = e.input.rightClicked = false;
	for (int32_t n : chips) e.scene.game.sprites[static_cast<size_t>(n)].visible = true;
	m.windowHidden = false;
	tw.game.windowLayerOn = layerOn;
	ShowWithWindowEffect(e);
}

// Save or load through the slot menu and the question.
After SlotAction(Engine &e, bool saving) {
	// Goes round until a slot is confirmed or the slot menu is left: any answer but yes shows the
	// slots again. The text layer is cleared before each of the two screens so that neither shows
	// the other's text.
	for (;;) {
		ClearTextLayer(e);
		BeginMenuScreen(e);
		std::string label;
		int k = SlotMenu(e, saving, label);
		if (k < 0) return e.app.resetPending ? After::Return : After::End;
		ClearTextLayer(e);
		int answer =
		    Confirm(e, label + Sj(saving ? "にセーブします。よろしいですか？" : "をロードします。よろしいですか？"));
		if (answer == 1) {
			if (saving) {
				// SlotMenu counts from 0 and the save slots from 1. A failed save is reported, and
				// the menu still ends.
				if (!SaveSlot(e, k + 1))
					platform::MessageBox(platform::BoxKind::Ok, "mesbox", Sj("セーブエラー"),
					                     label + Sj("にセーブできませんでした。"));
				return After::End;
			}
			// After a load the caller must not put its saved text layer back over the loaded
			// state, so this returns After::Return with loadAbort set.
			LoadSlot(e, k + 1);
			e.app.loadAbort = true;
			return After::Return;
		}
		if (e.app.resetPending || WaitMustEnd(e)) return After::Return;
	}
}

void SaveLoadDialog(Engine &e, bool saving) {
	const std::string title = Sj(saving ? "セーブメニュー" : "ロードメニュー");
	const std::string button = Sj(saving ? "セーブ" : "ロード");
	// Our choice: in a window the dialog with its empty list is a message box.
	platform::ShowSaveLoadDialog(title, button, e.sysmenu.dialogText);
}

// After::Menu offers the items again, After::End lets SystemMenu restore `saved` and redraw, and
// After::Return leaves without restoring. `saved` is a reference because the default case replaces
// what will be restored.
After RunAction(Engine &e, int32_t action, bool fromItems, TextLayer &saved, bool wasShown) {
	TextWindow &tw = e.text.window;
	switch (action) {
	case kActLookback:
		// Offering the items cleared the text layer, so the page's text has to return before the
		// screen is shown.
		if (fromItems) e.text.layer = saved;
		ShowWholeScreen(e);
		ShowBacklog(e);
		if (fromItems) ShowWholeScreen(e);
		return After::End;
	case kActWindowErase:
		if (fromItems) e.text.layer = saved;
		// SystemMenu has already set windowShown to 0, so the earlier state comes in as wasShown.
		if (wasShown) HideWindowUntilClick(e);
		return After::End;
	case kActLoad:
		return SlotAction(e, false);
	case kActSave:
		return SlotAction(e, true);
	case kActReset:
	case kActEnd: {
		ClearTextLayer(e);
		const bool reset = action == kActReset;
		if (Confirm(e, Sj(reset ? "リセットします。よろしいですか？" : "終了します。よろしいですか？")) == 1) {
			if (!reset) {
				// Kept: the end action closes without the closing question.
				FinaliseLayerPlugins(e);
				throw ProcessExit{0};
			}
			StopAllSound(e);
			// The reset is only requested here; returning first lets the menu's guards run before
			// the engine is reset.
			e.app.resetPending = true;
			return After::Return;
		}
		// No and cancel are treated alike: back to the items if the action came from them,
		// otherwise the menu ends.
		if (WaitMustEnd(e)) return After::Return;
		return fromItems ? After::Menu : After::End;
	}
	case kActSkip:
		// Posted rather than done here, so skipping starts when the message is handled, not in the
		// middle of this call.
		platform::PostMessage(platform::Message{platform::MsgType::Command, kMenuSkip, 0, 0});
		return After::End;
	case kActSaveDialog:
	case kActLoadDialog:
		SaveLoadDialog(e, action == kActSaveDialog);
		return After::End;
	case kActResetDialog:
		if (platform::MessageBox(platform::BoxKind::YesNo, "yesnobox", Sj("タイトルに戻る"),
		                         Sj("タイトルに戻ります。よろしいですか？")) == platform::BoxAnswer::Yes) {
			StopAllSound(e);
			e.app.resetPending = true;
			return After::Return;
		}
		return After::End;
	default:
		// lookback2 and any other code: the page cleared, the window off the screen.
		ClearPage(e);
		// Without this copy SystemMenu would write the old text back over the cleared page. The
		// layer flag set to 0 lasts after a right click, while a systemcall gets its earlier value
		// back.
		saved = e.text.layer;
		tw.game.windowLayerOn = 0;
		tw.game.windowShown = 0;
		return After::End;
	}
}

// Marks the menu as running for one SystemMenu call. The destructor undoes this on every return
// and also when ProcessExit is thrown, and drops the background picture.
struct InMenu {
	explicit InMenu(SystemMenuState &m) : m_(m) { m_.inMenu = true; }
	~InMenu() {
		m_.inMenu = false;
		m_.windowHidden = false;
		m_.background = Surface{};
	}
	SystemMenuState &m_;
};

}  // namespace

// [SECTION] The menu

void SystemMenu(Engine &e, bool fromRightClick, int32_t action) {
	SystemMenuState &m = e.sysmenu;
	TextWindow &tw = e.text.window;
	const int mode = e.exec.rightClickMode;
	// 1.
	if (fromRightClick && (mode == kRightOff || m.game.rightEnabled == 0)) return;
	// Messages handled while the menu waits can ask for it again; the second request is ignored.
	if (m.inMenu) return;
	InMenu guard(m);
	if (fromRightClick) {
		// 2, 3.
		if (mode == kRightGosub) {
			// The routine does not run here: the script position is pushed and moved to the label,
			// and the script continues there once this returns. The depth is checked before the
			// push.
			e.waits.game.waitInterrupted = true;
			if (e.calls.game.depth >= kCallStackSize)
				ReportFatalU8("スタックエラー", "rgosub処理のせいでスタックが溢れました。");
			PushCall(e.calls, e.script.pos, "rgosub処理のせいでスタックが溢れました。");
			GotoLabel(e.script, e.exec.rgosubLabel);
			return;
		}
		if (mode == kRightBacklog) {
			ShowBacklog(e);
			return;
		}
		if (mode != kRightMenu) {
			if (tw.game.windowShown) HideWindowUntilClick(e);
			return;
		}
		action = kActOfferItems;
	}
	const bool offer = action == kActOfferItems;
	if (offer && m.items.empty()) return;
	// 4.
	TextLayer saved = e.text.layer;
	// Read before the loop sets windowShown to 0, as the erase action depends on it.
	const bool wasShown = tw.game.windowShown != 0;
	const int32_t layerBefore = tw.game.windowLayerOn;
	std::vector<std::string> texts;
	for (const SystemMenuItem &item : m.items) texts.push_back(item.text);
	for (;;) {
		// Each pass needs a fresh background, because an action may have changed the picture since
		// the last one.
		BeginMenuScreen(e);
		tw.game.windowShown = 0;
		int32_t chosen = action;
		if (offer) {
			ClearTextLayer(e);
			DrawMenuBackground(e);
			int k = RunSelection(e, texts, 0, 0, "sysmenu", &m.layout);
			// This test must come before `k` is used: RunSelection returns 0 when a reset ends it,
			// which would otherwise run the first item.
			if (e.app.resetPending || WaitMustEnd(e)) return;
			if (k < 0) break;
			chosen = m.items[static_cast<size_t>(k)].action;
		}
		After after = RunAction(e, chosen, offer, saved, wasShown);
		if (after == After::Menu) continue;
		if (after == After::Return) {
			// After a load the new state is drawn as it stands, without the saved text layer.
			if (e.app.loadAbort) ShowWholeScreen(e);
			return;
		}
		break;
	}
	// 5.
	e.text.layer = saved;
	// The question switches the window layer on and the default action switches it off; for a
	// systemcall the script gets back the value it had before.
	if (m.systemCallActive) tw.game.windowLayerOn = layerBefore;
	ShowWholeScreen(e);
}

// [SECTION] Commands

namespace {

std::string LowerToken(Engine &e) {
	Token t;
	ReadToken(e.script, t);
	return LowerAscii(t.View());
}

struct ActionWord {
	const char *word;
	int32_t action;
};
// Has to differ from every action code in the word tables, or that word would be refused as
// unknown.
constexpr int32_t kNoAction = -100;

// The action a word of rmenu or systemcall names; kNoAction for none.
template <size_t N>
int32_t ActionOf(const std::string &word, const ActionWord (&words)[N]) {
	for (const ActionWord &w : words)
		if (word == w.word) return w.action;
	return kNoAction;
}

}  // namespace

void CmdRmenu(Engine &e) {
	static const ActionWord kWords[] = {{"lookback", kActLookback},
	              {"lookback2", kActLookback2},
	              {"windowerase", kActWindowErase},
	              {"reset", kActReset},
	              {"resetdlg", kActResetDialog},
	              {"skip", kActSkip},
	              {"load", kActLoad},
	              {"save", kActSave},
	              {"end", kActEnd}};
	ScriptText &s = e.script;
	SystemMenuState &m = e.sysmenu;
	e.exec.rightClickMode = kRightMenu;
	// A new rmenu replaces the whole list, it does not add to it.
	m.items.clear();
	for (;;) {
		SkipBlanksAndLineFeeds(s);
		SystemMenuItem item;
		item.text = ReadStringExpr(e);
		ExpectComma(s);
		SkipBlanksAndLineFeeds(s);
		const std::string word = LowerToken(e);
		item.action = ActionOf(word, kWords);
		if (item.action == kNoAction) ReportFatalU8("エラー", "rmenu命令へのパラメータが間違っています。");
		// Our choice: the menu holds 50 items; more is an error, not a silent overrun.
		if (m.items.size() >= kMaxMenuItems) ReportFatalU8("エラー", "rmenu命令の項目は50個までです。");
		m.items.push_back(std::move(item));
		// Only blanks are skipped before the comma, while line feeds are allowed after it. A list
		// can therefore run over several lines if each line but the last ends with the comma.
		SkipBlanks(s);
		if (s.Peek() != ',') break;
		++s.pos;
	}
}

void CmdRlookback(Engine &e) { e.exec.rightClickMode = kRightBacklog; }
void CmdRoff(Engine &e) { e.exec.rightClickMode = kRightOff; }
// With 0 a right click does nothing, whatever mode is set; the mode itself is kept for when it is
// enabled again.
void CmdRmode(Engine &e) { e.sysmenu.game.rightEnabled = ReadExpression(e); }

void CmdMenusetwindow(Engine &e) {
	ScriptText &s = e.script;
	MenuLayout &l = e.sysmenu.layout;
	int32_t v[6];
	for (int i = 0; i < 6; ++i) {
		if (i) ExpectComma(s);
		v[i] = ReadExpression(e);
	}
	l.glyphWidth = v[0];
	l.glyphHeight = v[1];
	// The script gives the gap between glyphs and the pitch includes the glyph: size 26 with gaps
	// 0 and 2 gives pitches 26 and 28.
	l.pitchX = v[2] + v[0];
	l.pitchY = v[3] + v[1];
	l.bold = v[4];
	l.shadow = v[5];
	SkipBlanks(s);
	if (s.Peek() != ',') return;
	// The colour is optional. If no '#' follows the comma, the position goes back to the comma,
	// leaving it for whatever reads next.
	const int32_t back = s.pos;
	++s.pos;
	SkipBlanks(s);
	if (s.Peek() != '#') {
		s.pos = back;
		return;
	}
	std::string digits;
	// Takes up to six characters but stops at the end of the line or text, so a short colour does
	// not swallow the next line.
	for (int i = 1; i <= 6 && s.Byte(s.pos + i) != '\0' && s.Byte(s.pos + i) != '\n'; ++i)
		digits += static_cast<char>(s.Byte(s.pos + i));
	e.sysmenu.menuColour = ParseColour(digits);
	s.pos += 1 + static_cast<int32_t>(digits.size());
	SkipBlanks(s);
}

void CmdSystemcall(Engine &e) {
	static const ActionWord kWords[] = {{"rmenu", kActOfferItems},
	              {"lookback", kActLookback},
	              {"windowerase", kActWindowErase},
	              {"reset", kActReset},
	              {"resetdlg", kActResetDialog},
	              {"skip", kActSkip},
	              {"load", kActLoad},
	              {"save", kActSave},
	              {"loaddlg", kActLoadDialog},
	              {"savedlg", kActSaveDialog}};
	ScriptText &s = e.script;
	SystemMenuState &m = e.sysmenu;
	const std::string word = LowerToken(e);
	const int32_t action = ActionOf(word, kWords);
	// This word has no action code; it is passed on as a posted menu command and never enters
	// SystemMenu.
	const bool automode = word == "automode";
	if (action == kNoAction && !automode) ReportFatalU8("エラー", "systemcall命令へのパラメータが間違っています。");
	// The dialogs show this text, so it is read before SystemMenu runs. The comma in front of it
	// may be missing.
	if (action == kActSaveDialog || action == kActLoadDialog) {
		SkipBlanks(s);
		if (s.Peek() == ',') ++s.pos;
		m.dialogText = ReadStringExpr(e);
	}
	platform::RemoveMessage(platform::MsgType::LButtonUp);
	if (automode) {
		platform::PostMessage(platform::Message{platform::MsgType::Command, kMenuAuto, 0, 0});
	} else {
		// Tells SystemMenu to restore the window layer at the end. The local struct clears the
		// flag even if the end action throws.
		m.systemCallActive = true;
		struct Clear {
			SystemMenuState &m;
			~Clear() { m.systemCallActive = false; }
		} clear{m};
		SystemMenu(e, false, action);
	}
	// Done last, when SystemMenu has returned and its guards have run. loadAbort is cleared here
	// because SystemMenu still needs it to decide how to redraw.
	if (e.app.resetPending) EngineReset(e);
	e.app.loadAbort = false;
}

}  // namespace velmarin
