// script/variables_keywords.h: the keywords of the variable store.
#pragma once
#include "script/keywords.h"

namespace velmarin {

void CmdDefinereset(Engine &e);

inline constexpr KeywordEntry kVariableKeywords[] = {
	// name          handler          scope
	{"definereset",  CmdDefinereset,  KeywordScope::Anywhere},
};

}  // namespace velmarin
