// script/system_keywords.h: the keywords of system and utility commands.
#pragma once
#include "script/system_commands.h"
#include "script/keywords.h"

namespace velmarin {

inline constexpr KeywordEntry kSystemKeywords[] = {
	// name       handler      scope
	{"date",      CmdDate,     KeywordScope::Anywhere},
	{"time",      CmdTime,     KeywordScope::Anywhere},
	{"getreg",    CmdGetreg,   KeywordScope::Anywhere},
	{"getini",    CmdGetini,   KeywordScope::Anywhere},
	{"shell",     CmdShell,    KeywordScope::Anywhere},
	{"winexec",   CmdWinexec,  KeywordScope::Anywhere},
};

}  // namespace velmarin
