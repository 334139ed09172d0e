// script/executor.h: the statement loop and the dispatcher.
//
// RunStatements runs the *define section (define mode) and then the game,
// one statement at a time: commands are dispatched by keyword (user commands
// first, then the keyword table), other lines are display text.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace velmarin {

struct Engine;

struct Executor {
	bool defineMode = false;
	bool gameReached = false;           // set by game: define mode ends
	std::vector<std::string> userCommands;  // defsub names, lower case, in order
	std::string rgosubLabel;            // rgosub: the right button calls this label
	int rightClickMode = 0;
	std::string labelScratch;           // reused for label lines run into
	std::string statementBuffer;        // reused for each display-text statement
	// The debug window's trace of variable reads; null while it is closed.
	void (*readTrace)(Engine &e, const std::string &line) = nullptr;
};

// Runs statements until the define section ends (define mode), the quit flag
// or the re-initialisation request.
void RunStatements(Engine &e, bool defineMode);
// Runs one command statement whose keyword has been read.
void Dispatch(Engine &e, std::string_view token, bool defineMode);
// Every per-game state to its reset value; execution at *start.
void EngineReset(Engine &e);

void CmdDefsub(Engine &e);
void CmdGame(Engine &e);

}  // namespace velmarin
