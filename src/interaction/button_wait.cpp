// interaction/button_wait.cpp: the button wait.
//
// [SECTION] The headless line
// [SECTION] Keys
// [SECTION] ButtonWait
#include <algorithm>

#include "app/engine.h"
#include "app/hooks.h"
#include "graphics/display.h"
#include "graphics/scene.h"
#include "interaction/button_look.h"
#include "interaction/buttons.h"
#include "interaction/selection.h"
#include "interaction/waiting.h"
#include "platform/platform.h"

namespace velmarin {
namespace {

// [SECTION] The headless line

std::string Rect(int x1, int y1, int x2, int y2) {
	return "[" + std::to_string(x1) + "," + std::to_string(y1) + "," + std::to_string(x2) + "," + std::to_string(y2) + "]";
}

// Builds the JSON list by hand, using the same Active test as HitTest, so masked buttons are not
// reported.
void EmitWait(Engine &e, std::string_view command) {
	const ButtonState::Game &g = e.buttons.game;
	std::string list = "[";
	auto entry = [&](const char *kind, int32_t value, const std::string &rect, const std::string *text) {
		// A list longer than its opening bracket already has an entry, so only then is a comma
		// due.
		if (list.size() > 1) list += ',';
		list += "{\"kind\":\"" + std::string(kind) + "\",\"value\":" + std::to_string(value) + ",\"rect\":" + rect;
		if (text) list += ",\"text\":" + platform::JsonString(*text);
		list += "}";
	};
	for (const ButtonRecord &b : g.table) {
		// A button that starts at or beyond the right edge of the screen is left out, which is how
		// one moved away by delbtn drops off the list.
		if (!Active(e, b.value) || b.x1 >= e.app.screenWidth) continue;
		// Indexed by the enum's value, so the names must stay in the order of ButtonKind's
		// enumerators.
		const char *kinds[] = {"picture", "sprite", "extended", "option"};
		ButtonKind k = KindOf(b);
		const std::string *text = nullptr;
		if (k == ButtonKind::Option) {
			size_t n = static_cast<size_t>(-b.srcX - 1);
			if (n < e.selection.customOptions.size()) text = &e.selection.customOptions[n];
		}
		entry(kinds[static_cast<int>(k)], b.value, Rect(b.x1, b.y1, b.x2, b.y2), text);
	}
	const TextWindow::Game &w = e.text.window.game;
	for (const TextButtonRecord &t : e.text.game.buttons) {
		if (!Active(e, t.number)) continue;
		if (t.x2 >= t.x1) {
			// HitTest excludes the edges of text buttons, so the rectangle is drawn in by one: x1
			// 10 and x2 50 are reported as 11 and 49.
			entry("text", t.number, Rect(t.x1 + 1, t.y1 + 1, t.x2 - 1, t.y1 + w.pitchY - 1), &t.label);
		} else {
			entry("text", t.number, Rect(t.x1 + 1, t.y1 + 1, w.textLeft + w.pitchX * w.charsPerLine - 1, t.y1 + w.pitchY - 1),
			      &t.label);
			// A label that wraps gives two entries with the same value and text, the second for
			// the part on the next line.
			entry("text", t.number, Rect(w.textLeft + 1, t.y1 + w.pitchY + 1, t.x2 - 1, t.y1 + 2 * w.pitchY - 1), &t.label);
		}
	}
	list += "]";
	platform::EmitAutomationJson("btnwait", {{"command", platform::JsonString(command)},
	                                         {"buttons", list},
	                                         {"timeout", std::to_string(g.settings.timeout < 0 ? -1 : g.settings.timeout)}});
}

// [SECTION] Keys

constexpr uint32_t kArrowRepeatMs = 125;

// Waits up to 125 ms for the key to come up, then drops the characters it typed.
void TakeKey(Engine &e, int vk) {
	// The unsigned difference, read as signed, stays right even when the millisecond counter
	// wraps.
	uint32_t start = platform::NowMs();
	while (platform::KeyIsDown(vk) && static_cast<int32_t>(platform::NowMs() - start) < 125 && !WaitMustEnd(e))
		PumpOneMessage(e, 5);
	while (platform::RemoveMessage(platform::MsgType::Char)) {
	}
	// A click handled while waiting for the key must not count as an answer as well.
	e.input.leftClicked = false;
}

// Up and Down walk the buttons a click can reach.
void Navigate(Engine &e, bool up, const Hit &current) {
	const ButtonState::Game &g = e.buttons.game;
	std::vector<size_t> reach;
	for (size_t i = 0; i < g.table.size(); ++i) {
		const ButtonRecord &b = g.table[i];
		// The tests are strict, so a button touching the left or top edge is passed over. Text
		// buttons are not in this list at all.
		if (Active(e, b.value) && b.x1 > 0 && b.y1 > 0 && b.x1 < e.app.screenWidth) reach.push_back(i);
	}
	if (reach.empty()) return;
	int at = -1;
	if (current.kind == Hit::Table)
		for (size_t k = 0; k < reach.size(); ++k)
			if (reach[k] == current.index) at = static_cast<int>(k);
	const int n = static_cast<int>(reach.size());
	// Wraps round at both ends: of three buttons, Up from the first gives (0 + 2) % 3 = 2 and Down
	// from the last gives 0. With no reachable table button under the pointer, Down starts at the
	// first and Up at the last.
	int next = at < 0 ? (up ? n - 1 : 0) : (up ? (at + n - 1) % n : (at + 1) % n);
	const ButtonRecord &b = g.table[reach[static_cast<size_t>(next)]];
	int x = b.x1, y = b.y1;
	if (g.settings.transparentHit && (KindOf(b) == ButtonKind::Sprite || KindOf(b) == ButtonKind::Extended)) {
		// To the cell's first opaque pixel.
		if (Sprite *s = ButtonSprite(e, b)) {
			bool found = false;
			// Scans row by row. If no pixel is opaque, the pointer goes to the rectangle's top
			// left corner.
			for (int py = b.y1; py <= b.y2 && !found; ++py)
				for (int px = b.x1; px <= b.x2 && !found; ++px)
					if (OpaqueAt(*s, px, py)) x = px, y = py, found = true;
		}
	}
	// Only the pointer moves here; the highlight follows when the wait handles a mouse move.
	platform::WarpMouse(x, y);
}

// The key codes the enabled keys give, in their order; 0 when none.
int32_t KeyCode(Engine &e, bool enterSeenUp) {
	const ButtonKeys &k = e.buttons.game.settings.keys;
	struct Key {
		bool on;
		int vk;
		int32_t code;
	};
	using namespace platform;
	// The order decides which key is reported when several are down. The page setting turns on
	// both Page Up and Page Down, pageUp only the former.
	const Key keys[] = {
		{k.pageUp || k.page, kVkPrior, -12}, {k.page, kVkNext, -13},         {k.insert, kVkInsert, -50},
		{k.zxc, 'Z', -51},                   {k.zxc, 'X', -52},              {k.zxc, 'C', -53},
		{k.enter && enterSeenUp, kVkReturn, -19}, {k.tab, kVkTab, -20},
	};
	for (const Key &key : keys)
		if (key.on && KeyIsDown(key.vk)) {
			// Waiting for the release keeps a short press from being read again by the next wait.
			TakeKey(e, key.vk);
			return key.code;
		}
	if (k.function)
		for (int f = 0; f < 12; ++f)
			if (KeyIsDown(kVkF1 + f)) {
				TakeKey(e, kVkF1 + f);
				// F1 gives -21 and F12 gives -32.
				return -21 - f;
			}
	if (k.cursor) {
		const Key arrows[] = {{true, kVkUp, -40}, {true, kVkRight, -41}, {true, kVkDown, -42}, {true, kVkLeft, -43}};
		for (const Key &key : arrows)
			if (KeyIsDown(key.vk)) {
				TakeKey(e, key.vk);
				return key.code;
			}
	}
	return 0;
}

// Mouse moves are left out on purpose: they only change the highlight and are no answer to the
// wait.
bool IsInputMessage(int32_t type) {
	using platform::MsgType;
	return type == static_cast<int32_t>(MsgType::LButtonUp) || type == static_cast<int32_t>(MsgType::RButtonUp) ||
	       type == static_cast<int32_t>(MsgType::KeyUp) || type == static_cast<int32_t>(MsgType::MouseWheel);
}

}  // namespace

// [SECTION] ButtonWait

int32_t ButtonWait(Engine &e, ButtonWaitMode mode, std::string_view command) {
	using platform::MsgType;
	ButtonState &bs = e.buttons;
	ButtonState::Game &g = bs.game;
	WaitState::Game &wg = e.waits.game;
	const bool textMode = mode == ButtonWaitMode::Text;
	const bool selectMode = mode == ButtonWaitMode::Select;
	// 1. Preparation.
	if (mode == ButtonWaitMode::Plain && !bs.noWindowErase) EraseWindow(e);
	// Clears what the previous wait left, so that a wait ending without a text button leaves -1
	// behind.
	g.pressedFlag = false;
	g.lastTextButton = -1;
	// Text mode keeps skipping on, because it returns at once further down when skipping is
	// active.
	if (!textMode) wg.skipMode = false;
	if (selectMode) platform::RemoveMessage(MsgType::Command);
	// Must come before the loop below, which throws the same messages away: a click already queued
	// stops skipping and auto mode.
	if (textMode && (platform::RemoveMessage(MsgType::LButtonUp) || platform::RemoveMessage(MsgType::RButtonUp)))
		StopSkipAndAuto(e);
	while (platform::RemoveMessage(MsgType::LButtonUp) || platform::RemoveMessage(MsgType::RButtonUp) ||
	       platform::RemoveMessage(MsgType::Char)) {
	}
	PumpOneMessage(e, 0);
	// Cleared after the pump, so a click handled there does not answer the new wait.
	e.input.leftClicked = e.input.rightClicked = false;
	// 2. Every button in its resting look.
	bool anySpec = HasExtended(e);
	for (const ButtonRecord &b : g.table)
		if (KindOf(b) == ButtonKind::Sprite || KindOf(b) == ButtonKind::Extended) SetSpriteCell(e, ButtonSprite(e, b), 0);
	// The default actions also run when only a text button has actions of its own.
	for (const TextButtonRecord &t : e.text.game.buttons) anySpec = anySpec || !t.exSpec.empty();
	if (anySpec) RunExtendedSpec(e, g.settings.defaultSpec);
	ShowDirtyNow(e);
	for (size_t i = 0; i < e.text.game.buttons.size(); ++i) DrawTextButton(e, i, false);
	for (const ButtonRecord &b : g.table)
		if (KindOf(b) == ButtonKind::Option) DrawOptionButton(e, b, false);
	// 3. Text mode gives way to skipping.
	if (textMode && ((wg.skipMode && !wg.autoClick) || CtrlHeld(e))) return 0;
	// 4.
	if (!bs.noInitialMouseMove) {
		// The posted move makes the loop test the pointer at once, so a button already under a
		// resting mouse is highlighted.
		platform::Point p = platform::MousePosition();
		platform::PostMessage(platform::Message{MsgType::MouseMove, 0, p.x, p.y});
	}
	const uint32_t start = platform::NowMs();
	const bool skipAtStart = wg.skipMode, autoAtStart = wg.autoMode;
	// An Enter still held from before the wait does not count until it has been seen up once.
	bool enterSeenUp = !platform::KeyIsDown(platform::kVkReturn);
	bool globalsWritten = false;
	uint32_t arrowsFrom = start;
	Hit current;
	EmitWait(e, command);
	platform::SetAwaitingInput(true, false);
	// With the function keys on, F9 and F12 are the script's while it waits.
	platform::SetScriptReadsFunctionKeys(g.settings.keys.function);
	struct EndAwaiting {
		// The loop returns from many places, and the destructor undoes both settings on each of
		// them.
		~EndAwaiting() {
			platform::SetAwaitingInput(false);
			platform::SetScriptReadsFunctionKeys(false);
		}
	} endAwaiting;
	const bool options = HasOptionButtons(e) && !selectMode;
	// Ends the wait for clicks, pointing, the wheel, Escape, Space and the area limit: the page
	// with the option texts is cleared and the time taken is kept. Other exits bypass it and leave
	// the page as it is.
	auto finish = [&](int32_t result) {
		if (options) {
			ClearPage(e);
			CommitPage(e);
		}
		g.lastWaitTime = static_cast<int32_t>(platform::NowMs() - start);
		return result;
	};
	for (;;) {
		// 5.1
		if (g.settings.keys.skipOff) {
			// Any change counts, on or off, since the modes are compared with their state at the
			// start.
			if (wg.skipMode != skipAtStart) return -60;
			if (wg.autoMode != autoAtStart) return -61;
		}
		// 5.2
		if (textMode && (wg.skipMode || CtrlHeld(e))) return 0;
		if (WaitMustEnd(e)) return 0;
		uint32_t now = platform::NowMs();
		const int32_t elapsed = static_cast<int32_t>(now - start);
		// The global files are written at most once here, and only in a wait longer than a second,
		// so quick answers cause no disk work.
		if (!globalsWritten && elapsed > 1000) {
			globalsWritten = true;
			WriteGlobalFiles(e);
		}
		// 5.3 The time-out (with btntime2 only once the voice has ended).
		if (g.settings.timeout >= 0 && elapsed > g.settings.timeout &&
		    !(g.settings.timeoutAfterVoice && VoiceIsPlaying(e))) {
			WriteGlobalFiles(e);
			// Stores the limit itself, not the time measured: a limit of 3000 noticed after 3007
			// ms gives 3000.
			g.lastWaitTime = g.settings.timeout;
			// With the wheel in use, -2 already stands for a turn of the wheel, so the time-out
			// gives -5 instead.
			return bs.useWheel ? -5 : -2;
		}
		// 5.4
		if (textMode && !selectMode) {
			if (wg.autoMode && !VoiceIsPlaying(e)) {
				// A negative time is counted per character: -50 with 20 characters waits 1000 ms.
				// The 64-bit product cannot overflow.
				int64_t wait = e.waits.autoModeTime >= 0 ? e.waits.autoModeTime
				                                         : -static_cast<int64_t>(e.waits.autoModeTime) * e.text.game.characterCount;
				if (elapsed >= wait) return 0;
			}
			// Unlike auto mode, this does not wait for the voice to end.
			if (wg.autoClick && elapsed >= wg.autoClickTime) return 0;
		}
		// 5.5, 5.6 A message; the pointer's button.
		bool handled = PumpOneMessage(e, 5);
		// lastMessage may be left from an earlier pass, so -1 stands in when nothing was handled.
		const int32_t type = handled ? e.input.lastMessage : -1;
		if (!platform::KeyIsDown(platform::kVkReturn)) enterSeenUp = true;
		if (type == static_cast<int32_t>(MsgType::MouseMove)) {
			const int32_t limit = g.settings.areaLimit;
			// A limit of 400 ends the wait above row 400, one of -400 below it; 0 turns the test
			// off.
			if ((limit > 0 && e.input.mouseY < limit) || (limit < 0 && e.input.mouseY > -limit)) {
				if (!bs.noWindowErase) {
					MarkWholeScreen(e);
					ShowDirtyNow(e);
				}
				return finish(-4);
			}
			Hit hit = HitTest(e, e.input.mouseX, e.input.mouseY);
			// Acts only when the button changes; otherwise each mouse move would run the actions
			// and their sounds again. The old look is restored first, so the new one ends up on
			// top.
			if (!(hit == current)) {
				Restore(e, current);
				current = hit;
				Highlight(e, current);
			}
		}
		// 5.7 Keys.
		now = platform::NowMs();
		// The arrows move the pointer only while the script does not read them itself. A held key
		// steps again after 125 ms, and Up wins when both are down.
		if (!g.settings.keys.cursor && static_cast<int32_t>(now - arrowsFrom) >= 0) {
			bool up = platform::KeyIsDown(platform::kVkUp), down = platform::KeyIsDown(platform::kVkDown);
			if (up || down) {
				Navigate(e, up, current);
				arrowsFrom = now + kArrowRepeatMs;
			}
		}
		if (int32_t code = KeyCode(e, enterSeenUp)) {
			// This exit does not go through finish, so it stores the time itself.
			g.lastWaitTime = static_cast<int32_t>(platform::NowMs() - start);
			return code;
		}
		if (bs.useEscSpace) {
			if (!g.settings.spaceIsClick && platform::KeyIsDown(platform::kVkSpace)) {
				while (platform::KeyIsDown(platform::kVkSpace) && !WaitMustEnd(e)) PumpOneMessage(e, 5);
				// A click that came in while Space was held is dropped, so that it cannot leak
				// into a later wait.
				e.input.leftClicked = false;
				return finish(-11);
			}
			if (platform::KeyIsDown(platform::kVkEscape)) {
				while (platform::KeyIsDown(platform::kVkEscape) && !WaitMustEnd(e)) PumpOneMessage(e, 5);
				// Over a button, Escape sends the pointer to the set place and the wait goes on;
				// with no button under the pointer it ends the wait with -10.
				if (g.settings.escPosition && current.kind != Hit::None) {
					platform::WarpMouse(g.settings.escX, g.settings.escY);
					platform::InputNotTaken();
				} else {
					return finish(-10);
				}
			}
		}
		// 5.8, 5.9 A click.
		if (g.settings.pressEnds && platform::KeyIsDown(platform::kVkLButton)) {
			// Holding the button down is treated as a click without waiting for its release, and
			// pressedFlag records that this happened.
			e.input.leftClicked = true;
			g.pressedFlag = true;
		}
		if (e.input.leftClicked) {
			e.input.leftClicked = false;
			// A click beside every button gives 0.
			int32_t result = 0;
			if (current.kind == Hit::Table) {
				result = g.table[current.index].value;
			} else if (current.kind == Hit::Text) {
				result = e.text.game.buttons[current.index].number;
				g.lastTextButton = static_cast<int32_t>(current.index);
			}
			return finish(result);
		}
		// 5.10 The wheel.
		if (bs.useWheel && type == static_cast<int32_t>(MsgType::MouseWheel) && e.input.mouseX != 0)
			return finish(e.input.mouseX > 0 ? -2 : -3);
		// 5.11 A right click.
		if (e.input.rightClicked) {
			e.input.rightClicked = false;
			return finish(-1);
		}
		// 5.12 Pointing ends it.
		if (g.settings.hoverMin > 0 && current.kind != Hit::None) {
			int32_t v = current.kind == Hit::Table ? g.table[current.index].value
			                                       : e.text.game.buttons[current.index].number;
			// Both ends of the range count. As hoverMin must be above 0, its default of -1 keeps
			// pointing from ending the wait.
			if (v >= g.settings.hoverMin && v <= g.settings.hoverMax) {
				if (current.kind == Hit::Text) g.lastTextButton = static_cast<int32_t>(current.index);
				return finish(v);
			}
		}
		// Reached only when the input ended nothing in this pass, and the platform is told so.
		if (handled && IsInputMessage(type)) platform::InputNotTaken();
		// 5.13
		WaitTick(e);
	}
}

}  // namespace velmarin
