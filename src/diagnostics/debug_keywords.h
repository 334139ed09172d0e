// diagnostics/debug_keywords.h: the keywords of the debug window.
#pragma once
#include "diagnostics/debug_window.h"
#include "script/keywords.h"

namespace velmarin {

inline constexpr KeywordEntry kDebugKeywords[] = {
	// name                 handler                scope
	{"createdebugwindow",   CmdCreatedebugwindow,  KeywordScope::DefineOnly},
	{"debuglog",            CmdDebuglog,           KeywordScope::Anywhere},
	{"chkdbg",              CmdChkdbg,             KeywordScope::DefineOnly},
};

}  // namespace velmarin
