// graphics/drawing_keywords.h: the keywords of drawing into the display
// picture and of the picture utilities.
#pragma once
#include "graphics/offscreen.h"
#include "graphics/picture_utilities.h"
#include "script/keywords.h"

namespace velmarin {

// Binds each script keyword for offscreen drawing and the picture utilities to its handler and to
// the scope in which it is allowed. Two handlers have two spellings each: bgcopy and bgcpy run
// CmdBgcopy, ofscpy and ofscopy run CmdOfscpy, so a change to either handler affects both words.
// Only createdummy is limited to DefineOnly; the other rows accept Anywhere. The rows are grouped
// by purpose and not sorted by name, so a binary search over the table as it stands would miss
// entries.
inline constexpr KeywordEntry kDrawingKeywords[] = {
	// name            handler            scope
	{"drawclear",      CmdDrawclear,      KeywordScope::Anywhere},
	{"drawfill",       CmdDrawfill,       KeywordScope::Anywhere},
	{"drawbg",         CmdDrawbg,         KeywordScope::Anywhere},
	{"drawbg2",        CmdDrawbg2,        KeywordScope::Anywhere},
	{"drawsp",         CmdDrawsp,         KeywordScope::Anywhere},
	{"drawsp2",        CmdDrawsp2,        KeywordScope::Anywhere},
	{"drawsp3",        CmdDrawsp3,        KeywordScope::Anywhere},
	{"drawtext",       CmdDrawtext,       KeywordScope::Anywhere},
	{"draw",           CmdDraw,           KeywordScope::Anywhere},
	{"bgcopy",         CmdBgcopy,         KeywordScope::Anywhere},
	{"bgcpy",          CmdBgcopy,         KeywordScope::Anywhere},
	{"ofscpy",         CmdOfscpy,         KeywordScope::Anywhere},
	{"ofscopy",        CmdOfscpy,         KeywordScope::Anywhere},
	{"blt",            CmdBlt,            KeywordScope::Anywhere},
	{"bw2a",           CmdBw2a,           KeywordScope::Anywhere},
	{"bw2a2",          CmdBw2a2,          KeywordScope::Anywhere},
	{"bw2a3",          CmdBw2a3,          KeywordScope::Anywhere},
	{"bmpcut",         CmdBmpcut,         KeywordScope::Anywhere},
	{"chainbmp",       CmdChainbmp,       KeywordScope::Anywhere},
	{"convgif",        CmdConvgif,        KeywordScope::Anywhere},
	{"font2bmp",       CmdFont2bmp,       KeywordScope::Anywhere},
	{"createdummy",    CmdCreatedummy,    KeywordScope::DefineOnly},
	{"grptest",        CmdGrptest,        KeywordScope::Anywhere},
	{"panoramatest",   CmdPanoramatest,   KeywordScope::Anywhere},
};

}  // namespace velmarin
