// graphics/offscreen.h: drawing straight into the display picture.
//
// These commands leave the scene alone: they draw into the display picture
// (what the window shows), and the window shows the result when it repaints
// or after `draw`. `blt` draws into the window surface and presents it at
// once.
#pragma once

namespace velmarin {

struct Engine;

void CmdDrawclear(Engine &e);
void CmdDrawfill(Engine &e);
void CmdDrawbg(Engine &e);
void CmdDrawbg2(Engine &e);
void CmdDrawsp(Engine &e);
void CmdDrawsp2(Engine &e);
void CmdDrawsp3(Engine &e);
void CmdDrawtext(Engine &e);
void CmdDraw(Engine &e);
void CmdBgcopy(Engine &e);
void CmdOfscpy(Engine &e);
void CmdBlt(Engine &e);

}  // namespace velmarin
