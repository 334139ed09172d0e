// graphics/picture_utilities.h: the picture utilities, commands that write
// or convert picture files (and two that test the screen) and leave the
// scene alone.
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "graphics/surface.h"

namespace velmarin {

struct Engine;

// Black/white to alpha: the colour part (the picture over black) and the
// mask side by side; `trim` cuts fully transparent margins.
Surface BlackWhiteToAlpha(const Surface &overBlack, const Surface &overWhite, bool trim);
// grptest's statistics: how often each difference -255 ... 255 of one
// channel value from the previous occurs in the 640 x 480 top-left area.
std::map<int, int64_t> DifferenceStatistics(const Surface &s);

void CmdBw2a(Engine &e);
void CmdBw2a2(Engine &e);
void CmdBw2a3(Engine &e);
void CmdBmpcut(Engine &e);
void CmdChainbmp(Engine &e);
void CmdConvgif(Engine &e);
void CmdFont2bmp(Engine &e);
void CmdCreatedummy(Engine &e);
void CmdGrptest(Engine &e);
void CmdPanoramatest(Engine &e);

}  // namespace velmarin
