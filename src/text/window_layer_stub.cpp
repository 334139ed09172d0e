// text/window_layer_stub.cpp: stands in for the text window until it is drawn.
#include "text/window_layer.h"

namespace velmarin {

void DrawWindow(Engine &, Surface &, int, int, int, int) {}
bool WindowComposedBehindSprites(const Engine &) { return false; }

}  // namespace velmarin
