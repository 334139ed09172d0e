// interaction/window_menu_commands.cpp: the window menu's commands and life
// cycle steps.
#include "interaction/window_menu_commands.h"

#include "app/engine.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "interaction/menu_bar.h"
#include "platform/platform.h"
#include "script/operands.h"
#include "text/font.h"
#include "text/font_faces.h"

namespace velmarin {
namespace {

// Carries out the script commands that reshape the window menu or act through it, and keeps its
// marks in line with the settings. Define commands edit the tree directly or only raise flags,
// such as removed, which WindowMenuAtGame acts on later. The menu_ commands change no setting
// here: they post a command message and pump the queue so that HandleMessage can act on it. The
// settings are the source and the marks follow them through SyncMenuMarks.
[[noreturn]] void CustomisationError() { ReportFatalU8("エラー", "メニューカスタマイズ指定が間違っています。"); }

// Takes and dispatches 50 messages with a 1 ms sleep after each, posts the
// command, and takes 50 more.
void PerformMenuCommand(Engine &e, int32_t command) {
	for (int i = 0; i < 50; ++i) {
		PumpOneMessage(e, 0);
		platform::SleepMs(1);
	}
	platform::PostMessage(platform::Message{platform::MsgType::Command, command});
	// Pumping again gives the posted command a chance to be handled before the script goes on.
	for (int i = 0; i < 50; ++i) {
		PumpOneMessage(e, 0);
		platform::SleepMs(1);
	}
}

std::vector<std::string> Faces(Engine &e) {
	// Our choice: with one pinned font file every face draws the same, so
	// the font menu lists none (and runs do not depend on the machine).
	if (!e.fonts.pinnedFile.empty()) return {};
	MarkFontconfigUsed(e.fonts);
	return JapaneseFixedPitchFaces(kMaxMenuFaces);
}

}  // namespace

void RebuildWindowMenu(Engine &e) {
	BuildDefaultMenu(e.menu, Faces(e));
	e.text.window.menuHasSpeedItem = false;
	e.menu.hideSpritesWithWindow = false;
	// Has to come after the build: the fresh tree carries default marks, which need not match the
	// current settings.
	SyncMenuMarks(e);
}

void SyncMenuMarks(Engine &e) {
	WindowMenu &m = e.menu;
	MarkCommand(m, e.app.fullScreen ? kMenuFull : kMenuWindow);
	MarkCommand(m, m.soundOn ? kMenuWaveOn : kMenuWaveOff);
	MarkCommand(m, e.waits.readSkipOnly ? kMenuKidokuOn : kMenuKidokuOff);
	MarkCommand(m, m.cdOn ? kMenuCdOn : kMenuCdOff);
	MarkCommand(m, e.waits.pageAtOnce ? kMenuClickPage : kMenuClickDef);
	int32_t preset = e.text.window.speedPreset;
	// Presets 0, 1 and 2 give 40014, 40015 and 40016; with another value the group keeps the marks
	// it has.
	if (preset >= 0 && preset <= 2) MarkCommand(m, kMenuTextSlow + preset);
	MarkCommand(m, m.currentFontItem);
}

void PrintMenu(const Engine &e) {
	if (!platform::CurrentOptions().printMenu) return;
	platform::EmitJson("menu", {{"items", MenuLine(e.menu)}});
}

void SetMenuMark(Engine &e, int32_t command) {
	// MarkCommand stands first so that the mark moves even before the game is reached; only the
	// printing depends on gameReached.
	if (MarkCommand(e.menu, command) && e.exec.gameReached) PrintMenu(e);
}

void WindowMenuAtGame(Engine &e) {
	// The bar is emptied only now, so deletemenu also wins over items that insertmenu adds after
	// it.
	if (e.menu.removed) e.menu.bar.clear();
	// Items from insertmenu start unmarked, apart from the default font, so a rebuilt menu gets
	// its marks here.
	if (e.menu.rebuilt) SyncMenuMarks(e);
	if (!e.waits.autoModeAvailable) {
		RemoveCommand(e.menu, kMenuAuto);
		RemoveCommand(e.menu, kMenuVolume);
	}
	PrintMenu(e);
	ShowMenuStrip(e);
}

void CmdResetmenu(Engine &e) {
	if (e.menu.rebuilt) ReportFatalU8("エラー", "resetmenuは一度だけしか使えません。");
	// Only the tree goes; faces stays, because FontSubmenu builds its items from it.
	e.menu.bar.clear();
	e.menu.rebuilt = true;
}

void CmdInsertmenu(Engine &e) {
	if (!e.menu.rebuilt) ReportFatalU8("エラー", "resetmenuを使わないとメニューをカスタムできません。");
	std::string caption = ReadStringExpr(e);
	ExpectComma(e.script);
	Token word;
	ReadToken(e.script, word);
	int32_t depth = 0;
	SkipBlanks(e.script);
	if (e.script.Peek() == ',') {
		ExpectComma(e.script);
		depth = ReadExpression(e);
	}
	// Kept: each depth takes the submenu of the item at position 0.
	std::vector<MenuItem> *target = &e.menu.bar;
	// Depth 2 goes into the submenu at the front of the bar, then into the one at the front of
	// that. Zero or less leaves the bar as the target.
	for (int32_t i = 0; i < depth; ++i) {
		if (target->empty() || !target->front().isSubmenu) CustomisationError();
		target = &target->front().items;
	}
	std::string lower(word.View());
	MenuItem item;
	if (int32_t command = MenuWordCommand(lower)) {
		item.caption = caption;
		item.command = command;
		if (command == kMenuTextSpeed) e.text.window.menuHasSpeedItem = true;
	} else if (lower == "font") {
		item = FontSubmenu(e.menu, caption);
		e.menu.currentFontItem = kMenuDefaultFont;
	} else if (lower == "sub") {
		item.caption = caption;
		item.isSubmenu = true;
	} else {
		// This does not return, so an item without caption or command is not inserted.
		CustomisationError();
	}
	// Kept: every item goes to position 0, so scripts insert in reverse order.
	target->insert(target->begin(), std::move(item));
}

void CmdDeletemenu(Engine &e) { e.menu.removed = true; }

void CmdKillmenu(Engine &e) {
	int32_t position = ReadExpression(e);
	// A position outside the bar is ignored.
	if (position < 0 || static_cast<size_t>(position) >= e.menu.bar.size()) return;
	// Later items move down by one: after position 0 is erased, the former item 1 is item 0 for
	// the next killmenu.
	e.menu.bar.erase(e.menu.bar.begin() + position);
}

// With this flag set, WindowMenuAtGame leaves the automode and volume items in place.
void CmdModeExt(Engine &e) { e.waits.autoModeAvailable = true; }
void CmdCtrlalt(Engine &e) { e.waits.ctrlAlt = true; }
void CmdModeMizu(Engine &e) { e.menu.hideSpritesWithWindow = true; }

// Like the commands below, it holds the script for 100 sleeps of 1 ms, whatever the command does.
void CmdMenuFull(Engine &e) { PerformMenuCommand(e, kMenuFull); }
void CmdMenuWindow(Engine &e) { PerformMenuCommand(e, kMenuWindow); }
void CmdMenuClickPage(Engine &e) { PerformMenuCommand(e, kMenuClickPage); }
void CmdMenuClickDef(Engine &e) { PerformMenuCommand(e, kMenuClickDef); }
void CmdMenuAutomode(Engine &e) { PerformMenuCommand(e, kMenuAuto); }
void CmdMenuDwavvol(Engine &e) { PerformMenuCommand(e, kMenuVolume); }
void CmdMenuCdOn(Engine &e) { PerformMenuCommand(e, kMenuCdOn); }
void CmdMenuCdOff(Engine &e) { PerformMenuCommand(e, kMenuCdOff); }
void CmdMenuEnd(Engine &e) { PerformMenuCommand(e, kMenuEnd); }

}  // namespace velmarin
