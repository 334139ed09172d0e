// app/shell_keywords.h: the keywords of the application shell.
#pragma once
#include "app/shell.h"
#include "script/keywords.h"

namespace velmarin {

inline constexpr KeywordEntry kShellKeywords[] = {
	// name             handler            scope
	{"caption",         CmdCaption,        KeywordScope::Anywhere},
	{"end",             CmdEnd,            KeywordScope::Anywhere},
	{"versionstr",      CmdVersionstr,     KeywordScope::DefineOnly},
	{"minimizewindow",  CmdMinimizewindow, KeywordScope::Anywhere},
};

}  // namespace velmarin
