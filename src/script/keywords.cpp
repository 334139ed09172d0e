// script/keywords.cpp: the list of every topic's keyword table, merged once
// into one lookup.
#include "script/keywords.h"

#include <unordered_map>

#include "app/dialogs.h"
#include "app/shell.h"
#include "graphics/effect_keywords.h"
#include "graphics/picture_keywords.h"
#include "graphics/scene_keywords.h"
#include "resources/archive_keywords.h"
#include "script/arithmetic.h"
#include "script/control_flow.h"
#include "script/executor_keywords.h"
#include "script/file_commands.h"
#include "script/strings.h"
#include "script/system_commands.h"
#include "script/variables_keywords.h"
#include "text/text_keywords.h"
#include "text/waits.h"

namespace velmarin {
namespace {

const std::span<const KeywordEntry> kTables[] = {
	kShellKeywords,
	kDialogKeywords,
	kExecutorKeywords,
	kVariableKeywords,
	kArithmeticKeywords,
	kStringKeywords,
	kSystemKeywords,
	kFileKeywords,
	kControlFlowKeywords,
	kPictureKeywords,
	kSceneKeywords,
	kEffectKeywords,
	kArchiveKeywords,
	kWaitKeywords,
	kTextKeywords,
};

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
		for (std::span<const KeywordEntry> table : kTables)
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

std::span<const std::span<const KeywordEntry>> AllKeywordTables() { return kTables; }

}  // namespace velmarin
