// app/lifecycle.h: the engine's life cycle: re-initialisation, the engine
// reset and the shutdown, each an explicit ordered list of every
// subsystem's step. (EngineReset is declared in script/executor.h, which
// calls it; it is defined here with the other steps.)
#pragma once

namespace velmarin {

struct Engine;

// Initialisation from the kinsoku step on (start-up, and after definereset):
// every subsystem's settings to their start values, the script loaded and
// indexed, the define section run, the window shown.
void Reinitialise(Engine &e);

// At the end of every run, clean or not: files closed, the global files
// written (once the environment was read), the timer stopped.
void Shutdown(Engine &e);

}  // namespace velmarin
