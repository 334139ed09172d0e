// script/statement_cache.h: decoded forms of command statements.
//
// The first time a command statement runs in game mode it is also decoded:
// its handler and each operand (variable references with constant or
// computed numbers, array elements, literals and aliases as constants,
// expressions as postfix code, labels resolved to their rows). Later runs of
// the statement at that position run the decoded form: nothing is read from
// the text again.
//
// A decoded form does what the text readers would: it leaves scriptPos where
// they leave it. When it meets anything the text readers would report (a
// variable number out of range, a division by zero, a missing label, a full
// call stack, ...) it undoes what it stored and returns false; the statement
// then runs from its text, which reports the error with the same file, line
// and context at the same moment. A statement the decoder cannot follow
// (a syntax error, an operand form without a decoded form) keeps running from
// its text.
//
// The forms are valid while the script, the aliases, the arrays, the labels
// and the user commands stay as they are: all of these change only in define
// mode, which is never decoded and drops every form when it starts (the
// script is read again by definereset). The one thing that rewrites script
// text is the text tag "【...】" of display text with bracket names (to
// "[[...]]"); a command can cover those bytes only when a jump lands inside
// it (jumpf's '~' in a literal), so every rewrite drops the forms too.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velmarin {

struct Engine;
struct KeywordEntry;

// [SECTION] Operands

enum class NumOp : uint8_t {
	Const,  // value
	Var,    // %value, the number known to be in range
	VarAt,  // pops the number, pushes that variable (range checked)
	Array,  // pops `count` indices, pushes element of vars.arrays[value]
	Add,
	Sub,
	Mul,
	Div,
	Mod,
};

struct NumInstr {
	NumOp op;
	uint8_t count = 0;
	int32_t value = 0;
};

// What a numeric expression's code is, for the quick paths of the common ones.
enum class NumShape : uint8_t {
	Const,   // `first`
	Var,     // `first`
	Binary,  // `first` op `second`, each a Const or a Var; op Add, Sub or Mul
	General,
};

// A numeric expression (or term) as postfix code.
struct NumCode {
	std::vector<NumInstr> code;
	NumShape shape = NumShape::General;
	NumInstr first{NumOp::Const}, second{NumOp::Const};
	NumOp op = NumOp::Add;
	bool fallible = false;  // may meet an error at run time
	int maxStack = 0;  // at most kMaxDecodedStack
};
inline constexpr int kMaxDecodedStack = 64;

struct StrPart {
	bool isVar = false;
	std::string literal;
	NumCode number;  // the variable's number
};

// String operands joined by '+'.
struct StrCode {
	std::vector<StrPart> parts;
};

// A label operand: `row` in the label index, or a string expression whose
// value names the label at run time. row -1: the label does not exist.
struct LabelCode {
	bool dynamic = false;
	int row = -1;
	StrCode name;
};

// [SECTION] Statements

struct DecodedStatement;
// Runs the decoded form; false: nothing was changed and the statement must
// run from its text.
using DecodedRun = bool (*)(Engine &e, const DecodedStatement &d);

// One term of an if / notif condition.
struct ConditionTerm {
	bool isString = false;
	uint8_t compare = 0;  // the comparison (control_flow's order), 6: never holds
	NumCode leftNum, rightNum;
	StrCode leftStr, rightStr;
	bool more = false;  // '&' follows
};

struct CallerArgs;

struct DecodedStatement {
	DecodedRun run = nullptr;
	uint8_t hot = 0;  // a form the statement loop runs inline (decoded_hot.h), else 0
	int32_t target = 0, source = 0;  // the hot forms' variable numbers or constant
	const KeywordEntry *keyword = nullptr;  // null: a user command
	int32_t operandPos = 0;                 // after the keyword and its blanks
	int32_t endPos = 0;                     // where the text readers leave scriptPos
	int32_t altPos = -1;                    // a second end: the line skipped, the loop skipped
	int32_t kind = 0;                       // per command: the target's form, a count
	int32_t array = -1;                     // an array target: its row in vars.arrays
	int32_t count = 0;                      // and its number of indices
	std::string name;                       // a user command's name
	std::array<NumCode, 4> nums;
	std::array<StrCode, 2> strs;
	LabelCode label;
	std::vector<ConditionTerm> terms;
	// getparam: the parameter list, and its last caller's decoded arguments.
	std::vector<uint8_t> paramKinds;
	std::vector<NumCode> params;  // getparam: each parameter's variable number; mov3 ... mov10: the numbers
	bool constantParams = false;  // every parameter a numeric variable of constant number
	mutable int32_t lastCaller = -1;
	mutable const CallerArgs *lastArgs = nullptr;
};

// A user command's arguments at one caller position, as getparam reads
// them; null entries in the cache: the text must be read.
struct CallerArgs {
	std::vector<NumCode> nums;  // per parameter: the number (%) or the variable number (i%, s%)
	std::vector<StrCode> strs;  // per parameter: the string ($)
	std::vector<std::string> labelNames;  // per parameter: "*name" when a label was passed
	std::vector<uint8_t> isLabel;
	int32_t endPos = 0;
	bool numbersOnly = false;  // numeric arguments that cannot fail
};

struct StatementCache {
	std::unordered_map<int32_t, std::unique_ptr<DecodedStatement>> forms;  // null: not decodable
	std::unordered_map<uint64_t, std::unique_ptr<CallerArgs>> callerArgs;
	// Labels the decoded jumps have added to the label log (by row), and the
	// log's size then (see JumpToRow).
	std::vector<uint8_t> loggedRows;
	size_t logSize = 0;
};

// The decoded form of the statement at `start` (made now when there is
// none); null when it has none. `keyword` null: the user command `name`.
const DecodedStatement *FindOrDecode(Engine &e, int32_t start, int32_t operandPos, const KeywordEntry *keyword,
                                     std::string_view name);
// Runs the statement from its text (the decoded form gave up).
void RunFromText(Engine &e, const DecodedStatement &d);
// Drops every decoded form (and the dispatch memo).
void DropDecodedStatements(Engine &e);

// The caller's arguments for getparam, decoded at first use.
const CallerArgs *FindOrDecodeCallerArgs(Engine &e, const DecodedStatement &d, int32_t caller);

// Evaluation of operands; false: an error the text reader reports.
bool EvalNumSlow(Engine &e, const NumCode &c, int32_t &out);
bool EvalStrSlow(Engine &e, const StrCode &c, std::string &scratch, std::string_view &out);
bool EvalLabel(Engine &e, const LabelCode &c, int &row);
void JumpToRow(Engine &e, int row);

}  // namespace velmarin
