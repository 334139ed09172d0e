// script/arithmetic.h: assignment, arithmetic and number commands.
//
// mov and its multi-value forms, movl, the four operations with mod, inc and
// dec, the random numbers, the scaled trigonometry and getversion. Every
// operation wraps modulo 2^32; a zero divisor is a fatal error.
#pragma once
#include "script/keywords.h"

namespace velmarin {

inline constexpr int32_t kEngineVersion = 272;

void CmdMov(Engine &e);
void CmdMov3(Engine &e);
void CmdMov4(Engine &e);
void CmdMov5(Engine &e);
void CmdMov6(Engine &e);
void CmdMov7(Engine &e);
void CmdMov8(Engine &e);
void CmdMov9(Engine &e);
void CmdMov10(Engine &e);
void CmdMovl(Engine &e);
void CmdAdd(Engine &e);
void CmdSub(Engine &e);
void CmdMul(Engine &e);
void CmdDiv(Engine &e);
void CmdMod(Engine &e);
void CmdInc(Engine &e);
void CmdDec(Engine &e);
void CmdRnd(Engine &e);
void CmdRnd2(Engine &e);
void CmdSin(Engine &e);
void CmdCos(Engine &e);
void CmdTan(Engine &e);
void CmdGetversion(Engine &e);

// 1000 * f(degrees), rounded half away from zero and kept to the 32-bit range.
int32_t ScaledTrigonometry(double (*f)(double), int32_t degrees);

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
