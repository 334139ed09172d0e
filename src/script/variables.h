// script/variables.h: the variable store.
//
// One VariableStore lives in Engine::vars. Numbers below the global border are
// local: a game reset clears them and save slots hold them. Numbers from the
// border up are global and persist in gloval.sav. Arrays, aliases and limits
// are declared (normally in *define) and live until the next
// re-initialisation.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/string_hash.h"

namespace velmarin {

struct Engine;

inline constexpr int kVariableCount = 4096;
inline constexpr int kDefaultGlobalBorder = 200;
inline constexpr int32_t kNoUpperLimit = -1;  // so -1 itself cannot be an upper limit
inline constexpr int kMaxArrayDimensions = 20;
inline constexpr int kMaxArrays = 4096;
inline constexpr int kMaxAliases = 10000;

struct VariableLimit {
	int32_t lower = 0;
	int32_t upper = kNoUpperLimit;
	bool operator==(const VariableLimit &) const = default;
};

struct ArrayDef {
	int32_t number = 0;
	std::vector<int32_t> bounds;  // the highest index of each dimension
	std::vector<int32_t> elements;  // row-major: the last index varies fastest
	bool operator==(const ArrayDef &) const = default;
};

// Aliases keep their definition order; a name maps to its first definition.
template <typename Value>
struct AliasTable {
	std::vector<std::pair<std::string, Value>> entries;
	std::unordered_map<std::string, size_t, NameHash, std::equal_to<>> first;
	const Value *Find(std::string_view name) const {
		auto it = first.find(name);
		return it == first.end() ? nullptr : &entries[it->second].second;
	}
	bool operator==(const AliasTable &o) const { return entries == o.entries; }
};

struct VariableStore {
	std::array<int32_t, kVariableCount> numeric{};
	std::array<std::string, kVariableCount> string;  // unset = empty
	std::array<VariableLimit, kVariableCount> limit;
	std::vector<int> limited;  // numbers that ever got limits, for ApplyLimits
	std::vector<ArrayDef> arrays;  // in declaration order
	AliasTable<int32_t> numericAliases;
	AliasTable<std::string> stringAliases;
	int globalBorder = kDefaultGlobalBorder;
	bool operator==(const VariableStore &) const = default;
};

// Checked access: a number outside 0..4095 is a fatal error.
int32_t &NumericVar(VariableStore &vars, int32_t number);
std::string &StringVar(VariableStore &vars, int32_t number);

// Stores into a numeric variable and applies the limits.
void SetNumericLimited(VariableStore &vars, int32_t number, int32_t value);

// After any command stores a number; walks every limited variable, not only
// the one written.
void ApplyLimits(VariableStore &vars);

// Clears numeric and string variables below the global border.
void ClearLocals(VariableStore &vars);

// Clears numeric and string variables from the global border up (when no
// gloval.sav is read).
void ClearGlobals(VariableStore &vars);

// At every (re)initialisation: no limits, no arrays, no aliases.
void ClearDeclarations(VariableStore &vars);

// An element of an array: elements[offset] of `array`.
struct ArrayElementRef {
	ArrayDef *array;
	size_t offset;
	int32_t &Value() const { return array->elements[offset]; }
};

// Reads an array reference at scriptPos (after the '?': the array number,
// then one [index] per dimension). `rowForm` takes one index fewer and gives
// the first element of that row of the last dimension (FillArrayRow).
ArrayElementRef ReadArrayRef(Engine &e, bool rowForm = false);

void CmdDim(Engine &e);
void CmdIntlimit(Engine &e);
void CmdNumalias(Engine &e);
void CmdStralias(Engine &e);
void CmdDefinereset(Engine &e);

}  // namespace velmarin
