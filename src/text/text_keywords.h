// text/text_keywords.h: the keywords of the text window and display text.
#pragma once
#include "script/keywords.h"
#include "text/display_text.h"
#include "text/text_window.h"

namespace velmarin {

// Ties the script names of the text commands to their handlers and to the scope each name carries.
// A handler receives the Engine and reads its own operands from the script, so the table says
// nothing about operand counts or types. Page and cursor handlers live in text_commands.cpp,
// window and font settings in text_window.cpp. The DefineOnly handlers that write to TextWindow
// touch only members outside TextWindow::Game, so their values outlive ResetTextWindow; some
// Anywhere handlers, such as those of font and rubyon, do the same. Two names may share one
// handler, as font and setfont do.
inline constexpr KeywordEntry kTextKeywords[] = {
	// name               handler                scope
	{"setwindow",         CmdSetwindow,          KeywordScope::Anywhere},
	{"setwindow2",        CmdSetwindow2,         KeywordScope::Anywhere},
	{"setwindow3",        CmdSetwindow3,         KeywordScope::Anywhere},
	{"windowback",        CmdWindowback,         KeywordScope::DefineOnly},
	{"windowchip",        CmdWindowchip,         KeywordScope::DefineOnly},
	{"font",              CmdFont,               KeywordScope::Anywhere},
	{"setfont",           CmdFont,               KeywordScope::Anywhere},
	{"defaultfont",       CmdDefaultfont,        KeywordScope::DefineOnly},
	{"textspeed",         CmdTextspeed,          KeywordScope::Anywhere},
	{"settextspeed",      CmdSettextspeed,       KeywordScope::DefineOnly},
	{"defaultspeed",      CmdDefaultspeed,       KeywordScope::DefineOnly},
	{"textspeeddefault",  CmdTextspeeddefault,   KeywordScope::Anywhere},
	{"tateyoko",          CmdTateyoko,           KeywordScope::Anywhere},
	{"mojitype",          CmdMojitype,           KeywordScope::Anywhere},
	{"shadedistance",     CmdShadedistance,      KeywordScope::Anywhere},
	{"underline",         CmdUnderline,          KeywordScope::DefineOnly},
	{"indent",            CmdIndent,             KeywordScope::Anywhere},
	{"rubyon",            CmdRubyon,             KeywordScope::Anywhere},
	{"rubyoff",           CmdRubyoff,            KeywordScope::Anywhere},
	{"linkcolor",         CmdLinkcolor,          KeywordScope::Anywhere},
	{"zenkakko",          CmdZenkakko,           KeywordScope::DefineOnly},
	{"kinsoku",           CmdKinsoku,            KeywordScope::Anywhere},
	{"addkinsoku",        CmdAddkinsoku,         KeywordScope::DefineOnly},
	{"setkinsoku",        CmdSetkinsoku,         KeywordScope::DefineOnly},
	{"clickstr",          CmdClickstr,           KeywordScope::DefineOnly},
	{"linepage",          CmdLinepage,           KeywordScope::DefineOnly},
	{"linepage2",         CmdLinepage2,          KeywordScope::DefineOnly},
	{"textbtnstart",      CmdTextbtnstart,       KeywordScope::Anywhere},
	{"textgosub",         CmdTextgosub,          KeywordScope::DefineOnly},
	{"pretextgosub",      CmdPretextgosub,       KeywordScope::DefineOnly},
	{"noteraseman",       CmdNoteraseman,        KeywordScope::DefineOnly},
	{"locate",            CmdLocate,             KeywordScope::Anywhere},
	{"puttext",           CmdPuttext,            KeywordScope::Anywhere},
	{"br",                CmdBr,                 KeywordScope::Anywhere},
	{"textoff",           CmdTextoff,            KeywordScope::Anywhere},
	{"texton",            CmdTexton,             KeywordScope::Anywhere},
	{"textcommit",        CmdTextcommit,         KeywordScope::Anywhere},
	{"textclear",         CmdTextclear,          KeywordScope::Anywhere},
	{"textmode",          CmdTextmode,           KeywordScope::Anywhere},
	{"texthide",          CmdTexthide,           KeywordScope::Anywhere},
	{"textshow",          CmdTextshow,           KeywordScope::Anywhere},
	{"erasetextwindow",   CmdErasetextwindow,    KeywordScope::Anywhere},
	{"getcursorpos",      CmdGetcursorpos,       KeywordScope::Anywhere},
	{"getnextline",       CmdGetnextline,        KeywordScope::Anywhere},
	{"checkpage",         CmdCheckpage,          KeywordScope::Anywhere},
	{"gettext",           CmdGettext,            KeywordScope::Anywhere},
};

}  // namespace velmarin
