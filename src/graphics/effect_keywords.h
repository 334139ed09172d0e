// graphics/effect_keywords.h: the keywords of effects and shakes.
#pragma once
#include "graphics/effects.h"
#include "graphics/shake.h"
#include "script/keywords.h"

namespace velmarin {

// Ties each script word to its handler and scope. The words that fill the effect table, set the
// pause after a transition or turn on cutting are DefineOnly, while the window effect and speed
// can change Anywhere. Being inline, the table is one object however many sources include it.
inline constexpr KeywordEntry kEffectKeywords[] = {
	// name             handler             scope
	{"effect",          CmdEffect,          KeywordScope::DefineOnly},
	{"effectblank",     CmdEffectblank,     KeywordScope::DefineOnly},
	{"effectcut",       CmdEffectcut,       KeywordScope::DefineOnly},
	{"windoweffect",    CmdWindoweffect,    KeywordScope::Anywhere},
	{"seteffectspeed",  CmdSeteffectspeed,  KeywordScope::Anywhere},
	{"geteffectspeed",  CmdGeteffectspeed,  KeywordScope::Anywhere},
	{"quake",           CmdQuake,           KeywordScope::Anywhere},
	{"quakex",          CmdQuakex,          KeywordScope::Anywhere},
	{"quakey",          CmdQuakey,          KeywordScope::Anywhere},
	{"flushout",        CmdFlushout,        KeywordScope::Anywhere},
	{"yugami",          CmdYugami,          KeywordScope::Anywhere},
};

}  // namespace velmarin
