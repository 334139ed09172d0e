// plugins/plugin_keywords.h: the keywords of the plug-in interface.
#pragma once
#include "plugins/plugins.h"
#include "script/keywords.h"

namespace velmarin {

inline constexpr KeywordEntry kPluginKeywords[] = {
	// name            handler            scope
	{"setlayer",       CmdSetlayer,       KeywordScope::DefineOnly},
	{"layermessage",   CmdLayermessage,   KeywordScope::Anywhere},
	{"exec_dll",       CmdExecDll,        KeywordScope::Anywhere},
};

}  // namespace velmarin
