// interaction/window_menu.cpp: the menu model (no engine state).
#include "interaction/window_menu.h"

#include <algorithm>

#include "common/sjis.h"

namespace velmarin {
namespace {

// Builds, edits and prints the menu as a tree, in which a submenu holds its own vector of children
// and a leaf carries a command number. BuildDefaultMenu fills the bar; marking, removing and
// finding then walk down from the bar and go by command, not by position. A mark group is a range
// of command numbers, except the font group, which is one number plus a range. MenuLine turns the
// tree into a line of escaped text.
MenuItem Item(const char *captionUtf8, int32_t command, bool marked = false) {
	MenuItem m;
	m.caption = Sj(captionUtf8);
	m.command = command;
	m.marked = marked;
	return m;
}

MenuItem Submenu(const char *captionUtf8, std::vector<MenuItem> items) {
	MenuItem m;
	m.caption = Sj(captionUtf8);
	m.isSubmenu = true;
	m.items = std::move(items);
	return m;
}

// The first command of the group `command` belongs to, and its last.
bool GroupOf(int32_t command, int32_t &first, int32_t &last) {
	// Both ends count, so the middle text speed 40015 is covered by the range 40014 to 40016.
	static const int32_t kGroups[][2] = {
		{kMenuFull, kMenuWindow},      {kMenuClickPage, kMenuClickDef}, {kMenuTextSlow, kMenuTextFast},
		{kMenuWaveOn, kMenuWaveOff},   {kMenuCdOn, kMenuCdOff},         {kMenuKidokuOn, kMenuKidokuOff},
	};
	for (const auto &g : kGroups) {
		if (command >= g[0] && command <= g[1]) {
			first = g[0];
			last = g[1];
			return true;
		}
	}
	return false;
}

bool InFontGroup(int32_t command) {
	// Faces may take 41000 to 41999; the default font's 40004 lies outside that range and needs
	// its own test.
	return command == kMenuDefaultFont || (command >= kMenuFirstFace && command < kMenuFirstFace + 1000);
}

void Mark(std::vector<MenuItem> &items, int32_t command, bool font, int32_t first, int32_t last, bool &moved) {
	for (MenuItem &m : items) {
		if (m.isSubmenu) {
			// Submenus are entered at any depth but get no mark themselves; the CD on and off
			// items sit two levels down.
			Mark(m.items, command, font, first, last, moved);
			continue;
		}
		bool member = font ? InFontGroup(m.command) : (m.command >= first && m.command <= last);
		if (!member) continue;
		bool want = m.command == command;
		// Once set, moved stays true, so one changed item anywhere in the tree is enough; marking
		// a command that is already marked leaves it false.
		if (m.marked != want) moved = true;
		m.marked = want;
	}
}

void Remove(std::vector<MenuItem> &items, int32_t command) {
	// Submenus are spared even for command 0, the value they carry, and one that loses its last
	// item stays as an empty submenu.
	std::erase_if(items, [&](const MenuItem &m) { return !m.isSubmenu && m.command == command; });
	for (MenuItem &m : items)
		if (m.isSubmenu) Remove(m.items, command);
}

const MenuItem *Find(const std::vector<MenuItem> &items, int32_t command) {
	for (const MenuItem &m : items) {
		// The pointer leads into the menu's own vectors, so inserting or erasing items can make it
		// invalid.
		if (!m.isSubmenu && m.command == command) return &m;
		if (m.isSubmenu)
			if (const MenuItem *found = Find(m.items, command)) return found;
	}
	return nullptr;
}

void AppendCaption(std::string &out, const std::string &caption) {
	for (size_t i = 0; i < caption.size(); ++i) {
		uint8_t b = static_cast<uint8_t>(caption[i]);
		// A lead byte at the very end has no partner and is copied as a single byte.
		if (IsSjisLead(b) && i + 1 < caption.size()) {
			// A trail byte may be '\' or '[': it is no mark.
			out += caption[i];
			out += caption[++i];
			continue;
		}
		if (b == '\\' || b == ',' || b == '=' || b == '[' || b == ']' || b == '*') out += '\\';
		out += caption[i];
	}
}

void AppendItems(std::string &out, const std::vector<MenuItem> &items) {
	for (size_t i = 0; i < items.size(); ++i) {
		if (i) out += ',';
		const MenuItem &m = items[i];
		AppendCaption(out, m.caption);
		// A marked item A with command 40003 gives "A=40003*", and a submenu B around it gives
		// "B[A=40003*]".
		if (m.isSubmenu) {
			out += '[';
			AppendItems(out, m.items);
			out += ']';
		} else {
			out += '=';
			out += std::to_string(m.command);
			if (m.marked) out += '*';
		}
	}
}

}  // namespace

void BuildDefaultMenu(WindowMenu &menu, std::vector<std::string> faces) {
	// The cut keeps face commands within 41000 to 41179, inside the range InFontGroup accepts.
	if (faces.size() > kMaxMenuFaces) faces.resize(kMaxMenuFaces);
	menu.faces = std::move(faces);
	std::vector<MenuItem> fontItems;
	for (size_t i = 0; i < menu.faces.size(); ++i) {
		MenuItem f;
		f.caption = menu.faces[i];
		f.command = kMenuFirstFace + static_cast<int32_t>(i);
		fontItems.push_back(std::move(f));
	}
	fontItems.push_back(Item("デフォルト", kMenuDefaultFont, true));
	menu.bar = {
		Item("終了", kMenuEnd),
		Submenu("画面", {Item("フルスクリーン", kMenuFull), Item("ウィンドウ", kMenuWindow, true)}),
		Submenu("フォント", std::move(fontItems)),
		Item("バージョン情報", kMenuVersion),
		Item("選択肢まで進む", kMenuSkip),
		Submenu("表示形式", {Item("一ページごと", kMenuClickPage), Item("デフォルト", kMenuClickDef, true)}),
		Submenu("文字速度", {Item("低速", kMenuTextSlow), Item("普通", kMenuTextMiddle, true),
		                   Item("高速", kMenuTextFast)}),
		Submenu("ボリューム", {Item("オン", kMenuWaveOn, true), Item("オフ", kMenuWaveOff),
		                     Item("ボリューム", kMenuVolume)}),
		Item("オートモード", kMenuAuto),
		Submenu("CD-DA", {Item("演奏ドライブ選択", kMenuCdDrive),
		                  Submenu("CD-DA再生", {Item("オン", kMenuCdOn, true), Item("オフ", kMenuCdOff)})}),
	};
	// Has to agree with the mark on the default font item above, since SyncMenuMarks later marks
	// whatever this field holds.
	menu.currentFontItem = kMenuDefaultFont;
	menu.rebuilt = false;
	menu.hidden = false;
}

int32_t MenuWordCommand(std::string_view word) {
	struct Word { const char *word; int32_t command; };
	static const Word kWords[] = {
		{"END", kMenuEnd},           {"FULL", kMenuFull},          {"WINDOW", kMenuWindow},
		{"VERSION", kMenuVersion},   {"SKIP", kMenuSkip},          {"CLICKPAGE", kMenuClickPage},
		{"CLICKDEF", kMenuClickDef}, {"TEXTSLOW", kMenuTextSlow},  {"TEXTMIDDLE", kMenuTextMiddle},
		{"TEXTFAST", kMenuTextFast}, {"WAVEON", kMenuWaveOn},      {"WAVEOFF", kMenuWaveOff},
		{"AUTO", kMenuAuto},         {"CDDRIVE", kMenuCdDrive},    {"CDON", kMenuCdOn},
		{"CDOFF", kMenuCdOff},       {"DWAVEVOLUME", kMenuVolume}, {"KIDOKUON", kMenuKidokuOn},
		{"KIDOKUOFF", kMenuKidokuOff}, {"RESET", kMenuReset},      {"TEXTSPEED", kMenuTextSpeed},
		{"AUTOSPEED", kMenuAutoSpeed},
	};
	std::string upper = UpperAscii(word);
	for (const Word &w : kWords)
		if (upper == w.word) return w.command;
	// No command in the table is 0, so 0 can mean no match; CmdInsertmenu then tries its own
	// words, font and sub.
	return 0;
}

MenuItem FontSubmenu(const WindowMenu &menu, std::string_view captionSjis) {
	MenuItem m;
	m.caption = std::string(captionSjis);
	m.isSubmenu = true;
	// The mark is set without looking at currentFontItem, so the caller has to put that field back
	// to the default, as CmdInsertmenu does.
	m.items.push_back(Item("デフォルト", kMenuDefaultFont, true));
	for (size_t i = 0; i < menu.faces.size(); ++i) {
		MenuItem f;
		f.caption = menu.faces[i];
		f.command = kMenuFirstFace + static_cast<int32_t>(i);
		m.items.push_back(std::move(f));
	}
	return m;
}

bool MarkCommand(WindowMenu &menu, int32_t command) {
	// This empty range matches no command; it stays empty for a font command, where Mark asks
	// InFontGroup instead.
	int32_t first = 0, last = -1;
	bool font = InFontGroup(command);
	if (!font && !GroupOf(command, first, last)) return false;
	bool moved = false;
	Mark(menu.bar, command, font, first, last, moved);
	// Recorded even when no item in the tree has this command.
	if (font) menu.currentFontItem = command;
	return moved;
}

void RemoveCommand(WindowMenu &menu, int32_t command) { Remove(menu.bar, command); }

const MenuItem *FindCommand(const WindowMenu &menu, int32_t command) { return Find(menu.bar, command); }

std::string MenuLine(const WindowMenu &menu) {
	std::string out;
	AppendItems(out, menu.bar);
	return out;
}

}  // namespace velmarin
