// graphics/scene_commands.h: the background and standing-picture commands,
// the filters and the scene queries.
#pragma once

namespace velmarin {

struct Engine;

void CmdBg(Engine &e);
void CmdLd(Engine &e);
void CmdCl(Engine &e);
void CmdTal(Engine &e);
void CmdPrint(Engine &e);
void CmdRepaint(Engine &e);
void CmdHumanz(Engine &e);
void CmdHumanpos(Engine &e);
void CmdHumanorder(Engine &e);
void CmdBgalia(Engine &e);
void CmdMonocro(Engine &e);
void CmdNega(Engine &e);
void CmdGetspmode(Engine &e);
void CmdGetspsize(Engine &e);
void CmdGetwindowsize(Engine &e);

}  // namespace velmarin
