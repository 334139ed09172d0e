// text/wait_keywords.h: the keywords of click waits, timed waits and their modes.
#pragma once
#include "text/waits.h"
#include "script/keywords.h"

namespace velmarin {

// Ties the script names for waiting, timing and skip modes to their handlers in waits.cpp, which
// share the state in e.waits. Setting commands only store values there, and the wait loops read
// them: automode_time sets the delay that a click wait checks in automatic mode. The click and
// clickpos commands run through ClickWait, and wait and delay through TimedWait, differing in
// whether a click ends them. The resettimer command sets the base time from which waittimer and
// gettimer measure.
inline constexpr KeywordEntry kWaitKeywords[] = {
	// name              handler            scope
	{"click",            CmdClick,          KeywordScope::Anywhere},
	{"lrclick",          CmdLrclick,        KeywordScope::Anywhere},
	{"clickpos",         CmdClickpos,       KeywordScope::Anywhere},
	{"clickclear",       CmdClickclear,     KeywordScope::Anywhere},
	{"lr_trap_value",    CmdLrTrapValue,    KeywordScope::Anywhere},
	{"wait",             CmdWait,           KeywordScope::Anywhere},
	{"delay",            CmdDelay,          KeywordScope::Anywhere},
	{"resettimer",       CmdResettimer,     KeywordScope::Anywhere},
	{"waittimer",        CmdWaittimer,      KeywordScope::Anywhere},
	{"gettimer",         CmdGettimer,       KeywordScope::Anywhere},
	{"setcursor",        CmdSetcursor,      KeywordScope::Anywhere},
	{"abssetcursor",     CmdAbssetcursor,   KeywordScope::Anywhere},
	{"automode",         CmdAutomode,       KeywordScope::DefineOnly},
	{"automode_time",    CmdAutomodeTime,   KeywordScope::Anywhere},
	{"automode_time2",   CmdAutomodeTime2,  KeywordScope::Anywhere},
	{"autoclick",        CmdAutoclick,      KeywordScope::Anywhere},
	{"clickskippage",    CmdClickskippage,  KeywordScope::DefineOnly},
	{"kidokumode",       CmdKidokumode,     KeywordScope::Anywhere},
	{"skipoff",          CmdSkipoff,        KeywordScope::Anywhere},
	{"isskip",           CmdIsskip,         KeywordScope::Anywhere},
	{"ispage",           CmdIspage,         KeywordScope::Anywhere},
	{"isfull",           CmdIsfull,         KeywordScope::Anywhere},
	{"clickvoice",       CmdClickvoice,     KeywordScope::DefineOnly},
};

}  // namespace velmarin
