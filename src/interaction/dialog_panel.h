// interaction/dialog_panel.h: the input dialog drawn by the engine in a
// window: a modal panel over the picture with the prompt, the edit line and
// OK at its right; Enter is OK, the close box and Escape cancel. Its loop
// routes input to the panel and keeps the timer and painting (no closing
// meanwhile).
#pragma once
#include <string>

#include "platform/platform.h"

namespace velmarin {

struct Engine;
struct InputRequest;

// One press of OK or cancel, with the edit line as it then stands.
platform::DialogReply RunInputPanel(Engine &e, const std::string &titleSjis, const std::string &promptSjis,
                                    const std::string &editLineSjis, const InputRequest &request);

// The panel as it opens, shown over the picture (SetOverlays({}) removes it).
void ShowInputPanel(Engine &e, const std::string &titleSjis, const std::string &promptSjis, const std::string &editLineSjis,
                    const InputRequest &request);

// Headless: the panel shown stays while the reply it takes waits for earlier
// events of the timeline (platform::DialogReplyWaits): looks every 5 ms, the
// timer and painting go on, other messages are the modal panel's; then the
// panel goes.
void HoldHeadlessPanel(Engine &e, bool typedOnly);

}  // namespace velmarin
