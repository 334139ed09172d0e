// platform/programs.cpp: starting other programs and the player's settings
// folder. The same for both back ends, except that
// headless runs start nothing and write a JSON line instead.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "common/sjis.h"
#include "platform/backend.h"

extern char **environ;

namespace velmarin::platform {
namespace {

// Programs started and not yet seen to end; they are reaped whenever the
// engine starts another or asks about one, so none is left a zombie.
std::vector<pid_t> &Children() {
	static std::vector<pid_t> children;
	return children;
}

void ReapChildren() {
	std::vector<pid_t> &c = Children();
	c.erase(std::remove_if(c.begin(), c.end(),
	                       [](pid_t pid) {
		                       int status;
		                       pid_t r = ::waitpid(pid, &status, WNOHANG);
		                       return r == pid || r < 0;
	                       }),
	        c.end());
}

// Spawns argv[0] (searched on the PATH unless it holds a '/'); 0 when it
// cannot start.
int Spawn(const std::vector<std::string> &args) {
	ReapChildren();
	std::vector<char *> argv;
	for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
	argv.push_back(nullptr);
	pid_t pid = 0;
	if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return 0;
	Children().push_back(pid);
	return static_cast<int>(pid);
}

// A name the script wrote, as a host path: the game file when one of that
// name exists, else the name itself with '\' as '/'.
std::string HostName(const std::string &sjis, bool program) {
	if (std::optional<std::string> found = ResolveGameFile(sjis)) {
		struct stat st;
		if (::stat(found->c_str(), &st) == 0 && S_ISREG(st.st_mode))
			return program && found->find('/') == std::string::npos ? "./" + *found : *found;
	}
	std::string utf8 = ToUtf8(sjis);
	if (program && utf8.find_first_of("\\/") == std::string::npos) return utf8;
	// A Windows path: only the separators change (a trail byte is never
	// ASCII in UTF-8, so every '\' here is a separator).
	std::replace(utf8.begin(), utf8.end(), '\\', '/');
	return utf8;
}

bool IsBlankByte(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view s) {
	std::vector<std::string> args;
	size_t i = 0;
	auto lead = [&](size_t k) { return IsSjisLead(static_cast<uint8_t>(s[k])) && k + 1 < s.size(); };
	while (i < s.size() && IsBlankByte(s[i])) ++i;
	if (i >= s.size()) return args;
	// The program name: quotes group, backslashes are plain.
	std::string name;
	bool quoted = false;
	while (i < s.size() && (quoted || !IsBlankByte(s[i]))) {
		if (lead(i)) {
			name += s[i++];
			name += s[i++];
		} else if (s[i] == '"') {
			quoted = !quoted;
			++i;
		} else {
			name += s[i++];
		}
	}
	args.push_back(std::move(name));
	for (;;) {
		while (i < s.size() && IsBlankByte(s[i])) ++i;
		if (i >= s.size()) break;
		std::string arg;
		quoted = false;
		while (i < s.size() && (quoted || !IsBlankByte(s[i]))) {
			if (lead(i)) {
				arg += s[i++];
				arg += s[i++];
			} else if (s[i] == '\\') {
				size_t slashes = 0;
				while (i < s.size() && s[i] == '\\') ++slashes, ++i;
				bool quoteFollows = i < s.size() && s[i] == '"';
				arg.append(quoteFollows ? slashes / 2 : slashes, '\\');
				if (quoteFollows && slashes % 2) {
					arg += '"';
					++i;
				}
			} else if (s[i] == '"') {
				if (quoted && i + 1 < s.size() && s[i + 1] == '"') {
					arg += '"';
					i += 2;
				} else {
					quoted = !quoted;
					++i;
				}
			} else {
				arg += s[i++];
			}
		}
		args.push_back(std::move(arg));
	}
	return args;
}

void OpenWithDesktop(std::string_view targetSjis) {
	if (IsHeadless()) {
		EmitJson("shell", {{"target", std::string(targetSjis)}});
		return;
	}
	// A target that cannot be opened is ignored, as the desktop reports it.
	Spawn({"xdg-open", HostName(std::string(targetSjis), false)});
}

int StartProgram(std::string_view commandLineSjis) {
	if (IsHeadless()) {
		EmitJson("winexec", {{"command", std::string(commandLineSjis)}});
		return 0;
	}
	std::vector<std::string> pieces = SplitCommandLine(commandLineSjis);
	if (pieces.empty()) return 0;
	std::vector<std::string> args;
	args.push_back(HostName(pieces[0], true));
	for (size_t k = 1; k < pieces.size(); ++k) args.push_back(ToUtf8(pieces[k]));
	return Spawn(args);
}

bool ProgramIsRunning(int id) {
	if (id <= 0) return false;
	ReapChildren();
	const std::vector<pid_t> &c = Children();
	return std::find(c.begin(), c.end(), static_cast<pid_t>(id)) != c.end();
}

std::string UserConfigFolder() {
	const char *xdg = std::getenv("XDG_CONFIG_HOME");
	if (xdg && *xdg) return std::string(xdg) + "/velmarin/";
	const char *home = std::getenv("HOME");
	if (home && *home) return std::string(home) + "/.config/velmarin/";
	return {};
}

}  // namespace velmarin::platform
