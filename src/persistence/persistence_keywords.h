// persistence/persistence_keywords.h: the keywords of save slots and global files.
#pragma once
#include "persistence/global_commands.h"
#include "script/keywords.h"

namespace velmarin {

inline constexpr KeywordEntry kPersistenceKeywords[] = {
	// name              handler            scope
	{"globalon",         CmdGlobalon,       KeywordScope::DefineOnly},
	{"filelog",          CmdFilelog,        KeywordScope::DefineOnly},
	{"labellog",         CmdLabellog,       KeywordScope::DefineOnly},
	{"kidokuskip",       CmdKidokuskip,     KeywordScope::DefineOnly},
	{"savedir",          CmdSavedir,        KeywordScope::DefineOnly},
	{"errorsave",        CmdErrorsave,      KeywordScope::DefineOnly},
	{"noloaderror",      CmdNoloaderror,    KeywordScope::DefineOnly},
	{"loadgosub",        CmdLoadgosub,      KeywordScope::DefineOnly},
	{"savenumber",       CmdSavenumber,     KeywordScope::DefineOnly},
};

}  // namespace velmarin
