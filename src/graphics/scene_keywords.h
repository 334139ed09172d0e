// graphics/scene_keywords.h: the keywords of the scene.
#pragma once
#include "graphics/scene_commands.h"
#include "script/keywords.h"

namespace velmarin {

// Table pairing each scene keyword with its handler and the scope it may be used in. Three rows,
// humanz, humanpos and bgalia, are DefineOnly, while humanorder is Anywhere despite its similar
// name. A new row needs a handler declared in scene_commands.h that takes just the Engine; it
// reads its own operands from the script, so the table holds no operand list.
inline constexpr KeywordEntry kSceneKeywords[] = {
	// name            handler            scope
	{"bg",             CmdBg,             KeywordScope::Anywhere},
	{"ld",             CmdLd,             KeywordScope::Anywhere},
	{"cl",             CmdCl,             KeywordScope::Anywhere},
	{"tal",            CmdTal,            KeywordScope::Anywhere},
	{"print",          CmdPrint,          KeywordScope::Anywhere},
	{"repaint",        CmdRepaint,        KeywordScope::Anywhere},
	{"humanz",         CmdHumanz,         KeywordScope::DefineOnly},
	{"humanpos",       CmdHumanpos,       KeywordScope::DefineOnly},
	{"humanorder",     CmdHumanorder,     KeywordScope::Anywhere},
	{"bgalia",         CmdBgalia,         KeywordScope::DefineOnly},
	{"monocro",        CmdMonocro,        KeywordScope::Anywhere},
	{"nega",           CmdNega,           KeywordScope::Anywhere},
	{"getspmode",      CmdGetspmode,      KeywordScope::Anywhere},
	{"getspsize",      CmdGetspsize,      KeywordScope::Anywhere},
	{"getwindowsize",  CmdGetwindowsize,  KeywordScope::Anywhere},
};

}  // namespace velmarin
