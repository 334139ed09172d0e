// script/operands.h: the readers of command operands.
//
// The script is not tokenised in advance: each handler reads its operands at
// scriptPos through these readers, which advance past what they consumed and,
// unless said otherwise, past the blanks that follow.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace velmarin {

struct Engine;
struct ScriptText;

inline constexpr int kMaxTokenLength = 254;
inline constexpr int kMaxLiteralLength = 2046;

// A keyword or name: letters, '_' and (after the first) digits, lower case.
struct Token {
	char text[kMaxTokenLength + 2];
	int length = 0;
	std::string_view View() const { return std::string_view(text, length); }
	bool Empty() const { return length == 0; }
};

// The readers call each other for nested operands (%%5, ?0[?1[2]], file
// conditions inside file conditions, parentheses). Script lines have no
// length limit, so the nesting is bounded: deeper than this is the reader's
// own syntax error, never an overflow of the stack.
inline constexpr int kMaxReaderNesting = 256;

// Held by a reader for one level of nesting; fatal (title, message in UTF-8)
// past kMaxReaderNesting levels.
class ReaderNesting {
public:
	ReaderNesting(Engine &e, const char *titleUtf8, const char *messageUtf8);
	~ReaderNesting() { --depth_; }
	ReaderNesting(const ReaderNesting &) = delete;
	ReaderNesting &operator=(const ReaderNesting &) = delete;

private:
	int &depth_;
};

inline bool IsBlank(uint8_t b) { return b == ' ' || b == '\t'; }

void SkipBlanks(ScriptText &script);
void SkipBlanksAndLineFeeds(ScriptText &script);
// Blanks, one ',', blanks; fatal when the ',' is missing.
void ExpectComma(ScriptText &script);
// Blanks, a token, blanks. A byte that cannot start a token gives an empty token.
void ReadToken(ScriptText &script, Token &out);
// Reads a token at `pos` without skipping blanks first or after (the label index).
void ReadTokenAt(const ScriptText &script, int32_t &pos, Token &out);

// One numeric term: %var, ?arr[...], a decimal number or a numeric alias.
int32_t ReadNumericTerm(Engine &e);
// A numeric expression.
int32_t ReadExpression(Engine &e);

// One string operand. The result may point into the script, into a variable
// or into `scratch`; it stays valid until the script, the variable or
// `scratch` changes. A plain literal is read without copying.
std::string_view ReadStringOperand(Engine &e, std::string &scratch);
// String operands joined by '+'.
std::string_view ReadStringExpr(Engine &e, std::string &scratch);
// The same, as an owned copy.
std::string ReadStringExpr(Engine &e);

// Variable references: '%' then the variable number; '$' then the number.
// Each returns -1 without consuming anything when the byte is not the mark.
int32_t ReadNumericVarRef(Engine &e);
int32_t ReadStringVarRef(Engine &e);

// #rrggbb: the six bytes after the '#'; fatal when one is not a hex digit.
int32_t ParseColour(std::string_view sixDigits);

}  // namespace velmarin
