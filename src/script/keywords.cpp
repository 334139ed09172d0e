// script/keywords.cpp: the merged lookup of every keyword table (the list of
// tables is the application's: app/keyword_tables.cpp).
#include "script/keywords.h"

#include <unordered_map>

namespace velmarin {
namespace {

// Keywords are short: a cheap hash of the bytes serves better than the
// library's general one on the statement loop's path.
struct KeywordHash {
	size_t operator()(std::string_view s) const {
		uint32_t h = 2166136261u;
		for (char c : s) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
		return h;
	}
};

struct MergedKeywords {
	std::unordered_map<std::string_view, const KeywordEntry *, KeywordHash> byName;
	MergedKeywords() {
		for (std::span<const KeywordEntry> table : AllKeywordTables())
			for (const KeywordEntry &k : table) byName.emplace(k.name, &k);
	}
};

}  // namespace

const KeywordEntry *FindKeyword(std::string_view name, bool inDefine) {
	static const MergedKeywords merged;
	auto it = merged.byName.find(name);
	if (it == merged.byName.end()) return nullptr;
	if (it->second->scope == KeywordScope::DefineOnly && !inDefine) return nullptr;
	return it->second;
}

}  // namespace velmarin
