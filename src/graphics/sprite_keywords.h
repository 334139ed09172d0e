// graphics/sprite_keywords.h: the keywords of sprites, string sprites, bars
// and number displays.
#pragma once
#include "graphics/overlays.h"
#include "graphics/sprite_commands.h"
#include "graphics/sprite_program.h"
#include "script/keywords.h"

namespace velmarin {

// Table pairing the keywords for sprites, string sprites, bars and number displays with their
// handlers, all usable Anywhere. The lsp and lsph handlers run the same loader and differ only in
// whether the sprite starts visible. Most sprite handlers only mark areas dirty, so the change
// shows at the next display; spwait instead blocks until the sprite's animation reaches its end.
// The spstr row runs a whole sprite program from one string, which can hide, move and show sprites
// and play sounds. Handlers come from the three graphics headers included above, so a new row
// needs its declaration in one of them.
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
	{"spfont",         CmdSpfont,         KeywordScope::Anywhere},
	{"strsp",          CmdStrsp,          KeywordScope::Anywhere},
	{"strsph",         CmdStrsph,         KeywordScope::Anywhere},
	{"logsp",          CmdLogsp,          KeywordScope::Anywhere},
	{"logsph",         CmdLogsph,         KeywordScope::Anywhere},
	{"logsp2",         CmdLogsp2,         KeywordScope::Anywhere},
	{"logsph2",        CmdLogsph2,        KeywordScope::Anywhere},
	{"sp_rgb_gradation", CmdSpRgbGradation, KeywordScope::Anywhere},
	{"spstr",          CmdSpstr,          KeywordScope::Anywhere},
	{"bar",            CmdBar,            KeywordScope::Anywhere},
	{"barclear",       CmdBarclear,       KeywordScope::Anywhere},
	{"prnum",          CmdPrnum,          KeywordScope::Anywhere},
	{"prnumclear",     CmdPrnumclear,     KeywordScope::Anywhere},
	{"setcolor",       CmdSetcolor,       KeywordScope::Anywhere},
};

}  // namespace velmarin
