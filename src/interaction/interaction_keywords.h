// interaction/interaction_keywords.h: the keywords of selections, buttons,
// traps and the input queries.
#pragma once
#include "interaction/buttons.h"
#include "interaction/selection.h"
#include "interaction/system_menu.h"
#include "interaction/traps.h"
#include "script/keywords.h"

namespace velmarin {

// These tables tie each script word to the handler that runs it and to the scope in which the word
// may stand. A handler receives only the engine and reads its own operands from the script, so an
// entry holds no argument pattern. The words of this first table share the selection state: csel
// records a list of options that cselgoto, cselbtn, getcselnum and getcselstr then use by number,
// while the four colour and sound settings are limited to the define section and shape the
// selections run later.
inline constexpr KeywordEntry kSelectionKeywords[] = {
	// name              handler              scope
	{"select",           CmdSelect,           KeywordScope::Anywhere},
	{"selgosub",         CmdSelgosub,         KeywordScope::Anywhere},
	{"selnum",           CmdSelnum,           KeywordScope::Anywhere},
	{"csel",             CmdCsel,             KeywordScope::Anywhere},
	{"cselgoto",         CmdCselgoto,         KeywordScope::Anywhere},
	{"cselbtn",          CmdCselbtn,          KeywordScope::Anywhere},
	{"getcselnum",       CmdGetcselnum,       KeywordScope::Anywhere},
	{"getcselstr",       CmdGetcselstr,       KeywordScope::Anywhere},
	{"selectcolor",      CmdSelectcolor,      KeywordScope::DefineOnly},
	{"menuselectcolor",  CmdMenuselectcolor,  KeywordScope::DefineOnly},
	{"selectvoice",      CmdSelectvoice,      KeywordScope::DefineOnly},
	{"menuselectvoice",  CmdMenuselectvoice,  KeywordScope::DefineOnly},
};

inline constexpr KeywordEntry kSystemMenuKeywords[] = {
	// name              handler              scope
	{"rmenu",            CmdRmenu,            KeywordScope::DefineOnly},
	{"rlookback",        CmdRlookback,        KeywordScope::DefineOnly},
	{"roff",             CmdRoff,             KeywordScope::DefineOnly},
	{"menusetwindow",    CmdMenusetwindow,    KeywordScope::DefineOnly},
	{"rmode",            CmdRmode,            KeywordScope::Anywhere},
	{"systemcall",       CmdSystemcall,       KeywordScope::Anywhere},
};

// Two pairs of words share a handler here: existspbtn runs the code of spbtn, and btntimer that of
// btntime, so a change to either handler reaches both spellings. The words marked DefineOnly are
// btnnowindowerase, usewheel, useescspc and mode_hiyori; the others may stand anywhere. A new word
// needs its handler declared in one of the headers included above.
inline constexpr KeywordEntry kButtonKeywords[] = {
	// name               handler               scope
	{"btndef",            CmdBtndef,            KeywordScope::Anywhere},
	{"btn",               CmdBtn,               KeywordScope::Anywhere},
	{"spbtn",             CmdSpbtn,             KeywordScope::Anywhere},
	{"spbtn2",            CmdSpbtn2,            KeywordScope::Anywhere},
	{"cellcheckspbtn",    CmdCellcheckspbtn,    KeywordScope::Anywhere},
	{"existspbtn",        CmdSpbtn,             KeywordScope::Anywhere},
	{"exbtn",             CmdExbtn,             KeywordScope::Anywhere},
	{"cellcheckexbtn",    CmdCellcheckexbtn,    KeywordScope::Anywhere},
	{"exbtn_d",           CmdExbtnD,            KeywordScope::Anywhere},
	{"textexbtn",         CmdTextexbtn,         KeywordScope::Anywhere},
	{"delbtn",            CmdDelbtn,            KeywordScope::Anywhere},
	{"btncancel",         CmdBtncancel,         KeywordScope::Anywhere},
	{"maskbtn",           CmdMaskbtn,           KeywordScope::Anywhere},
	{"getmouseover",      CmdGetmouseover,      KeywordScope::Anywhere},
	{"btndown",           CmdBtndown,           KeywordScope::Anywhere},
	{"btnarea",           CmdBtnarea,           KeywordScope::Anywhere},
	{"escoutcursor",      CmdEscoutcursor,      KeywordScope::Anywhere},
	{"transbtn",          CmdTransbtn,          KeywordScope::Anywhere},
	{"spclclk",           CmdSpclclk,           KeywordScope::Anywhere},
	{"btnnowindowerase",  CmdBtnnowindowerase,  KeywordScope::DefineOnly},
	{"btntime",           CmdBtntime,           KeywordScope::Anywhere},
	{"btntimer",          CmdBtntime,           KeywordScope::Anywhere},
	{"btntime2",          CmdBtntime2,          KeywordScope::Anywhere},
	{"getbtntimer",       CmdGetbtntimer,       KeywordScope::Anywhere},
	{"btnwait",           CmdBtnwait,           KeywordScope::Anywhere},
	{"btnwait2",          CmdBtnwait2,          KeywordScope::Anywhere},
	{"textbtnwait",       CmdTextbtnwait,       KeywordScope::Anywhere},
	{"selectbtnwait",     CmdSelectbtnwait,     KeywordScope::Anywhere},
	{"tbtnwait",          CmdTbtnwait,          KeywordScope::Anywhere},
	{"gettextbtnstr",     CmdGettextbtnstr,     KeywordScope::Anywhere},
	{"erasetextbtn",      CmdErasetextbtn,      KeywordScope::Anywhere},
	{"isdown",            CmdIsdown,            KeywordScope::Anywhere},
	{"usewheel",          CmdUsewheel,          KeywordScope::DefineOnly},
	{"useescspc",         CmdUseescspc,         KeywordScope::DefineOnly},
	{"mode_hiyori",       CmdModeHiyori,        KeywordScope::DefineOnly},
};

// Besides the traps this table carries the pointer commands and the get... switches. Those
// switches take no operands: each turns on one key group in the button settings, so a script runs
// them ahead of the button wait they are meant for. Unlike the two tables above, this one has no
// DefineOnly word, which lets a script set or change traps, cursor and key switches while it runs.
inline constexpr KeywordEntry kTrapKeywords[] = {
	// name               handler               scope
	{"trap",              CmdTrap,              KeywordScope::Anywhere},
	{"trap2",             CmdTrap2,             KeywordScope::Anywhere},
	{"lr_trap",           CmdLrTrap,            KeywordScope::Anywhere},
	{"lr_trap2",          CmdLrTrap2,           KeywordScope::Anywhere},
	{"r_trap",            CmdRTrap,             KeywordScope::Anywhere},
	{"timertrap",         CmdTimertrap,         KeywordScope::Anywhere},
	{"getmousepos",       CmdGetmousepos,       KeywordScope::Anywhere},
	{"movemousecursor",   CmdMovemousecursor,   KeywordScope::Anywhere},
	{"mousecursor",       CmdMousecursor,       KeywordScope::Anywhere},
	{"getcursor",         CmdGetcursor,         KeywordScope::Anywhere},
	{"getenter",          CmdGetenter,          KeywordScope::Anywhere},
	{"getfunction",       CmdGetfunction,       KeywordScope::Anywhere},
	{"getinsert",         CmdGetinsert,         KeywordScope::Anywhere},
	{"getpage",           CmdGetpage,           KeywordScope::Anywhere},
	{"getpageup",         CmdGetpageup,         KeywordScope::Anywhere},
	{"getskipoff",        CmdGetskipoff,        KeywordScope::Anywhere},
	{"gettab",            CmdGettab,            KeywordScope::Anywhere},
	{"getzxc",            CmdGetzxc,            KeywordScope::Anywhere},
};

}  // namespace velmarin
