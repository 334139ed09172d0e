// script/variables_keywords.h: the keywords of the variable store.
#pragma once
#include "script/keywords.h"
#include "script/variables.h"

namespace velmarin {

inline constexpr KeywordEntry kVariableKeywords[] = {
	// name          handler          scope
	{"dim",          CmdDim,          KeywordScope::DefineOnly},
	{"intlimit",     CmdIntlimit,     KeywordScope::DefineOnly},
	{"numalias",     CmdNumalias,     KeywordScope::DefineOnly},
	{"stralias",     CmdStralias,     KeywordScope::DefineOnly},
	{"definereset",  CmdDefinereset,  KeywordScope::Anywhere},
};

}  // namespace velmarin
