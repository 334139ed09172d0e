// plugins/host_functions.h: the engine's side of the functions exported to
// plug-ins (include/velmarin/plugin.h).
#pragma once
#include <velmarin/plugin.h>

#include "graphics/scene.h"

namespace velmarin {

struct Engine;
struct Surface;

// The engine's three device contexts, kept for the run: the window picture,
// the display picture and the composition picture. Each call refreshes the
// record from its surface.
VelmDC *WindowDC(Engine &e);
VelmDC *DisplayDC(Engine &e);
VelmDC *CompositionDC(Engine &e);
// A device context over a 24-bit surface (an empty record for any other).
VelmDC DcOf(Surface &s);

// Copies the whole surface to (0, 0) of the device context, clipped to it;
// 8-bit surfaces through their palette. Returns 0 when nothing could be
// copied (no device context, no bits, no surface).
int32_t CopySurfaceTo(const Surface &source, VelmDC *dc);

// Set while a layer's Draw runs: RenderSprite is also clipped to it.
void SetRenderClip(const PixelRect *clip);

}  // namespace velmarin
