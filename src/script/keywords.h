// script/keywords.h: the one keyword table of the engine.
//
// Each topic keeps its own table of KeywordEntry rows beside its handlers;
// AllKeywordTables() in app/keyword_tables.cpp lists them, and the dispatcher merges
// them once into one lookup by name.
#pragma once
#include <span>
#include <string_view>

namespace velmarin {

struct Engine;
using KeywordHandler = void (*)(Engine &e);

enum class KeywordScope : uint8_t {
	Anywhere,
	DefineOnly,  // recognised only while the *define section runs
};

struct KeywordEntry {
	const char *name;  // lower case
	KeywordHandler handler;
	KeywordScope scope;
};

// The keyword of that (lower-case) name, or nullptr. Define-only keywords are
// found only when inDefine is true.
const KeywordEntry *FindKeyword(std::string_view name, bool inDefine);

// Every table, for the merged lookup and for tests (app/keyword_tables.cpp).
std::span<const std::span<const KeywordEntry>> AllKeywordTables();

}  // namespace velmarin
