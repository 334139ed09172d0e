// interaction/window_menu_keywords.h: the keywords of the window menu.
#pragma once
#include "interaction/window_menu_commands.h"
#include "script/keywords.h"

namespace velmarin {

// Ties each script word of the window menu to its handler and to the part of the script where it
// may stand. Words that reshape the menu or set its switches belong to the define section, and
// WindowMenuAtGame brings their result into the final menu. The menu_ words only post a command
// and pump messages, so they may stand anywhere.
inline constexpr KeywordEntry kWindowMenuKeywords[] = {
	// name              handler            scope
	{"resetmenu",        CmdResetmenu,      KeywordScope::DefineOnly},
	{"insertmenu",       CmdInsertmenu,     KeywordScope::DefineOnly},
	{"deletemenu",       CmdDeletemenu,     KeywordScope::DefineOnly},
	{"killmenu",         CmdKillmenu,       KeywordScope::DefineOnly},
	{"mode_ext",         CmdModeExt,        KeywordScope::DefineOnly},
	{"ctrlalt",          CmdCtrlalt,        KeywordScope::DefineOnly},
	{"mode_mizu",        CmdModeMizu,       KeywordScope::DefineOnly},
	{"menu_full",        CmdMenuFull,       KeywordScope::Anywhere},
	{"menu_window",      CmdMenuWindow,     KeywordScope::Anywhere},
	{"menu_click_page",  CmdMenuClickPage,  KeywordScope::Anywhere},
	{"menu_click_def",   CmdMenuClickDef,   KeywordScope::Anywhere},
	{"menu_automode",    CmdMenuAutomode,   KeywordScope::Anywhere},
	{"menu_dwavvol",     CmdMenuDwavvol,    KeywordScope::Anywhere},
	{"menu_cd_on",       CmdMenuCdOn,       KeywordScope::Anywhere},
	{"menu_cd_off",      CmdMenuCdOff,      KeywordScope::Anywhere},
	{"menu_end",         CmdMenuEnd,        KeywordScope::Anywhere},
};

}  // namespace velmarin
