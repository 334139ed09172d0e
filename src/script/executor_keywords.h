// script/executor_keywords.h: the keywords of the executor.
#pragma once
#include "script/executor.h"
#include "script/keywords.h"

namespace velmarin {

inline constexpr KeywordEntry kExecutorKeywords[] = {
	// name      handler     scope
	{"defsub",   CmdDefsub,  KeywordScope::DefineOnly},
	{"game",     CmdGame,    KeywordScope::DefineOnly},
};

}  // namespace velmarin
