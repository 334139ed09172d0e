// graphics/shake.h: the screen shakes and the zoom to white.
//
// These play on the window directly, from the display picture, and leave
// the scene as it was (flushout leaves the screen pictures white).
#pragma once
#include <cstdint>

namespace velmarin {

struct Engine;

// The next number of the shakes' own generator (not the script's `rnd`).
uint32_t NextShakeRandom(Engine &e);

void CmdQuake(Engine &e);
void CmdQuakex(Engine &e);
void CmdQuakey(Engine &e);
void CmdFlushout(Engine &e);
void CmdYugami(Engine &e);

}  // namespace velmarin
