// platform/headless/events.h: the events file of the headless back end.
#pragma once
#include <string>
#include <vector>

namespace velmarin::platform {

enum class EventKind {
	Click, RClick, Key, KeyDown, KeyUp, Move, Wheel, Wait, Screenshot, Answer, Type, Command, Quit,
	DebugStep, DebugClose, Step, Pad, PadAxis
};

struct ScriptedEvent {
	EventKind kind;
	int a = 0, b = 0;  // key: virtual key and character; move: x, y; wait: ms; command: number;
	                   // pad: button; padaxis: axis, value
	std::string text;  // screenshot: host path; answer: yes|no|ok|cancel; type: the text (UTF-8)
	int line = 0;
	bool timed = false;  // input event with a `wait` between it and the input event before it
};

// Parses the file; '#' starts a comment, blank lines are skipped. Screenshot
// paths are made absolute against the current folder. Returns false with a
// message naming the file and line on the first bad line.
bool ReadEventsFile(const std::string &hostPath, std::vector<ScriptedEvent> &out, std::string &error);
bool ParseEventLine(const std::string &line, ScriptedEvent &out, std::string &error);

// The virtual key and character of a key name (RETURN, SPACE, ESCAPE, TAB,
// UP, DOWN, LEFT, RIGHT, PAGEUP, PAGEDOWN, CTRL, SHIFT, ALT, a letter or a digit).
bool KeyByName(const std::string &name, int &vk, int &ch);

}  // namespace velmarin::platform
