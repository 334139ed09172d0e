// graphics/scene_commands.h: the background and standing-picture commands,
// the filters and the scene queries.
#pragma once
#include <string>

namespace velmarin {

struct Engine;

// The background made again from its tag ("black", "white", "#rrggbb" or an
// image tag), without an effect (a slot being loaded).
void SetBackgroundFromTag(Engine &e, const std::string &tag);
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
