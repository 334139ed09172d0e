// persistence/save_commands.h: the script commands of save slots and screenshots.
#pragma once

namespace velmarin {

struct Engine;

void CmdSavegame(Engine &e);
void CmdSavegame2(Engine &e);
void CmdLoadgame(Engine &e);
void CmdReset(Engine &e);
void CmdSaveon(Engine &e);
void CmdSaveoff(Engine &e);
void CmdSavefileexist(Engine &e);
void CmdGetsavestr(Engine &e);
void CmdSavetime(Engine &e);
void CmdSavetime2(Engine &e);
void CmdGetscreenshot(Engine &e);
void CmdSavescreenshot(Engine &e);
void CmdSavescreenshot2(Engine &e);
void CmdDeletescreenshot(Engine &e);

}  // namespace velmarin
