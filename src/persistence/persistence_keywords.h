// persistence/persistence_keywords.h: the keywords of save slots and global files.
#pragma once
#include "persistence/global_commands.h"
#include "persistence/save_commands.h"
#include "persistence/slot_menu.h"
#include "script/keywords.h"

namespace velmarin {

// Ties the script words for save settings, slots and screenshots to their handlers, with the scope
// each is declared for: the settings from globalon to savename are DefineOnly, the rest Anywhere.
// An entry has no operand list because handlers read their own operands from the script, as
// CmdSavegame2 does with number, comma and name. KeywordCaptureDeferral compares names by exact
// spelling and finds none of these in its lists, so each gives Never; a new keyword gets that too
// unless listed there. Screenshot words share one picture: getscreenshot fills it, savescreenshot
// writes and drops it, savescreenshot2 keeps it.
inline constexpr KeywordEntry kPersistenceKeywords[] = {
	// name              handler            scope
	{"globalon",         CmdGlobalon,       KeywordScope::DefineOnly},
	{"filelog",          CmdFilelog,        KeywordScope::DefineOnly},
	{"labellog",         CmdLabellog,       KeywordScope::DefineOnly},
	{"kidokuskip",       CmdKidokuskip,     KeywordScope::DefineOnly},
	{"savedir",          CmdSavedir,        KeywordScope::DefineOnly},
	{"errorsave",        CmdErrorsave,      KeywordScope::DefineOnly},
	{"loadgosub",        CmdLoadgosub,      KeywordScope::DefineOnly},
	{"savenumber",       CmdSavenumber,     KeywordScope::DefineOnly},
	{"savename",         CmdSavename,       KeywordScope::DefineOnly},
	{"savegame",         CmdSavegame,       KeywordScope::Anywhere},
	{"savegame2",        CmdSavegame2,      KeywordScope::Anywhere},
	{"loadgame",         CmdLoadgame,       KeywordScope::Anywhere},
	{"reset",            CmdReset,          KeywordScope::Anywhere},
	{"saveon",           CmdSaveon,         KeywordScope::Anywhere},
	{"saveoff",          CmdSaveoff,        KeywordScope::Anywhere},
	{"savefileexist",    CmdSavefileexist,  KeywordScope::Anywhere},
	{"getsavestr",       CmdGetsavestr,     KeywordScope::Anywhere},
	{"savetime",         CmdSavetime,       KeywordScope::Anywhere},
	{"savetime2",        CmdSavetime2,      KeywordScope::Anywhere},
	{"getscreenshot",    CmdGetscreenshot,  KeywordScope::Anywhere},
	{"savescreenshot",   CmdSavescreenshot, KeywordScope::Anywhere},
	{"savescreenshot2",  CmdSavescreenshot2, KeywordScope::Anywhere},
	{"deletescreenshot", CmdDeletescreenshot, KeywordScope::Anywhere},
};

}  // namespace velmarin
