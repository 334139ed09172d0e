// script/arithmetic.h: assignment and arithmetic commands.
#pragma once
#include "script/keywords.h"

namespace velmarin {

void CmdMov(Engine &e);
void CmdAdd(Engine &e);
void CmdItoa(Engine &e);

inline constexpr KeywordEntry kArithmeticKeywords[] = {
	// name    handler   scope
	{"mov",    CmdMov,   KeywordScope::Anywhere},
	{"add",    CmdAdd,   KeywordScope::Anywhere},
	{"itoa",   CmdItoa,  KeywordScope::Anywhere},
};

}  // namespace velmarin
