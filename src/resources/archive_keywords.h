// resources/archive_keywords.h: the keywords of the archive settings.
#pragma once
#include "resources/archive.h"
#include "script/keywords.h"

namespace velmarin {

inline constexpr KeywordEntry kArchiveKeywords[] = {
	// name         handler        scope
	{"kro",         CmdKro,        KeywordScope::DefineOnly},
	{"kr2",         CmdKr2,        KeywordScope::DefineOnly},
	{"kr3",         CmdKr3,        KeywordScope::DefineOnly},
	{"krodir",      CmdKrodir,     KeywordScope::DefineOnly},
	{"addkrodir",   CmdAddkrodir,  KeywordScope::Anywhere},
	{"arc",         CmdArc,        KeywordScope::DefineOnly},
};

}  // namespace velmarin
