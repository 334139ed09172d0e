// app/dialogs.h: message boxes the script opens.
#pragma once

namespace velmarin {

struct Engine;

void CmdMesbox(Engine &e);
void CmdYesnobox(Engine &e);
void CmdOkcancelbox(Engine &e);

}  // namespace velmarin
