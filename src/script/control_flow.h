// script/control_flow.h: jumps, calls, loops and conditions.
#pragma once
#include "script/keywords.h"

namespace velmarin {

void CmdGoto(Engine &e);
void CmdGosub(Engine &e);
void CmdReturn(Engine &e);
void CmdNoreturn(Engine &e);
void CmdRgosub(Engine &e);
void CmdJumpf(Engine &e);
void CmdJumpb(Engine &e);
void CmdSkip(Engine &e);
void CmdTablegoto(Engine &e);
void CmdFor(Engine &e);
void CmdNext(Engine &e);
void CmdBreak(Engine &e);
void CmdIf(Engine &e);
void CmdNotif(Engine &e);
void CmdGetparam(Engine &e);
void CmdGettag(Engine &e);
void CmdGetret(Engine &e);
void CmdTexec(Engine &e);
void CmdTestfunc(Engine &e);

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
