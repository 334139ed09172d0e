// script/executor.h: the statement loop and the dispatcher.
//
// RunStatements runs the *define section (define mode) and then the game,
// one statement at a time: commands are dispatched by keyword (user commands
// first, then the keyword table), other lines are display text.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/statement_cache.h"

namespace velmarin {

struct Engine;

struct KeywordEntry;

// Whether a save point before a keyword may leave its capture until a save
// or a fatal report asks for it: the statement leaves the page empty, so the
// next statement takes the next save point; it never waits, so no save can
// come inside it; and it changes the state only after its last operand is
// read, so a fatal report inside it finds the state of the save point.
enum class CaptureDeferral : uint8_t {
	Never,
	// It changes only variables, the call stack and the position, or draws
	// into the display picture (drawsp and its kin also store the sprite's
	// cell and alpha).
	Always,
	// It moves sprites or changes their alpha (msp, amsp), after erasing the
	// text window, which may run the window's effect: it defers only while
	// that erase would do nothing.
	WhileWindowStays,
};

// What a command statement at a script position dispatched to last time:
// the statement loop runs a loop's commands without reading and looking up
// their keywords again.
// The simplest decoded forms (a hot form that cannot fail) are copied in,
// so that the loop runs them from the memo alone.
struct DispatchMemo {
	int32_t pos = -1;     // the statement's first byte; -1: empty
	uint8_t hot = 0;      // the decoded form's hot form (decoded_hot.h)
	uint8_t compare = 0;  // and its comparison (an if)
	CaptureDeferral deferral = CaptureDeferral::Never;       // may a save point before it defer its capture
	int32_t target = 0, source = 0, endPos = 0, altPos = 0;  // a hot form's that cannot fail
	int32_t operandPos = 0;                                  // after the keyword and its blanks
	const KeywordEntry *keyword = nullptr;                   // null: a user command (run only by `decoded`)
	const DecodedStatement *decoded = nullptr;  // its decoded form, if it has one
};
inline constexpr size_t kDispatchMemoSize = 4096;

struct Executor {
	bool defineMode = false;
	bool gameReached = false;           // set by game: define mode ends
	std::vector<std::string> userCommands;  // defsub names, lower case, in order
	std::string rgosubLabel;            // rgosub: the right button calls this label
	int rightClickMode = 0;
	std::string labelScratch;           // reused for label lines run into
	std::array<DispatchMemo, kDispatchMemoSize> dispatchMemo;
	std::string statementBuffer;        // reused for each display-text statement
	int readerNesting = 0;              // levels of nested operands being read (ReaderNesting)
	// The debug window's trace of variable reads; null while it is closed.
	void (*readTrace)(Engine &e, const std::string &line) = nullptr;
	// Commands are traced (debug window open, or --trace): every command
	// statement then goes through Dispatch.
	bool traceCommands = false;
	// The decoded forms of command statements (statement_cache.h), and
	// whether they are used (--no-statement-cache turns them off).
	StatementCache statementCache;
	bool decodeStatements = true;
};

// Runs statements until the define section ends (define mode), the quit flag
// or the re-initialisation request.
void RunStatements(Engine &e, bool defineMode);
// What a command token names: a user command (defsub, looked for first
// unless the token starts with '_', which is dropped), a built-in keyword
// (define-only ones only in define mode), or nothing known. Every path that
// runs a command statement resolves it here.
struct ResolvedStatement {
	enum Kind { UserCommand, Keyword, Unknown } kind;
	const KeywordEntry *keyword;  // for Keyword
	std::string_view name;        // the token without its '_'
};
ResolvedStatement ResolveStatement(const Engine &e, std::string_view token, bool defineMode);
// Runs one command statement whose keyword has been read.
void Dispatch(Engine &e, std::string_view token, bool defineMode);
// Every per-game state to its reset value; execution at *start. Defined with
// the rest of the life cycle in app/lifecycle.cpp.
void EngineReset(Engine &e);

void CmdDefsub(Engine &e);
void CmdGame(Engine &e);

}  // namespace velmarin
