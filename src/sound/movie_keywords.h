// sound/movie_keywords.h: the keywords of the movie commands.
#pragma once
#include "script/keywords.h"
#include "sound/movie.h"

namespace velmarin {

inline constexpr KeywordEntry kMovieKeywords[] = {
	// name        handler       scope
	{"avi",        CmdAvi,       KeywordScope::Anywhere},
	{"mpegplay",   CmdMpegplay,  KeywordScope::Anywhere},
	{"mpegplay2",  CmdMpegplay2, KeywordScope::Anywhere},
	{"movie",      CmdMovie,     KeywordScope::Anywhere},
	{"swf",        CmdSwf,       KeywordScope::Anywhere},
};

}  // namespace velmarin
