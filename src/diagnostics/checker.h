// diagnostics/checker.h: `velmarin --check`: the script's problems found
// without playing it.
//
// The script is loaded as a run loads it; no statement runs, no plug-in is
// loaded, no window opens and nothing is written. Found: labels jumped to
// that do not exist, labels defined twice, commands the engine does not know,
// define-only commands used in the game, and files (pictures, sounds, movies,
// voices) named by a string literal that neither the game folder nor its
// archives hold.
#pragma once
#include <string>
#include <vector>

namespace velmarin {

struct Engine;

struct CheckProblem {
	std::string kind;     // missing-label, unknown-command, missing-file, define-only, duplicate-label
	std::string file;     // as the fatal report names it
	int line = 0;
	std::string name;     // Shift-JIS
	std::string text;     // the message, Shift-JIS
	std::string command;  // missing-label and missing-file: the statement's keyword
	std::string firstFile;  // duplicate-label: the first definition
	int firstLine = 0;
	int32_t pos = 0;
};

// The problems of the loaded script (Engine::script), in script order.
std::vector<CheckProblem> CheckScript(Engine &e);

// The whole --check run in the working folder: loads the script, writes the
// problems (JSON lines on stdout and readable lines on stderr when `json`,
// else readable lines on stdout) and returns the exit code: 0 none, 1 some,
// 2 no script.
int RunCheck(Engine &e, const std::string &gameFolder, bool json);

}  // namespace velmarin
