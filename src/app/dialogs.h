// app/dialogs.h: message boxes the script opens.
#pragma once
#include "script/keywords.h"

namespace velmarin {

void CmdMesbox(Engine &e);
void CmdYesnobox(Engine &e);
void CmdOkcancelbox(Engine &e);

inline constexpr KeywordEntry kDialogKeywords[] = {
	// name          handler          scope
	{"mesbox",       CmdMesbox,       KeywordScope::Anywhere},
	{"yesnobox",     CmdYesnobox,     KeywordScope::Anywhere},
	{"okcancelbox",  CmdOkcancelbox,  KeywordScope::Anywhere},
};

}  // namespace velmarin
