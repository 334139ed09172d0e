// app/shell.h: start-up, the run loop, shutdown and the shell's commands.
//
// main() parses the command line, then calls RunEngine, which performs the
// initialisation steps, the run loop and the shutdown, and returns the exit
// code: 0 the game ended, 1 a fatal error, 2 a start-up failure, 3 a timeout.
#pragma once
#include <string>


namespace velmarin {

struct Engine;

struct RunRequest {
	std::string gameFolder;  // host path
	bool printText = false;
	bool trace = false;  // --trace: every command and read as a JSON line
	bool noStatementCache = false;  // --no-statement-cache: every statement read from the text
	std::string fontFile;  // host path: every face drawn with this file
	std::string dataDir;   // host path (--data-dir); empty: chosen at start
	const char *usage = nullptr;  // shown after the error when a window run finds no script
};

int RunEngine(Engine &e, const RunRequest &request);

// The fatal report: file, line and context added to the message, the box shown.
void ShowFatalReport(Engine &e, const std::string &title, const std::string &message);

void CmdCaption(Engine &e);
void CmdEnd(Engine &e);
void CmdVersionstr(Engine &e);
void CmdMinimizewindow(Engine &e);

}  // namespace velmarin
