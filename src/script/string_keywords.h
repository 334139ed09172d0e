// script/string_keywords.h: the keywords of string commands.
#pragma once
#include "script/strings.h"
#include "script/keywords.h"

namespace velmarin {

inline constexpr KeywordEntry kStringKeywords[] = {
	// name     handler    scope
	{"itoa",    CmdItoa,   KeywordScope::Anywhere},
	{"itoa2",   CmdItoa2,  KeywordScope::Anywhere},
	{"atoi",    CmdAtoi,   KeywordScope::Anywhere},
	{"len",     CmdLen,    KeywordScope::Anywhere},
	{"mid",     CmdMid,    KeywordScope::Anywhere},
	{"cmp",     CmdCmp,    KeywordScope::Anywhere},
	{"split",   CmdSplit,  KeywordScope::Anywhere},
};

}  // namespace velmarin
