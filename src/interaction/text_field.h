// interaction/text_field.h: textfield, an edit line in the game window.
#pragma once

namespace velmarin {

struct Engine;

void CmdTextfield(Engine &e);

}  // namespace velmarin
