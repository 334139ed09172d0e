/*
 * Turns the text of an events file into a list of ScriptedEvent values in file order. The file
 * reader strips comments and outer blanks, numbers the lines and hands each remaining one to the
 * line parser, which picks the event kind from the first word and checks the arguments; key names
 * go through a table lookup. Reading ends at the first bad line, with a message built up on the
 * way back. Nothing is delivered here: the headless back end later moves `answer` and `type`
 * entries to a reply list and plays the others against engine time.
 */
#include "platform/headless/events.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/pad.h"
#include "platform/platform.h"

namespace velmarin::platform {

// Matches without regard to case. A ch of 0 means the key types no character, so PostKey then
// queues no Char message. On an unknown name vk and ch keep their old values.
bool KeyByName(const std::string &name, int &vk, int &ch) {
	struct Named { const char *name; int vk; int ch; };
	static const Named kNames[] = {
		{"RETURN", kVkReturn, '\r'}, {"ENTER", kVkReturn, '\r'}, {"SPACE", kVkSpace, ' '},
		{"ESCAPE", kVkEscape, 0x1B}, {"TAB", kVkTab, '\t'},      {"UP", kVkUp, 0},
		{"DOWN", kVkDown, 0},        {"LEFT", kVkLeft, 0},       {"RIGHT", kVkRight, 0},
		{"PAGEUP", kVkPrior, 0},     {"PAGEDOWN", kVkNext, 0},   {"CTRL", kVkControl, 0},
		{"SHIFT", kVkShift, 0},      {"ALT", kVkMenu, 0},        {"HOME", kVkHome, 0},
		{"END", kVkEnd, 0},          {"INSERT", kVkInsert, 0},   {"DELETE", kVkDelete, 0},
	};
	std::string upper;
	for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
	for (const Named &n : kNames) {
		if (upper == n.name) {
			vk = n.vk;
			ch = n.ch;
			return true;
		}
	}
	if (upper == "F10" || upper == "F11" || upper == "F12") {
		vk = kVkF10 + (upper[2] - '0');
		ch = 0;
		return true;
	}
	// "F5" gives kVkF1 + 4. A lone "F" is too short for this test and becomes the letter key
	// below.
	if (upper.size() == 2 && upper[0] == 'F' && upper[1] >= '1' && upper[1] <= '9') {
		vk = kVkF1 + (upper[1] - '1');
		ch = 0;
		return true;
	}
	if (upper == "F10" || upper == "F11" || upper == "F12") {
		vk = kVkF10 + (upper[2] - '0');
		ch = 0;
		return true;
	}
	// The virtual key is the upper-case character and the typed one is lower case: "a" and "A"
	// both give vk 'A' and ch 'a'.
	if (upper.size() == 1 && std::isalnum(static_cast<unsigned char>(upper[0]))) {
		vk = upper[0];
		ch = std::tolower(static_cast<unsigned char>(name[0]));
		return true;
	}
	return false;
}

namespace {
// Takes one blank-separated word and accepts it only if strtol consumed it to the end, so "12x"
// fails; v is then unchanged.
bool ReadInt(std::istringstream &in, int &v) {
	std::string word;
	if (!(in >> word)) return false;
	char *end = nullptr;
	long n = std::strtol(word.c_str(), &end, 10);
	if (*end != '\0') return false;
	v = static_cast<int>(n);
	return true;
}
}  // namespace

// May leave out partly filled when it returns false, since the kind is set before the arguments
// are checked.
bool ParseEventLine(const std::string &raw, ScriptedEvent &out, std::string &error) {
	std::string line = raw;
	if (!line.empty() && line.back() == '\r') line.pop_back();
	std::istringstream in(line);
	std::string verb;
	in >> verb;
	// Everything after the verb stays in one piece, so typed texts and file names may contain
	// spaces; a verb alone leaves it empty.
	std::string rest;
	std::getline(in >> std::ws, rest);
	std::istringstream args(rest);
	auto bad = [&](const char *why) {
		error = std::string(why) + ": " + line;
		return false;
	};
	if (verb == "click") out.kind = EventKind::Click;
	else if (verb == "rclick") out.kind = EventKind::RClick;
	else if (verb == "quit") out.kind = EventKind::Quit;
	else if (verb == "key" || verb == "keydown" || verb == "keyup") {
		out.kind = verb == "key" ? EventKind::Key : verb == "keydown" ? EventKind::KeyDown : EventKind::KeyUp;
		if (!KeyByName(rest, out.a, out.b)) return bad("unknown key name");
	} else if (verb == "move") {
		out.kind = EventKind::Move;
		if (!ReadInt(args, out.a) || !ReadInt(args, out.b)) return bad("move needs X Y");
	} else if (verb == "wheel") {
		out.kind = EventKind::Wheel;
		if (!ReadInt(args, out.a)) return bad("wheel needs a number of notches");
	} else if (verb == "wait") {
		out.kind = EventKind::Wait;
		// The pump adds this to the current engine time: `wait 500` reached at 2000 ms holds the
		// next event until 2500 ms.
		if (!ReadInt(args, out.a) || out.a < 0) return bad("wait needs a number of milliseconds");
	} else if (verb == "command") {
		out.kind = EventKind::Command;
		if (!ReadInt(args, out.a)) return bad("command needs a number");
	} else if (verb == "screenshot") {
		out.kind = EventKind::Screenshot;
		if (rest.empty()) return bad("screenshot needs a file name");
		// Resolved at parse time, so a later change of the current folder does not move the
		// picture.
		out.text = std::filesystem::absolute(rest).string();
	} else if (verb == "debugstep") {
		out.kind = EventKind::DebugStep;
		if (rest != "on" && rest != "off") return bad("debugstep takes on or off");
		out.a = rest == "on";
	} else if (verb == "debugclose") {
		out.kind = EventKind::DebugClose;
	} else if (verb == "step") {
		out.kind = EventKind::Step;
	} else if (verb == "answer") {
		out.kind = EventKind::Answer;
		if (rest != "yes" && rest != "no" && rest != "ok" && rest != "cancel")
			return bad("answer takes yes, no, ok or cancel");
		out.text = rest;
	} else if (verb == "pad") {
		out.kind = EventKind::Pad;
		std::optional<PadButton> button = PadButtonByName(rest);
		if (!button) return bad("unknown pad button");
		out.a = static_cast<int>(*button);
	} else if (verb == "padaxis") {
		out.kind = EventKind::PadAxis;
		std::string name;
		args >> name;
		std::optional<PadAxis> axis = PadAxisByName(name);
		if (!axis) return bad("unknown pad axis");
		out.a = static_cast<int>(*axis);
		if (!ReadInt(args, out.b) || out.b < -32768 || out.b > 32767)
			return bad("padaxis needs a value from -32768 to 32767");
		std::string extra;
		if (args >> extra) return bad("padaxis takes an axis and a value");
	} else if (verb == "type") {
		out.kind = EventKind::Type;
		out.text = rest;
	} else {
		return bad("unknown event");
	}
	return true;
}

// Appends to out; after a failure the events of the earlier lines are still in it.
bool ReadEventsFile(const std::string &hostPath, std::vector<ScriptedEvent> &out, std::string &error) {
	std::ifstream in(hostPath);
	if (!in) {
		error = "cannot read the events file " + hostPath;
		return false;
	}
	std::string line;
	int number = 0;
	while (std::getline(in, line)) {
		// Counted before blank and comment lines are skipped, so messages give the true line in
		// the file.
		++number;
		size_t hash = line.find('#');
		// A '#' inside a `type` text is kept: only a '#' at the start of a word begins a comment.
		if (hash != std::string::npos && (hash == 0 || line[hash - 1] == ' ' || line[hash - 1] == '\t'))
			line.erase(hash);
		size_t first = line.find_first_not_of(" \t\r");
		if (first == std::string::npos) continue;
		line.erase(0, first);
		while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.pop_back();
		// The kind has no default value; each verb the parser accepts sets it.
		ScriptedEvent ev;
		ev.line = number;
		std::string why;
		if (!ParseEventLine(line, ev, why)) {
			error = hostPath + ":" + std::to_string(number) + ": " + why;
			return false;
		}
		out.push_back(std::move(ev));
	}
	return true;
}

}  // namespace velmarin::platform
