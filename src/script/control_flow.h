// script/control_flow.h: jumps, calls, loops and conditions.
#pragma once

namespace velmarin {

// Gives the handlers one signature, so that keyword tables can hold them as plain function
// pointers; Engine is only passed by reference here, which is why its forward declaration is
// enough.
struct Engine;

void CmdGoto(Engine &e);
void CmdGosub(Engine &e);
// After a return: a click or page wait that the right-button subroutine cut
// short is made again.
void ResumeWaitAfterReturn(Engine &e);
void CmdReturn(Engine &e);
void CmdNoreturn(Engine &e);
void CmdRgosub(Engine &e);
void CmdJumpf(Engine &e);
void CmdJumpb(Engine &e);
void CmdSkip(Engine &e);
void CmdTablegoto(Engine &e);
void CmdFor(Engine &e);
void CmdNext(Engine &e);
void CmdBreak(Engine &e);
void CmdIf(Engine &e);
void CmdNotif(Engine &e);
void CmdGetparam(Engine &e);
void CmdGettag(Engine &e);
void CmdGetret(Engine &e);
void CmdTexec(Engine &e);
void CmdTestfunc(Engine &e);

}  // namespace velmarin
