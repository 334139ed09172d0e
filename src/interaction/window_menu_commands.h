// interaction/window_menu_commands.h: the window menu in the running engine:
// its customisation commands, the menu_* commands, the define-only switches
// of the window procedure, and the steps of the life cycle.
#pragma once
#include <cstdint>

#include "interaction/window_menu.h"

namespace velmarin {

struct Engine;

// Re-initialisation: the default menu with the faces enumerated afresh,
// marks following the settings; the rebuilt and speed-item flags cleared.
void RebuildWindowMenu(Engine &e);
// `game`: a rebuilt menu's marks follow the settings; without automode the
// items オートモード and ボリューム (40024) go; --print-menu writes the menu.
void WindowMenuAtGame(Engine &e);
// Moves the mark to `command` within its group; --print-menu writes the menu
// when a mark moved while the game runs.
void SetMenuMark(Engine &e, int32_t command);
// Sets every group's mark from the settings it shows.
void SyncMenuMarks(Engine &e);
// --print-menu: {"type":"menu","items":...}.
void PrintMenu(const Engine &e);

void CmdResetmenu(Engine &e);
void CmdInsertmenu(Engine &e);
void CmdDeletemenu(Engine &e);
void CmdKillmenu(Engine &e);
void CmdModeExt(Engine &e);
void CmdCtrlalt(Engine &e);
void CmdModeMizu(Engine &e);
void CmdMenuFull(Engine &e);
void CmdMenuWindow(Engine &e);
void CmdMenuClickPage(Engine &e);
void CmdMenuClickDef(Engine &e);
void CmdMenuAutomode(Engine &e);
void CmdMenuDwavvol(Engine &e);
void CmdMenuCdOn(Engine &e);
void CmdMenuCdOff(Engine &e);
void CmdMenuEnd(Engine &e);

}  // namespace velmarin
