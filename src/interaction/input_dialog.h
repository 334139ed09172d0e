// interaction/input_dialog.h: the input dialog (text or a number) and the
// commands that open it.
#pragma once
#include <cstdint>
#include <string>

namespace velmarin {

struct Engine;

inline constexpr size_t kInputTextCapacity = 255;

struct InputRequest {
	std::string prompt;       // Shift-JIS, at most 255 bytes
	std::string defaultText;  // the edit line at first; the result on cancel
	int32_t maxLength = 0;    // bytes; -1: numeric input
	bool fullWidthOnly = false;
	bool customSize = false;
	int32_t dialogWidth = 0, dialogHeight = 0, editWidth = 0, editHeight = 0;  // points
};

// Why an entry is refused: the box's message (UTF-8), or nullptr when it is
// accepted. Checked in this order: empty, too long, not full-width; numeric:
// digits with one leading '-' (empty accepted).
const char *InputRefusal(const InputRequest &request, const std::string &textSjis);
// Every step of two bytes starts with a lead byte.
bool AllFullWidth(const std::string &textSjis);
// The value of an accepted numeric entry: "" and "-" give 0, beyond 32 bits
// it saturates.
int32_t NumericEntryValue(const std::string &textSjis);

// Runs the dialog to its end and returns the result (at most 255 bytes).
std::string RunInputDialog(Engine &e, const InputRequest &request);

// 40005 with trace.927: a variable number, then its value.
void RunVariableSetter(Engine &e);

void CmdInputstr(Engine &e);
void CmdInput(Engine &e);
void CmdInputnum(Engine &e);

}  // namespace velmarin
