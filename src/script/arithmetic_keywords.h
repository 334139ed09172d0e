// script/arithmetic_keywords.h: the keywords of arithmetic.
#pragma once
#include "script/arithmetic.h"
#include "script/keywords.h"

namespace velmarin {

// Ties each script word to the handler that runs it. A handler receives only the engine and reads
// its own operands from the script, so a row carries no operand count or type; that is why mov3 to
// mov10 each need a handler of their own. A new command here takes a declaration in arithmetic.h,
// a definition in arithmetic.cpp and a row. Being inline, the table stays a single object however
// many sources include this header.
inline constexpr KeywordEntry kArithmeticKeywords[] = {
	// name         handler         scope
	{"mov",         CmdMov,         KeywordScope::Anywhere},
	{"mov3",        CmdMov3,        KeywordScope::Anywhere},
	{"mov4",        CmdMov4,        KeywordScope::Anywhere},
	{"mov5",        CmdMov5,        KeywordScope::Anywhere},
	{"mov6",        CmdMov6,        KeywordScope::Anywhere},
	{"mov7",        CmdMov7,        KeywordScope::Anywhere},
	{"mov8",        CmdMov8,        KeywordScope::Anywhere},
	{"mov9",        CmdMov9,        KeywordScope::Anywhere},
	{"mov10",       CmdMov10,       KeywordScope::Anywhere},
	{"movl",        CmdMovl,        KeywordScope::Anywhere},
	{"add",         CmdAdd,         KeywordScope::Anywhere},
	{"sub",         CmdSub,         KeywordScope::Anywhere},
	{"mul",         CmdMul,         KeywordScope::Anywhere},
	{"div",         CmdDiv,         KeywordScope::Anywhere},
	{"mod",         CmdMod,         KeywordScope::Anywhere},
	{"inc",         CmdInc,         KeywordScope::Anywhere},
	{"dec",         CmdDec,         KeywordScope::Anywhere},
	{"rnd",         CmdRnd,         KeywordScope::Anywhere},
	{"rnd2",        CmdRnd2,        KeywordScope::Anywhere},
	{"sin",         CmdSin,         KeywordScope::Anywhere},
	{"cos",         CmdCos,         KeywordScope::Anywhere},
	{"tan",         CmdTan,         KeywordScope::Anywhere},
	{"getversion",  CmdGetversion,  KeywordScope::Anywhere},
};

}  // namespace velmarin
