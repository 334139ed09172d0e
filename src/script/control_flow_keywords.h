// script/control_flow_keywords.h: the keywords of control flow.
#pragma once
#include "script/control_flow.h"
#include "script/keywords.h"

namespace velmarin {

// Binds the written name of each flow keyword to its handler and to the scope where it may be
// used; rgosub alone is limited to DefineOnly. The handler pointer has a second use: the decoded
// commands are matched by it and not by the name, so pointing a name at another handler also
// changes which decoded form its statements get.
inline constexpr KeywordEntry kControlFlowKeywords[] = {
	// name        handler       scope
	{"goto",       CmdGoto,      KeywordScope::Anywhere},
	{"gosub",      CmdGosub,     KeywordScope::Anywhere},
	{"return",     CmdReturn,    KeywordScope::Anywhere},
	{"noreturn",   CmdNoreturn,  KeywordScope::Anywhere},
	{"rgosub",     CmdRgosub,    KeywordScope::DefineOnly},
	{"jumpf",      CmdJumpf,     KeywordScope::Anywhere},
	{"jumpb",      CmdJumpb,     KeywordScope::Anywhere},
	{"skip",       CmdSkip,      KeywordScope::Anywhere},
	{"tablegoto",  CmdTablegoto, KeywordScope::Anywhere},
	{"for",        CmdFor,       KeywordScope::Anywhere},
	{"next",       CmdNext,      KeywordScope::Anywhere},
	{"break",      CmdBreak,     KeywordScope::Anywhere},
	{"if",         CmdIf,        KeywordScope::Anywhere},
	{"notif",      CmdNotif,     KeywordScope::Anywhere},
	{"getparam",   CmdGetparam,  KeywordScope::Anywhere},
	{"gettag",     CmdGettag,    KeywordScope::Anywhere},
	{"getret",     CmdGetret,    KeywordScope::Anywhere},
	{"texec",      CmdTexec,     KeywordScope::Anywhere},
	{"testfunc",   CmdTestfunc,  KeywordScope::Anywhere},
};

}  // namespace velmarin
