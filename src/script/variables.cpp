// script/variables.cpp: the variable store, limits, arrays and aliases.
#include "script/variables.h"

#include <algorithm>

#include "app/engine.h"
#include "app/hooks.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "script/operands.h"

namespace velmarin {
namespace {
// Keeps the script's numbered variables in one VariableStore and adds the arrays, limits and
// aliases declared beside them. NumericVar and StringVar end in this fatal report when a number
// lies outside the store; ApplyLimits indexes directly, relying on CmdIntlimit having passed its
// numbers through that check. CmdDim and ReadArrayRef share ReadIndices: the first turns the
// bracketed values into bounds and zeroed elements, the second turns them into one offset into
// those elements. ClearLocals and ClearGlobals split the values at the global border, while
// ClearDeclarations drops declarations and leaves the values.
[[noreturn]] void OutOfRange(int32_t number) {
	// Our choice: a variable number outside the store is a fatal error.
	ReportFatal(Sj("エラー"), SjFormat("変数番号%dは範囲外です。", number));
}
}  // namespace

int32_t &NumericVar(VariableStore &vars, int32_t number) {
	if (number < 0 || number >= kVariableCount) OutOfRange(number);
	return vars.numeric[number];
}

std::string &StringVar(VariableStore &vars, int32_t number) {
	if (number < 0 || number >= kVariableCount) OutOfRange(number);
	return vars.string[number];
}

void SetNumericLimited(VariableStore &vars, int32_t number, int32_t value) {
	// The store comes first, because ApplyLimits clamps what is already in the variable.
	NumericVar(vars, number) = value;
	ApplyLimits(vars);
}

void ApplyLimits(VariableStore &vars) {
	for (int n : vars.limited) {
		const VariableLimit &l = vars.limit[n];
		// Without an upper limit the entry is skipped whole, so its lower bound has no effect
		// either.
		if (l.upper == kNoUpperLimit) continue;
		int32_t &v = vars.numeric[n];
		// With lower 10 and upper 5, a stored 7 becomes 5 here and then 10.
		if (v > l.upper) v = l.upper;
		if (v < l.lower) v = l.lower;  // the lower bound is applied last
	}
}

void ClearLocals(VariableStore &vars) {
	// With a border of 200 this clears 0 to 199. The second test stops a border beyond the store
	// from running past the arrays; a negative border clears nothing.
	for (int i = 0; i < vars.globalBorder && i < kVariableCount; ++i) {
		vars.numeric[i] = 0;
		vars.string[i].clear();
	}
}

void ClearGlobals(VariableStore &vars) {
	// A negative border is raised to 0, so the whole store then counts as global.
	for (int i = std::max(vars.globalBorder, 0); i < kVariableCount; ++i) {
		vars.numeric[i] = 0;
		vars.string[i].clear();
	}
}

void ClearDeclarations(VariableStore &vars) {
	vars.limit.fill(VariableLimit{});
	vars.limited.clear();
	// ArrayDef pointers taken earlier, including those in an ArrayElementRef, dangle after this.
	vars.arrays.clear();
	vars.numericAliases = {};
	vars.stringAliases = {};
}

// [SECTION] Arrays

namespace {

// The pointer stays good only until the list of arrays changes. CmdDim refuses a second array with
// the same number, so the first match is the only one.
ArrayDef *FindArray(VariableStore &vars, int32_t number) {
	for (ArrayDef &a : vars.arrays)
		if (a.number == number) return &a;
	return nullptr;
}

// Reads "[expr]" groups; stops at the first byte that is not '['.
int ReadIndices(Engine &e, int32_t (&out)[kMaxArrayDimensions + 1]) {
	ScriptText &s = e.script;
	int count = 0;
	while (s.Peek() == '[') {
		++s.pos;
		int32_t v = ReadExpression(e);
		SkipBlanks(s);
		if (s.Peek() != ']') ReportFatalU8("エラー", "配列変数指定が間違っています。");
		++s.pos;
		// One group more than the maximum still fits in `out`, which lets callers see a count of
		// 21 and reject it themselves; the 22nd group stops here, before the write.
		if (count > kMaxArrayDimensions) ReportFatalU8("エラー", "配列の添字指定が間違っています。");
		out[count++] = v;
	}
	return count;
}

}  // namespace

ArrayElementRef ReadArrayRef(Engine &e, bool rowForm) {
	int32_t number = ReadNumericTerm(e);
	SkipBlanks(e.script);
	int32_t index[kMaxArrayDimensions + 1];
	int count = ReadIndices(e, index);
	ArrayDef *a = FindArray(e.vars, number);
	int dims = a ? static_cast<int>(a->bounds.size()) : -1;
	// A row reference to a two-dimensional array must give exactly one index.
	if (!a || count != (rowForm ? dims - 1 : dims)) ReportFatalU8("エラー", "配列の添字指定が間違っています。");
	size_t offset = 0;
	for (int k = 0; k < dims; ++k) {
		// In row form the missing last index counts as 0, the start of the row.
		int32_t i = k < count ? index[k] : 0;
		// Mended: a negative index is out of range too, not a read before the array.
		if (i > a->bounds[k] || i < 0)
			ReportFatal(Sj("エラー"), SjFormat("配列の添字が宣言された範囲を超えています（第%d次元 最大値%d 指定値%d）",
			                                   k + 1, a->bounds[k], i));
		// Each step multiplies by the size of the dimension, which is its bound plus one. For
		// bounds 2 and 3, indices [1][2] give 0 * 3 + 1 = 1, then 1 * 4 + 2 = 6.
		offset = offset * (static_cast<size_t>(a->bounds[k]) + 1) + static_cast<size_t>(i);
	}
	return ArrayElementRef{a, offset};
}

void CmdDim(Engine &e) {
	ScriptText &s = e.script;
	SkipBlanks(s);
	if (s.Peek() != '?') ReportFatalU8("エラー", "Dim文の第一引数は~数字です。");
	++s.pos;
	int32_t number = ReadNumericTerm(e);
	SkipBlanks(s);
	int32_t bounds[kMaxArrayDimensions + 1];
	int count = ReadIndices(e, bounds);
	if (FindArray(e.vars, number)) ReportFatalU8("エラー", "配列変数の二重宣言です。");
	// Our choice: an array needs one to 20 dimensions, bounds of 0 or more and
	// at most 2^26 elements; anything else is one fatal line.
	constexpr uint64_t kMaxElements = uint64_t{1} << 26;
	// Bounds 2 and 3 make 3 * 4 = 12 elements. A negative bound turns the product into 0, which
	// stays 0 and is refused below. The loop stops once the product passes 2^26, so one more
	// factor of at most 2^31 cannot overflow 64 bits.
	uint64_t elements = count > 0 ? 1 : 0;
	for (int k = 0; k < count && elements <= kMaxElements; ++k)
		elements = bounds[k] < 0 ? 0 : elements * (static_cast<uint64_t>(bounds[k]) + 1);
	// Our choice: all arrays together hold at most 2^28 elements (1 GiB).
	constexpr uint64_t kMaxTotalElements = uint64_t{1} << 28;
	uint64_t total = 0;
	for (const ArrayDef &other : e.vars.arrays) total += other.elements.size();
	if (count == 0 || count > kMaxArrayDimensions || elements == 0 || elements > kMaxElements ||
	    total + elements > kMaxTotalElements)
		ReportFatalU8("エラー", "配列の大きさが間違っています。");
	if (static_cast<int>(e.vars.arrays.size()) >= kMaxArrays) ReportFatalU8("エラー", "配列が多すぎます。");
	ArrayDef a;
	a.number = number;
	a.bounds.assign(bounds, bounds + count);
	// Zero-filled, so elements can be read before anything is stored in them.
	a.elements.assign(elements, 0);
	e.vars.arrays.push_back(std::move(a));
}

// [SECTION] Limits and aliases

void CmdIntlimit(Engine &e) {
	int32_t number = ReadNumericTerm(e);
	ExpectComma(e.script);
	int32_t lower = ReadExpression(e);
	ExpectComma(e.script);
	int32_t upper = ReadExpression(e);
	// Must come before limit[number] is indexed. The current value is not clamped here; that waits
	// for the next ApplyLimits.
	NumericVar(e.vars, number);  // range check
	e.vars.limit[number] = VariableLimit{lower, upper};
	// A repeated intlimit replaces the bounds but lists the number once, so ApplyLimits does not
	// visit it twice.
	if (std::find(e.vars.limited.begin(), e.vars.limited.end(), number) == e.vars.limited.end())
		e.vars.limited.push_back(number);
}

namespace {
template <typename Value>
void AddAlias(AliasTable<Value> &table, std::string name, Value value) {
	// The index is the size before the entry is appended, and `name` is copied here before the
	// next line moves it away, so these two lines cannot be swapped.
	table.first.emplace(name, table.entries.size());
	table.entries.emplace_back(std::move(name), std::move(value));
}
}  // namespace

void CmdNumalias(Engine &e) {
	AliasTable<int32_t> &t = e.vars.numericAliases;
	if (static_cast<int>(t.entries.size()) >= kMaxAliases) ReportFatalU8("エラー", "数字エイリアスが多すぎます。");
	Token name;
	ReadToken(e.script, name);
	if (t.Find(name.View())) ReportFatal(Sj("エラー"), SjFormat("数字エイリアス%sが二重定義されています。", name.text));
	ExpectComma(e.script);
	// The alias is added only after its value has been read, so the name is not yet in the table
	// during that read.
	int32_t value = ReadExpression(e);
	AddAlias(t, std::string(name.View()), value);
}

void CmdStralias(Engine &e) {
	AliasTable<std::string> &t = e.vars.stringAliases;
	if (static_cast<int>(t.entries.size()) >= kMaxAliases) ReportFatalU8("エラー", "文字列エイリアスが多すぎます。");
	Token name;
	ReadToken(e.script, name);
	if (t.Find(name.View()))
		ReportFatal(Sj("エラー"), SjFormat("文字列エイリアス%sが二重定義されています。", name.text));
	ExpectComma(e.script);
	std::string value = ReadStringExpr(e);
	AddAlias(t, std::string(name.View()), std::move(value));
}

void CmdDefinereset(Engine &e) {
	// The global files first, so the re-read of gloval.sav keeps globals just set.
	WriteGlobalFiles(e);
	StopAllSound(e);
	// Only raises a request; no variable or declaration is cleared in this command.
	e.app.reinitRequest = true;
}

}  // namespace velmarin
