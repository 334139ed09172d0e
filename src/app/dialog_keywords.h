// app/dialog_keywords.h: the keywords of message boxes.
#pragma once
#include "app/dialogs.h"
#include "script/keywords.h"

namespace velmarin {

inline constexpr KeywordEntry kDialogKeywords[] = {
	// name          handler          scope
	{"mesbox",       CmdMesbox,       KeywordScope::Anywhere},
	{"yesnobox",     CmdYesnobox,     KeywordScope::Anywhere},
	{"okcancelbox",  CmdOkcancelbox,  KeywordScope::Anywhere},
};

}  // namespace velmarin
