// script/file_keywords.h: the keywords of file and CSV commands.
#pragma once
#include "script/file_commands.h"
#include "script/keywords.h"

namespace velmarin {

// Binds the script words for file, label and CSV work to their handlers, one row per word, for the
// merged lookup to index by name. Each row has scope Anywhere, so FindKeyword returns it in and
// out of define mode; names must be lower case because that lookup compares bytes exactly.
inline constexpr KeywordEntry kFileKeywords[] = {
	// name          handler          scope
	{"fileexist",    CmdFileexist,    KeywordScope::Anywhere},
	{"labelexist",   CmdLabelexist,   KeywordScope::Anywhere},
	{"readfile",     CmdReadfile,     KeywordScope::Anywhere},
	{"filecreate",   CmdFilecreate,   KeywordScope::Anywhere},
	{"fileremove",   CmdFileremove,   KeywordScope::Anywhere},
	{"csvopen",      CmdCsvopen,      KeywordScope::Anywhere},
	{"csvclose",     CmdCsvclose,     KeywordScope::Anywhere},
	{"csvread",      CmdCsvread,      KeywordScope::Anywhere},
	{"csveof",       CmdCsveof,       KeywordScope::Anywhere},
	{"csvwrite",     CmdCsvwrite,     KeywordScope::Anywhere},
};

}  // namespace velmarin
