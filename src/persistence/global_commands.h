// persistence/global_commands.h: the commands of the global files and the
// save settings of the define section.
#pragma once

namespace velmarin {

struct Engine;

void CmdGlobalon(Engine &e);
void CmdFilelog(Engine &e);
void CmdLabellog(Engine &e);
void CmdKidokuskip(Engine &e);
void CmdSavedir(Engine &e);
void CmdErrorsave(Engine &e);
void CmdLoadgosub(Engine &e);
void CmdSavenumber(Engine &e);

}  // namespace velmarin
