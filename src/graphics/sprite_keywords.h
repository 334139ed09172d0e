// graphics/sprite_keywords.h: the keywords of sprites, string sprites, bars
// and number displays.
#pragma once
#include "graphics/sprite_commands.h"
#include "script/keywords.h"

namespace velmarin {

inline constexpr KeywordEntry kSpriteKeywords[] = {
	// name            handler            scope
	{"lsp",            CmdLsp,            KeywordScope::Anywhere},
	{"lsph",           CmdLsph,           KeywordScope::Anywhere},
	{"csp",            CmdCsp,            KeywordScope::Anywhere},
	{"vsp",            CmdVsp,            KeywordScope::Anywhere},
	{"cell",           CmdCell,           KeywordScope::Anywhere},
	{"msp",            CmdMsp,            KeywordScope::Anywhere},
	{"amsp",           CmdAmsp,           KeywordScope::Anywhere},
	{"allsphide",      CmdAllsphide,      KeywordScope::Anywhere},
	{"allspresume",    CmdAllspresume,    KeywordScope::Anywhere},
	{"spreload",       CmdSpreload,       KeywordScope::Anywhere},
	{"spwait",         CmdSpwait,         KeywordScope::Anywhere},
};

}  // namespace velmarin
