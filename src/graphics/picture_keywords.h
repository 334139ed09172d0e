// graphics/picture_keywords.h: the keywords of picture loading.
#pragma once
#include "graphics/picture_loader.h"
#include "graphics/picture_plugins.h"
#include "script/keywords.h"

namespace velmarin {

inline constexpr KeywordEntry kPictureKeywords[] = {
	// name        handler        scope
	{"jpegmode",   CmdJpegmode,   KeywordScope::DefineOnly},
	{"spi",        CmdSpi,        KeywordScope::DefineOnly},
	{"transmode",  CmdTransmode,  KeywordScope::DefineOnly},
};

}  // namespace velmarin
