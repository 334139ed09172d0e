// diagnostics/debug_window.h: the debug window, the command and read traces,
// step execution and the debug log.
//
// One DebugState lives in Engine::debug, for the whole run: the engine reset
// and save slots leave it alone. While the debug window is open, every
// command the dispatcher runs replaces the window's text with a trace (file,
// line, keyword and the script line), every variable read adds a line below
// it, and with `debuglog` on both go to debuglog.txt. With its box
// "ステップ実行" ticked, the engine stops at a box after every command
// statement. `--trace` writes the same traces as JSON lines on stdout,
// window or not.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace velmarin {

struct Engine;

// The window's text is kept within this many bytes (its newest lines).
inline constexpr size_t kDebugBoxCapacity = 999;

struct DebugState {
	bool open = false;
	std::string boxText;      // Shift-JIS, lines ended by CR LF
	bool stepTicked = false;  // the box "ステップ実行"
	bool logToFile = false;   // debuglog: off at start and at every re-initialisation
	bool traceJson = false;   // --trace
	bool changed = false;     // the window must be drawn again at the next tick
	bool logWarned = false;   // an unwritable debuglog.txt was reported once
};

// Opens the window (nothing when it is open).
void OpenDebugWindow(Engine &e);
// Closes it: tracing and step mode stop at once.
void CloseDebugWindow(Engine &e);
// Tracing is on (window open or --trace): the executor then resolves every
// command through Dispatch, which calls DebugTraceCommand.
void UpdateTracing(Engine &e);

// The trace of a command about to run (the token as read, '_' kept).
void DebugTraceCommand(Engine &e, std::string_view token);
// One line below the command's trace (a variable read).
void DebugAppend(Engine &e, const std::string &line);
// After a command statement: the step box, in step mode.
void DebugAfterCommand(Engine &e);
// A message of the debug window (closed, box ticked or cleared, a click).
void HandleDebugWindowMessage(Engine &e, int32_t what, int32_t x, int32_t y);
// Once a timer tick: draws the window again when its text or box changed.
void DebugWindowTick(Engine &e);

// Keeps the newest lines of `text` within `capacity` bytes, cut at a line
// start (or, for one long line, on a character boundary).
void KeepNewestLines(std::string &text, size_t capacity);

void CmdCreatedebugwindow(Engine &e);
void CmdDebuglog(Engine &e);
void CmdChkdbg(Engine &e);

}  // namespace velmarin
