// graphics/display_stub.cpp: stands in for the scene until it is composed.
#include "graphics/display.h"

namespace velmarin {

void MarkDirty(Engine &, int, int, int, int) {}
void ShowDirtyNow(Engine &) {}
void AnimationTick(Engine &) {}

}  // namespace velmarin
