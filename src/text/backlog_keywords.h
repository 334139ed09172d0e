// text/backlog_keywords.h: the keywords of the page log and the backlog.
#pragma once
#include "script/keywords.h"
#include "text/backlog.h"

namespace velmarin {

// Ties script command names to their handlers and to where they may run: the DefineOnly rows write
// BacklogSettings, which outlives a reset, while the Anywhere rows switch, empty or read the
// per-game PageLog. A row carries no argument list, because handlers that take operands parse them
// from the script themselves.
inline constexpr KeywordEntry kBacklogKeywords[] = {
	// name               handler                scope
	{"maxkaisoupage",     CmdMaxkaisoupage,      KeywordScope::DefineOnly},
	{"lookbackcolor",     CmdLookbackcolor,      KeywordScope::DefineOnly},
	{"lookbackbutton",    CmdLookbackbutton,     KeywordScope::DefineOnly},
	{"lookbacksp",        CmdLookbacksp,         KeywordScope::DefineOnly},
	{"lookbackvoice",     CmdLookbackvoice,      KeywordScope::DefineOnly},
	{"lookbackon",        CmdLookbackon,         KeywordScope::Anywhere},
	{"lookbackoff",       CmdLookbackoff,        KeywordScope::Anywhere},
	{"lookbackflush",     CmdLookbackflush,      KeywordScope::Anywhere},
	{"getlog",            CmdGetlog,             KeywordScope::Anywhere},
	{"getlogtext",        CmdGetlogtext,         KeywordScope::Anywhere},
	{"gettaglog",         CmdGettaglog,          KeywordScope::Anywhere},
};

}  // namespace velmarin
