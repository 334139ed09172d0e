// graphics/display.h: what the rest of the engine asks of the screen.
//
// Commands that change what is seen mark the changed area dirty; a display
// composes the dirty rectangle from the layers and shows it in the window.
// Coordinates are screen pixels, x2 and y2 inclusive.
#pragma once

namespace velmarin {

struct Engine;

// Adds the rectangle to the dirty rectangle (clamped to the screen).
void MarkDirty(Engine &e, int x1, int y1, int x2, int y2);
// Composes the dirty rectangle and shows it at once (effect 1).
void ShowDirtyNow(Engine &e);
// Every wait calls this on each pass: animated pictures advance their cells
// and what changed is shown.
void AnimationTick(Engine &e);

}  // namespace velmarin
