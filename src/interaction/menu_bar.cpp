// interaction/menu_bar.cpp: drawing and running the window menu.
#include "interaction/menu_bar.h"

#include <algorithm>

#include "app/engine.h"
#include "common/sjis.h"
#include "graphics/surface.h"
#include "interaction/panel_paint.h"

namespace velmarin {
namespace {

// The window menu is drawn as a strip of titles with pull-downs, and mouse and keys are turned
// into commands. MenuTakesMessage sees each message first and may start the nested loop, which
// keeps its open pull-downs in a MenuMode and repaints them after each message. Whether the strip
// is hidden and whether Alt was pressed alone must outlast single messages, so both are kept in
// the engine's menu. A choice is only noted while the loop runs; it is posted as a command message
// after the menu has closed.
constexpr int kGlyph = kPanelGlyph;
constexpr int kStrip = platform::kMenuStripHeight;
constexpr int kTitlePad = 6;     // each side of a title
constexpr int kItemHeight = 18;
constexpr int kMarkColumn = 16;  // the check mark's column left of a caption
constexpr int kArrowColumn = 16; // a submenu's arrow right of it
constexpr uint8_t kFace = 0xF0, kHighlight = 0xC0, kBorder = 0x80;

int TextWidth(const std::string &t) { return PanelTextWidth(t); }

void Fill(Surface &s, int x1, int y1, int x2, int y2, uint8_t grey) { PanelFill(s, x1, y1, x2, y2, grey); }

void DrawText(Engine &e, Surface &s, const std::string &text, int x, int y) { PanelText(e, s, text, x, y); }

// Where the bar's titles are, from the left.
std::vector<int> TitleLefts(const WindowMenu &m) {
	std::vector<int> lefts;
	int x = 0;
	for (const MenuItem &t : m.bar) {
		lefts.push_back(x);
		x += TextWidth(t.caption) + 2 * kTitlePad;
	}
	// One extra entry closes the list: the right edge of the last title. It lets title i span
	// lefts[i] to lefts[i + 1] without a special case. A title 36 pixels wide takes 36 + 12 = 48,
	// so the next starts at 48.
	lefts.push_back(x);
	return lefts;
}

// One open pull-down: its items, place (client coordinates) and highlight.
struct PullDown {
	// Points into the engine's menu and owns nothing, so the menu must not be rebuilt while a
	// pull-down is open.
	const std::vector<MenuItem> *items;
	int x, y, w, h;
	// -1: no item is highlighted.
	int highlight = -1;
};

// The menu mode's state.
struct MenuMode {
	int title = 0;                 // highlighted title
	std::vector<PullDown> open;    // open pull-downs, outermost first
	bool done = false;
	int32_t chosen = 0;            // a command to post, 0: none
};

// In a window the strip lies above the client area, so its rows have negative y, from -kStrip to
// -1. In full screen it covers the top of the picture and starts at 0.
int BarTop(const Engine &e) { return e.app.fullScreen ? 0 : -kStrip; }

PullDown MakePullDown(const std::vector<MenuItem> &items, int x, int y) {
	int w = 0;
	for (const MenuItem &i : items) w = std::max(w, TextWidth(i.caption));
	// The extra 4 pixels are a 2-pixel margin on each side. With a widest caption of 60 pixels and
	// three items the box is 60 + 16 + 16 + 4 = 96 wide and 3 * 18 + 4 = 58 high.
	PullDown p{&items, x, y, w + kMarkColumn + kArrowColumn + 4, static_cast<int>(items.size()) * kItemHeight + 4};
	return p;
}

Surface DrawStrip(Engine &e, int highlight) {
	Surface s = CreateSurface(e.app.screenWidth, kStrip);
	Fill(s, 0, 0, s.width, s.height, kFace);
	Fill(s, 0, s.height - 1, s.width, s.height, kBorder);
	std::vector<int> lefts = TitleLefts(e.menu);
	for (size_t i = 0; i < e.menu.bar.size(); ++i) {
		if (static_cast<int>(i) == highlight) Fill(s, lefts[i], 1, lefts[i + 1], kStrip - 1, kHighlight);
		DrawText(e, s, e.menu.bar[i].caption, lefts[i] + kTitlePad, (kStrip - kGlyph) / 2);
	}
	return s;
}

Surface DrawPullDown(Engine &e, const PullDown &p) {
	Surface s = CreateSurface(p.w, p.h);
	// The whole box is filled in the border grey and then all but its outermost pixel in the face
	// grey, which leaves a one-pixel frame.
	Fill(s, 0, 0, s.width, s.height, kBorder);
	Fill(s, 1, 1, s.width - 1, s.height - 1, kFace);
	for (size_t i = 0; i < p.items->size(); ++i) {
		const MenuItem &m = (*p.items)[i];
		int y = 2 + static_cast<int>(i) * kItemHeight;
		if (static_cast<int>(i) == p.highlight) Fill(s, 2, y, s.width - 2, y + kItemHeight, kHighlight);
		if (m.marked) Fill(s, 6, y + 6, 11, y + 11, 0);
		DrawText(e, s, m.caption, 2 + kMarkColumn, y + (kItemHeight - kGlyph) / 2);
		if (m.isSubmenu) DrawText(e, s, Sj("▶"), s.width - kArrowColumn, y + (kItemHeight - kGlyph) / 2);
	}
	return s;
}

bool MenuUsable(const Engine &e) { return !e.menu.removed && !e.menu.bar.empty(); }

// Shows the mode's pictures (the strip with its highlight, the pull-downs).
void Show(Engine &e, const MenuMode *mode) {
	// Headless only the drawing is skipped; the menu's state and its loop work as usual.
	if (platform::IsHeadless()) return;
	// A strip hidden in full screen is still shown while the menu mode runs, so F10 can open it
	// without touching `hidden`.
	if (!MenuUsable(e) || (e.app.fullScreen && e.menu.hidden && !mode)) {
		platform::SetMenuStrip(nullptr, e.app.fullScreen);
		platform::SetOverlays({});
		return;
	}
	Surface strip = DrawStrip(e, mode ? mode->title : -1);
	platform::FrameView f{strip.pixels.data(), strip.width, strip.height, strip.stride};
	platform::SetMenuStrip(&f, e.app.fullScreen);
	std::vector<Surface> pictures;
	std::vector<platform::Overlay> overlays;
	if (mode) {
		// All pictures are made before a view of any is taken: a growing vector may move its
		// surfaces, and the views hold bare pointers to pixels.
		for (const PullDown &p : mode->open) pictures.push_back(DrawPullDown(e, p));
		for (size_t i = 0; i < pictures.size(); ++i)
			overlays.push_back({platform::FrameView{pictures[i].pixels.data(), pictures[i].width, pictures[i].height,
			                                        pictures[i].stride},
			                    mode->open[i].x, mode->open[i].y});
	}
	// Without a mode the list is empty, which takes away the pull-downs of a menu just closed.
	platform::SetOverlays(overlays);
}

// Opens the title's pull-down (a command title has none).
void OpenTitle(Engine &e, MenuMode &mode, int title, bool firstItem) {
	// Cleared before the test for a submenu, so moving onto a command title closes the pull-down
	// of the title before it.
	mode.open.clear();
	mode.title = title;
	const MenuItem &t = e.menu.bar[title];
	if (!t.isSubmenu) return;
	PullDown p = MakePullDown(t.items, TitleLefts(e.menu)[title], BarTop(e) + kStrip);
	if (firstItem && !t.items.empty()) p.highlight = 0;
	mode.open.push_back(p);
}

// Opens the highlighted submenu item of the innermost pull-down.
void OpenNested(MenuMode &mode, bool firstItem) {
	PullDown &p = mode.open.back();
	if (p.highlight < 0) return;
	const MenuItem &m = (*p.items)[p.highlight];
	if (!m.isSubmenu) return;
	// The new box overlaps its parent by 2 pixels. Both boxes have the same 2-pixel margin, so its
	// first item lies level with the highlighted one. `p` refers into mode.open and is dead after
	// the push below, so everything needed from it is read here.
	PullDown n = MakePullDown(m.items, p.x + p.w - 2, p.y + p.highlight * kItemHeight);
	if (firstItem && !m.items.empty()) n.highlight = 0;
	mode.open.push_back(n);
}

void Choose(MenuMode &mode, int32_t command) {
	// Only noted here; RunMenuMode posts the command once the loop is over and the menu is gone.
	mode.chosen = command;
	mode.done = true;
}

void HandleKey(Engine &e, MenuMode &mode, int vk) {
	int titles = static_cast<int>(e.menu.bar.size());
	using namespace platform;
	// With no pull-down open the keys walk along the titles; otherwise they go to the innermost
	// pull-down.
	if (mode.open.empty()) {
		// Adding titles - 1 keeps the remainder from going negative: with four titles, Left from 0
		// gives 3 % 4 = 3.
		if (vk == kVkLeft) mode.title = (mode.title + titles - 1) % titles;
		else if (vk == kVkRight) mode.title = (mode.title + 1) % titles;
		else if (vk == kVkEscape) mode.done = true;
		else if (vk == kVkReturn || vk == kVkDown) {
			const MenuItem &t = e.menu.bar[mode.title];
			if (!t.isSubmenu) {
				if (vk == kVkReturn) Choose(mode, t.command);
			} else {
				OpenTitle(e, mode, mode.title, true);
			}
		}
		return;
	}
	PullDown &p = mode.open.back();
	int n = static_cast<int>(p.items->size());
	if (vk == kVkUp && n) p.highlight = (p.highlight + n - 1) % n;
	else if (vk == kVkDown && n) p.highlight = (p.highlight + 1) % n;
	else if (vk == kVkLeft || vk == kVkEscape) mode.open.pop_back();
	else if (vk == kVkRight || vk == kVkReturn) {
		// Right and Enter do nothing until an item is highlighted, which also keeps -1 from being
		// used as an index.
		if (p.highlight < 0) return;
		const MenuItem &m = (*p.items)[p.highlight];
		if (m.isSubmenu) OpenNested(mode, true);
		else if (vk == kVkReturn) Choose(mode, m.command);
	}
}

// The title under a client position on the bar, or -1.
int TitleAt(const Engine &e, int x, int y) {
	int top = BarTop(e);
	if (y < top || y >= top + kStrip) return -1;
	std::vector<int> lefts = TitleLefts(e.menu);
	for (size_t i = 0; i + 1 < lefts.size(); ++i)
		if (x >= lefts[i] && x < lefts[i + 1]) return static_cast<int>(i);
	return -1;
}

// The innermost pull-down and item under a position: returns the level or -1.
int ItemAt(const MenuMode &mode, int x, int y, int &item) {
	// Innermost first, because a nested box covers the edge of its parent and must win there. The
	// 2-pixel margins belong to no item.
	for (int level = static_cast<int>(mode.open.size()) - 1; level >= 0; --level) {
		const PullDown &p = mode.open[level];
		if (x < p.x || x >= p.x + p.w || y < p.y + 2 || y >= p.y + p.h - 2) continue;
		item = (y - p.y - 2) / kItemHeight;
		return item < static_cast<int>(p.items->size()) ? level : -1;
	}
	return -1;
}

void HandleMouse(Engine &e, MenuMode &mode, const platform::Message &m) {
	using platform::MsgType;
	int item = -1;
	int level = ItemAt(mode, m.x, m.y, item);
	int title = TitleAt(e, m.x, m.y);
	if (m.type == MsgType::MouseMove) {
		if (level >= 0) {
			// Closes everything nested deeper than the level under the pointer; the submenu of the
			// item now highlighted is then opened in its place.
			mode.open.resize(level + 1);
			mode.open.back().highlight = item;
			OpenNested(mode, false);
		} else if (title >= 0 && title != mode.title) {
			// Passing over titles opens pull-downs only if one was open already; otherwise just
			// the highlight moves.
			bool wasOpen = !mode.open.empty();
			mode.title = title;
			if (wasOpen) OpenTitle(e, mode, title, false);
		}
		return;
	}
	if (m.type != MsgType::LButtonUp) return;
	if (level >= 0) {
		const MenuItem &it = (*mode.open[level].items)[item];
		if (!it.isSubmenu) Choose(mode, it.command);
		return;
	}
	if (title >= 0) {
		// A release on a submenu's title leaves the menu open. The release of the very click that
		// opened it lands here, so closing would make the menu vanish at once.
		const MenuItem &t = e.menu.bar[title];
		if (!t.isSubmenu) Choose(mode, t.command);
		return;
	}
	mode.done = true;  // a click outside leaves
}

// The nested loop of an open menu.
void RunMenuMode(Engine &e, MenuMode mode) {
	using platform::MsgType;
	platform::InputNotTaken();  // the input that opened the menu answers no wait
	Show(e, &mode);
	bool closeAsked = false;
	std::vector<platform::Message> deferred;
	while (!mode.done) {
		platform::Message m;
		if (!platform::TakeMessage(m)) {
			platform::SleepMs(5);
			continue;
		}
		switch (m.type) {
		case MsgType::KeyDown:
			HandleKey(e, mode, m.param);
			// The character of a key that closed the menu is the menu's too.
			if (mode.done) platform::RemoveMessage(MsgType::Char);
			platform::InputNotTaken();  // the next scripted key may come
			break;
		case MsgType::MouseMove:
		case MsgType::LButtonUp:
			HandleMouse(e, mode, m);
			if (m.type == MsgType::LButtonUp) platform::InputNotTaken();
			break;
		case MsgType::Close:
			// Only remembered: the request is posted again below, when the menu is off the screen.
			closeAsked = true;
			mode.done = true;
			break;
		case MsgType::Command:
			// A command posted meanwhile runs once the menu has closed.
			deferred.push_back(m);
			break;
		case MsgType::Timer:
		case MsgType::Paint:
		case MsgType::DebugWindow:
			HandleMessage(e, m);
			break;
		default:
			break;  // keys, characters and clicks the menu takes
		}
		if (!mode.done) Show(e, &mode);
	}
	platform::InputNotTaken();
	Show(e, nullptr);
	// Posted only now, since the loop above would have taken them again. Commands that came in
	// meanwhile go ahead of the player's own choice, and a close request goes last.
	for (const platform::Message &d : deferred) platform::PostMessage(d);
	if (mode.chosen) platform::PostMessage(platform::Message{MsgType::Command, mode.chosen});
	if (closeAsked) platform::PostMessage(platform::Message{MsgType::Close});
}

}  // namespace

void ShowMenuStrip(Engine &e) { Show(e, nullptr); }

bool MenuTakesMessage(Engine &e, const platform::Message &m) {
	using platform::MsgType;
	bool &altAlone = e.menu.altAlone;
	if (!MenuUsable(e)) return false;
	switch (m.type) {
	case MsgType::MouseMove:
		if (e.app.fullScreen) {
			bool want = m.y < kStrip;
			if (want == e.menu.hidden) {
				e.menu.hidden = !want;
				Show(e, nullptr);
			}
		}
		return false;
	case MsgType::LButtonDown:
	case MsgType::LButtonUp: {
		altAlone = false;
		bool onStrip = e.app.fullScreen ? (!e.menu.hidden && m.y >= 0 && m.y < kStrip) : m.y < 0;
		if (!onStrip) return false;
		if (m.type == MsgType::LButtonDown) {
			MenuMode mode;
			int title = TitleAt(e, m.x, m.y);
			if (title < 0) return true;
			OpenTitle(e, mode, title, false);
			if (mode.open.empty()) {
				// A command title is chosen at once; its release stays on the strip.
				platform::PostMessage(platform::Message{MsgType::Command, e.menu.bar[title].command});
				return true;
			}
			RunMenuMode(e, mode);
		}
		return true;
	}
	case MsgType::KeyDown:
		if (m.param == platform::kVkMenu) {
			altAlone = !platform::KeyIsDown(platform::kVkControl);
			return false;
		}
		altAlone = false;
		if (m.param == platform::kVkF10) {
			// Swallowed while getfunction lets button waits read the function keys.
			if (e.buttons.game.settings.keys.function) return false;
			MenuMode mode;
			RunMenuMode(e, mode);
			return true;
		}
		return false;
	case MsgType::Command:
		// Alt+Enter arrives as the full-screen command: that Alt was not alone.
		altAlone = false;
		return false;
	case MsgType::KeyUp:
		if (m.param == platform::kVkMenu && altAlone && !platform::KeyIsDown(platform::kVkControl)) {
			altAlone = false;
			if (e.app.fullScreen && e.menu.hidden) {
				e.menu.hidden = false;
				Show(e, nullptr);
			}
			MenuMode mode;
			RunMenuMode(e, mode);
			return true;
		}
		return false;
	default:
		return false;
	}
}

}  // namespace velmarin
