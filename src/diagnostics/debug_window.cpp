// diagnostics/debug_window.cpp: the traces, the debug log and step execution.
//
// [SECTION] Opening and closing
// [SECTION] Traces
// [SECTION] Step execution and messages
// [SECTION] Commands
#include "diagnostics/debug_window.h"

#include <cstdio>

#include "app/engine.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "diagnostics/debug_dialog.h"
#include "interaction/waiting.h"
#include "platform/platform.h"
#include "script/command_targets.h"
#include "script/operands.h"

namespace velmarin {

namespace {

constexpr char kDebugLogName[] = "debuglog.txt";

void TraceRead(Engine &e, const std::string &line) { DebugAppend(e, line); }

}  // namespace

// [SECTION] Opening and closing

void UpdateTracing(Engine &e) {
	bool on = e.debug.open || e.debug.traceJson;
	e.exec.traceCommands = on;
	e.exec.readTrace = on ? TraceRead : nullptr;
}

void OpenDebugWindow(Engine &e) {
	DebugState &d = e.debug;
	if (d.open) return;
	d.open = true;
	d.boxText.clear();
	d.stepTicked = false;
	d.changed = true;
	UpdateTracing(e);
	platform::EmitJsonRaw("debugwindow", {{"open", "true"}});
	OpenDebugDialog(e);
}

void CloseDebugWindow(Engine &e) {
	DebugState &d = e.debug;
	if (!d.open) return;
	d.open = false;
	d.stepTicked = false;
	d.boxText.clear();
	UpdateTracing(e);
	CloseDebugDialog(e);
	platform::EmitJsonRaw("debugwindow", {{"open", "false"}});
}

// [SECTION] Traces

void KeepNewestLines(std::string &text, size_t capacity) {
	if (text.size() <= capacity) return;
	size_t from = text.size() - capacity;
	size_t lineStart = text.find('\n', from - 1);
	if (lineStart != std::string::npos && lineStart + 1 < text.size()) {
		text.erase(0, lineStart + 1);
		return;
	}
	// One line longer than the box: its first bytes, on a character boundary.
	CutToCapacity(text, capacity);
}

namespace {

// Appends to debuglog.txt in the game folder (case ignored, else created).
void AppendToLog(Engine &e, std::string_view bytes) {
	std::optional<std::string> path = platform::ResolveGameFile(kDebugLogName);
	std::string hostPath = path ? *path : platform::GamePathForWrite(kDebugLogName);
	if (platform::AppendToFile(hostPath, bytes)) return;
	if (!e.debug.logWarned) std::fprintf(stderr, "velmarin: cannot write %s; the debug log is not kept\n", hostPath.c_str());
	e.debug.logWarned = true;
}

// The script line holding `p`, from its start up to and including its line
// feed (or the script's end).
std::string_view ScriptLineAt(const ScriptText &s, int32_t lineStart) {
	int32_t end = lineStart;
	while (end < s.Length() && s.Byte(end) != '\n') ++end;
	if (end < s.Length()) ++end;
	return std::string_view(s.At(lineStart), static_cast<size_t>(end - lineStart));
}

std::string WithoutLineEnd(std::string_view line) {
	while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
	return std::string(line);
}

}  // namespace

void DebugTraceCommand(Engine &e, std::string_view token) {
	DebugState &d = e.debug;
	const ScriptText &s = e.script;
	ScriptPlace place = PlaceOf(s, s.pos);
	std::string_view line = ScriptLineAt(s, place.lineStart);
	std::string tokenText(token);
	if (d.traceJson)
		platform::EmitJsonRaw("trace", {{"file", platform::JsonString(place.fileName)},
		                                {"line", std::to_string(place.line)},
		                                {"command", platform::JsonString(tokenText)},
		                                {"text", platform::JsonString(WithoutLineEnd(line))}});
	if (!d.open) return;
	// Kept: the box and the log name a numbered file "N.txt" even when 0N.txt
	// was read. Mended: a scrambled script is named, its lines counted from its start.
	std::string head = place.slot >= 0 ? SjFormat("%d.txt line:%d 命令:%s\r\n> ", place.slot, place.line, tokenText.c_str())
	                                   : SjFormat("%s line:%d 命令:%s\r\n> ", place.fileName.c_str(), place.line,
	                                              tokenText.c_str());
	std::string trace = head;
	trace.append(line);
	if (d.logToFile) {
		std::string record = trace;
		record += "\r\n";
		AppendToLog(e, record);
	}
	// The box keeps what fits: the script line is cut so the trace does.
	if (trace.size() > kDebugBoxCapacity) CutToCapacity(trace, kDebugBoxCapacity);
	d.boxText = std::move(trace);
	d.changed = true;
}

void DebugAppend(Engine &e, const std::string &line) {
	DebugState &d = e.debug;
	if (d.traceJson) platform::EmitJsonRaw("read", {{"text", platform::JsonString(line)}});
	if (!d.open) return;
	d.boxText += "\r\n";
	d.boxText += line;
	KeepNewestLines(d.boxText, kDebugBoxCapacity);
	d.changed = true;
	if (d.logToFile) {
		// The line as a text-mode write leaves it: each LF as CR LF, then CR LF.
		std::string record;
		for (char c : line) {
			if (c == '\n') record += '\r';
			record += c;
		}
		record += "\r\n";
		AppendToLog(e, record);
	}
}

// [SECTION] Step execution and messages

void DebugAfterCommand(Engine &e) {
	if (!e.debug.open || !e.debug.stepTicked) return;
	// The window shows this command's trace while the box waits.
	DebugWindowTick(e);
	platform::ShowStepBox(Sj("ステップ実行"), Sj("ステップ実行中"));
	while (platform::StepBoxOpen() && !WaitMustEnd(e)) PumpOneMessage(e, 5);
}

void HandleDebugWindowMessage(Engine &e, int32_t what, int32_t x, int32_t y) {
	DebugState &d = e.debug;
	if (!d.open) return;
	switch (what) {
	case platform::kDebugWindowClosed: CloseDebugWindow(e); break;
	case platform::kDebugWindowStepOn: d.stepTicked = true, d.changed = true; break;
	case platform::kDebugWindowStepOff: d.stepTicked = false, d.changed = true; break;
	case platform::kDebugWindowClick:
		if (DebugDialogStepBoxHit(x, y)) d.stepTicked = !d.stepTicked, d.changed = true;
		break;
	default: break;
	}
}

void DebugWindowTick(Engine &e) {
	if (!e.debug.open || !e.debug.changed) return;
	e.debug.changed = false;
	DrawDebugDialog(e);
}

// [SECTION] Commands

void CmdCreatedebugwindow(Engine &e) { OpenDebugWindow(e); }

void CmdDebuglog(Engine &e) { e.debug.logToFile = ReadExpression(e) != 0; }

void CmdChkdbg(Engine &e) {
	int32_t var = NumericTarget(e, "chkdbgの第一引数は数字変数です。");
	// Existence only (a folder counts); no limits applied.
	NumericVar(e.vars, var) = platform::ResolveGameFile("70283058").has_value() ? 1 : 0;
}

}  // namespace velmarin
