// script/script_text.h: the script in memory and its label index.
//
// The whole script is one NUL-terminated Shift-JIS byte string assembled at
// start-up from the numbered text files (0.txt ... 99.txt, 00.txt ... 09.txt)
// or from one scrambled file. Every script position (labels, the call stack,
// saves, the read history) is a byte offset into it.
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

inline constexpr int kFileSlots = 100;
inline constexpr int kMaxLabels = 10000;
inline constexpr uint8_t kScrambleKeyZat = 0x2B;  // velmscn.zat
inline constexpr uint8_t kScrambleKeyDat = 0x84;  // velmscn.dat, also the log files

struct LabelEntry {
	int32_t position;  // where execution continues after a jump
	std::string name;  // without '*', lower case
};

// A list of names reached (labels or files), kept upper-cased with '/' as '\'.
struct NameLog {
	std::vector<std::string> names;
	std::unordered_map<std::string, int, NameHash, std::equal_to<>> index;
	bool on = false;   // filelog / labellog: read at start and kept in its file
	std::string path;  // the log file as the engine forms it (savedir sets it)
	bool operator==(const NameLog &o) const { return names == o.names; }
};
inline NameLog NamedLog(const char *path) {
	NameLog log;
	log.path = path;
	return log;
}
void NameLogAdd(NameLog &log, std::string_view name);
bool NameLogContains(const NameLog &log, std::string_view name);

struct ScriptText {
	std::string text;  // the script; text[length] is the terminating NUL
	int32_t pos = 0;   // scriptPos: the next byte to interpret
	std::array<int32_t, kFileSlots> fileEnds{};
	std::array<std::string, kFileSlots> slotNames;  // the file read for each slot, or empty
	bool numberedFiles = true;
	std::string scrambledName;  // the scrambled file read, when not numbered
	std::vector<LabelEntry> labels;
	std::unordered_map<std::string, int, NameHash, std::equal_to<>> labelRow;  // name -> row
	NameLog labelLog = NamedLog("Velmllog.dat");
	NameLog fileLog = NamedLog("Velmflog.dat");  // files loaded (pictures, sounds), kept in Velmflog.dat
	// The offset after every line feed, in order: the line of a position by
	// binary search. Built at every load (BuildLineTable).
	std::vector<int32_t> lineStarts;

	int32_t Length() const { return static_cast<int32_t>(text.size()) - 1; }
	const char *At(int32_t p) const { return text.data() + p; }
	uint8_t Byte(int32_t p) const { return static_cast<uint8_t>(text[p]); }
	uint8_t Peek() const { return static_cast<uint8_t>(text[pos]); }
};

// The folder holds a script: a numbered file or one of the scrambled files.
bool GameHasScript();

// Assembles the script from the working folder and applies the header
// directives (screen size, global-variable border).
void LoadScript(Engine &e);

// Fills the label index; fatal on a duplicate label or too many labels.
void BuildLabelIndex(ScriptText &script);

// Jumps to a label (name without '*', any case) and logs it; fatal when absent.
void GotoLabel(ScriptText &script, std::string_view name);
bool LabelExists(const ScriptText &script, std::string_view name);
// Finds a label's row; -1 when absent.
int FindLabel(const ScriptText &script, std::string_view name);

// Reads a label operand at pos ('*name', or a string expression starting
// with '*'); returns the name without '*' (as written: case kept). The view
// form points into the script or into `scratch`.
std::string ReadLabelName(Engine &e);
std::string_view ReadLabelName(Engine &e, std::string &scratch);

// Fills lineStarts from the text (LoadScript calls it).
void BuildLineTable(ScriptText &script);

// The file and line of a position as the fatal report names them: the slot's
// file as read ("N.txt" or "0N.txt"), or the scrambled file with its lines
// counted from its start; `slot` is the numbered slot, -1 for a scrambled
// script, and `lineStart` the offset where the position's line begins. A
// position past the last file is placed at that file's end (`at`).
struct ScriptPlace {
	std::string fileName;
	int slot = -1;
	int line = 0;
	int32_t lineStart = 0;
	int32_t at = 0;
};
ScriptPlace PlaceOf(const ScriptText &script, int32_t position);

// The fatal report's location: "N.txt line:L\n" and the context lines.
struct ScriptLocation {
	std::string fileName;
	int line = 0;
	std::string context;
};
ScriptLocation LocateForReport(const ScriptText &script, int32_t position);

}  // namespace velmarin
