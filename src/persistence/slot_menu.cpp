// persistence/slot_menu.cpp: the slot lines, the slot menu's loop and savename.
#include "persistence/slot_menu.h"

#include <algorithm>

#include "app/engine.h"
#include "app/hooks.h"
#include "common/sjis.h"
#include "interaction/system_menu.h"
#include "interaction/waiting.h"
#include "persistence/player_files.h"
#include "persistence/save_slots.h"
#include "platform/platform.h"
#include "script/operands.h"

namespace velmarin {

// Draws the save or load menu into the game window and runs its own message loop until a slot is
// chosen or the menu is left. The line texts join the slot word, which savename sets, with a
// number and the slot file's time; they are built once per call, and measuring, drawing and
// hit-testing all work from that one list. Line indexes start at 0, while slot numbers and file
// names start at 1.
SlotMenuTexts DefaultSlotMenuTexts() { return SlotMenuTexts{Sj("＜セーブ＞"), Sj("＜ロード＞"), Sj("しおり")}; }

// Zero or a negative setting gives 1, and 25 gives 20. SlotMenu relies on at least one line, since
// it measures from lines[0].
int32_t SlotMenuLineCount(int32_t saveNumber) { return std::max(1, std::min(kSlotMenuMaxLines, saveNumber)); }

namespace {

// The full-width digit of 0-9.
std::string WideDigit(int d) { return std::string{static_cast<char>(0x82), static_cast<char>(0x4F + d)}; }

// ASCII digits and spaces become full-width ones.
std::string Widen(std::string_view s) {
	std::string out;
	for (size_t i = 0; i < s.size();) {
		size_t n = CharLength(s, i);
		const char c = s[i];
		if (n == 1 && c >= '0' && c <= '9') out += WideDigit(c - '0');
		else if (n == 1 && c == ' ') out += Sj("　");
		else out.append(s.substr(i, n));
		i += n;
	}
	return out;
}

}  // namespace

std::vector<SlotLine> BuildSlotLines(Engine &e, int32_t count) {
	const std::string &word = e.persist.slotMenuTexts.slotWord;
	const std::string blank = Sj("　");
	std::vector<SlotLine> lines;
	for (int32_t k = 1; k <= count; ++k) {
		SlotLine l;
		l.text = word;
		// Keeps the number two cells wide in menus of ten lines or more: with 12 slots, slot 3
		// gets a blank and one digit, slot 12 two digits. SlotLabel counts on this width.
		if (count > 9 && k <= 9) l.text += blank;
		if (k >= 10) l.text += WideDigit(k / 10);
		l.text += WideDigit(k % 10);
		l.text += blank;
		std::string host;
		platform::LocalTime t{};
		// A file whose time cannot be read counts as missing too: it shows dashes and cannot be
		// chosen for loading.
		if (PlayerFileExists(SlotPath(e, k, "dat"), &host) && platform::FileTime(host, t)) {
			l.exists = true;
			l.text += Widen(SjFormat("%2d月%2d日%2d時%02d分", t.month, t.day, t.hour, t.minute));
		} else {
			// Twelve dashes match the date's width, four two-digit numbers and four unit
			// characters, so all lines have the same byte length.
			for (int i = 0; i < 12; ++i) l.text += Sj("－");
		}
		lines.push_back(std::move(l));
	}
	return lines;
}

std::string SlotLabel(const std::string &line, const std::string &slotWord, int32_t count) {
	// Lengths are in bytes, two to a cell: a 6-byte word is cut at 10 bytes with 12 slots and at 8
	// with 9.
	return line.substr(0, std::min(line.size(), slotWord.size() + (count > 9 ? 4 : 2)));
}

int SlotMenu(Engine &e, bool saving, std::string &label) {
	const Selection &sel = e.selection;
	// A copy, so that raising pitchY below leaves the system menu's own layout as it was.
	MenuLayout ml = e.sysmenu.layout;
	// 1.
	const int32_t on = sel.menuOnColour, normal = sel.menuOffColour, disabled = sel.menuDisabledColour;
	int selected = -1;
	const int32_t w = e.app.screenWidth, h = e.app.screenHeight;
	const int32_t n = SlotMenuLineCount(e.persist.saveNumber);
	// The hit test divides by this pitch, so it must not be zero.
	ml.pitchY = std::max(1, ml.pitchY);
	const int64_t px = ml.pitchX, py = ml.pitchY;
	// 2, 3.
	const std::string &title = saving ? e.persist.slotMenuTexts.saveTitle : e.persist.slotMenuTexts.loadTitle;
	// Two bytes make one cell, so half the text's width is size * px / 4: a 10-byte title at pitch
	// 26 on a 640-wide screen starts at 320 - 65 = 255.
	int32_t tx = static_cast<int32_t>(std::max<int64_t>(1, w / 2 - static_cast<int64_t>(title.size()) * px / 4));
	int32_t ty = static_cast<int32_t>(std::max<int64_t>(1, h / 2 - (n / 2 + 1) * py));
	PlayUiSound(e, sel.menuSounds[0]);
	DrawMenuBackground(e);
	const auto &c = e.text.window.game.textColour;
	{
		int32_t x = -tx, y = -ty;
		DrawStringAt(e, title, x, y, c[0] << 16 | c[1] << 8 | c[2], &ml);
	}
	// 4, 5. Every measurement from line 1.
	const std::vector<SlotLine> lines = BuildSlotLines(e, n);
	const int64_t len = static_cast<int64_t>(lines[0].text.size());
	const int32_t x0 = static_cast<int32_t>(std::max<int64_t>(1, w / 2 - len * px / 4));
	const int32_t x1 = static_cast<int32_t>(w / 2 + px * len / 4);
	const int32_t y0 = static_cast<int32_t>(std::max<int64_t>(1, h / 2 - (n / 2 - 1) * py));
	auto top = [&](int i) { return static_cast<int32_t>(y0 + i * py); };
	// Slots without a file get the disabled colour in save mode too, although they can be chosen
	// there.
	auto own = [&](int i) { return lines[static_cast<size_t>(i)].exists ? normal : disabled; };
	auto draw = [&](int i, int32_t colour) {
		int32_t x = -x0, y = -top(i);
		DrawStringAt(e, lines[static_cast<size_t>(i)].text, x, y, colour, &ml);
	};
	std::string texts = "[", rects = "[";
	for (int i = 0; i < n; ++i) {
		draw(i, own(i));
		if (i) texts += ',', rects += ',';
		texts += platform::JsonString(lines[static_cast<size_t>(i)].text);
		rects += "[" + std::to_string(x0) + "," + std::to_string(top(i)) + "," + std::to_string(x1) + "," +
		         std::to_string(top(i) + py - 1) + "]";
	}
	platform::EmitAutomationJson("slotmenu", {{"mode", saving ? "\"save\"" : "\"load\""},
	                                          {"title", platform::JsonString(title)},
	                                          {"lines", texts + "]"},
	                                          {"rects", rects + "]"}});
	// 6.
	e.input.leftClicked = e.input.rightClicked = false;
	platform::SetAwaitingInput(true, false);
	// The destructor ends the awaiting state on every return from the loop.
	struct EndAwaiting {
		~EndAwaiting() { platform::SetAwaitingInput(false); }
	} endAwaiting;
	uint32_t arrowsFrom = platform::NowMs();
	for (;;) {
		const bool handled = PumpOneMessage(e, 5);
		// Without a handled message the type is -1, so the previous message is not acted on twice.
		const int32_t type = handled ? e.input.lastMessage : -1;
		// 6.1.
		if (WaitMustEnd(e)) return -1;
		// 6.2.
		const uint32_t now = platform::NowMs();
		const bool up = platform::KeyIsDown(platform::kVkUp), down = platform::KeyIsDown(platform::kVkDown);
		// The signed difference stays right when the millisecond counter wraps; a held key repeats
		// every 125 ms.
		if ((up || down) && static_cast<int32_t>(now - arrowsFrom) >= 0) {
			int target =
			    up ? (selected <= 0 ? n - 1 : selected - 1) : (selected < 0 || selected >= n - 1 ? 0 : selected + 1);
			// The arrows only move the pointer; `selected` changes in the mouse-move branch alone.
			platform::WarpMouse(x0, top(target));
			arrowsFrom = now + 125;
		}
		// 6.3.
		if (type == static_cast<int32_t>(platform::MsgType::MouseMove)) {
			const int32_t mx = e.input.mouseX, my = e.input.mouseY;
			int hit = -1;
			if (x0 <= mx && mx <= x1 && my >= y0) {
				int64_t i = (my - y0) / py;
				if (i < n) hit = static_cast<int>(i);
			}
			if (hit != selected) {
				if (hit >= 0) PlayUiSound(e, sel.menuSounds[2]);
				if (selected >= 0) draw(selected, own(selected));
				selected = hit;
				if (hit >= 0) draw(hit, on);
			}
		}
		// 6.4.
		if (e.input.leftClicked || (type == static_cast<int32_t>(platform::MsgType::Char) && e.input.mouseX == '\r')) {
			e.input.leftClicked = false;
			// Saving accepts any line; loading refuses one without a file and the menu stays open.
			if (selected >= 0 && (saving || lines[static_cast<size_t>(selected)].exists)) {
				PlayUiSound(e, sel.menuSounds[3]);
				draw(selected, own(selected));
				label = SlotLabel(lines[static_cast<size_t>(selected)].text, e.persist.slotMenuTexts.slotWord, n);
				return selected;
			}
			if (selected >= 0) PlayUiSound(e, sel.menuSounds[4]);
		}
		// 6.5.
		if (e.input.rightClicked || platform::KeyIsDown(platform::kVkEscape)) {
			while (platform::KeyIsDown(platform::kVkEscape) && !WaitMustEnd(e)) PumpOneMessage(e, 5);
			e.input.rightClicked = false;
			if (selected >= 0) draw(selected, own(selected));
			PlayUiSound(e, sel.menuSounds[1]);
			return -1;
		}
		using platform::MsgType;
		if (handled &&
		    (type == static_cast<int32_t>(MsgType::LButtonUp) || type == static_cast<int32_t>(MsgType::RButtonUp) ||
		     type == static_cast<int32_t>(MsgType::KeyUp) || type == static_cast<int32_t>(MsgType::Char)))
			platform::InputNotTaken();
	}
}

void CmdSavename(Engine &e) {
	SlotMenuTexts &t = e.persist.slotMenuTexts;
	t.saveTitle = ReadStringExpr(e);
	ExpectComma(e.script);
	t.loadTitle = ReadStringExpr(e);
	ExpectComma(e.script);
	t.slotWord = ReadStringExpr(e);
}

}  // namespace velmarin
