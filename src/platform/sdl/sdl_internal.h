// platform/sdl/sdl_internal.h: what the SDL back end's files share with SDL types.
#pragma once
#include <SDL.h>

#include "platform/window_fit.h"

namespace velmarin::platform {

// The output rectangle of a logical-screen rectangle (strip rows included).
SDL_FRect SdlPlaceRect(const Placement &place, int x, int y, int w, int h);

// sdl/controllers.cpp: opens and closes game controllers and hands their
// buttons and sticks to the pad mapping; true when the event was theirs.
void SdlOpenControllers();
bool SdlControllerEvent(const SDL_Event &ev);
void SdlCloseControllers();

}  // namespace velmarin::platform
