// text/click_wait.cpp: the click and page waits (for now they return at once).
#include "text/click_wait.h"

namespace velmarin {

void ClickWait(Engine &, int, int, int) {}

}  // namespace velmarin
