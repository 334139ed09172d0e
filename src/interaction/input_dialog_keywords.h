// interaction/input_dialog_keywords.h: the keywords of the input dialog.
#pragma once
#include "interaction/input_dialog.h"
#include "interaction/text_field.h"
#include "script/keywords.h"

namespace velmarin {

inline constexpr KeywordEntry kInputDialogKeywords[] = {
	// name        handler       scope
	{"inputstr",   CmdInputstr,  KeywordScope::Anywhere},
	{"input",      CmdInput,     KeywordScope::Anywhere},
	{"inputnum",   CmdInputnum,  KeywordScope::Anywhere},
	{"textfield",  CmdTextfield, KeywordScope::Anywhere},
};

}  // namespace velmarin
