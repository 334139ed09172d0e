// platform/window_settings.cpp: the remembered window per game.
#include "platform/window_settings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/host_files.h"

namespace velmarin::platform {

namespace {
// Saves a game's window size and position as a short text file and reads it back. ConfigRoot and
// WindowSettingsPath give the file's path, which LoadWindowSettings and StoreWindowSettings take.
// Storing writes what FormatWindowSettings builds, and loading accepts only what
// ParseWindowSettings recognises, so the two must change together. This first line has to match
// exactly.
constexpr const char *kHeader = "velmarin-window 1";
}

std::string FormatWindowSettings(const WindowSettings &s) {
	std::ostringstream out;
	out << kHeader << "\nlogical " << s.logical.w << ' ' << s.logical.h << "\nsize " << s.size.w << ' ' << s.size.h
	    << "\nposition " << s.x << ' ' << s.y << '\n';
	return out.str();
}

std::optional<WindowSettings> ParseWindowSettings(const std::string &text) {
	std::istringstream in(text);
	std::string line;
	if (!std::getline(in, line) || line != kHeader) return std::nullopt;
	WindowSettings s;
	bool logical = false, size = false, position = false;
	while (std::getline(in, line)) {
		if (line.empty()) continue;
		std::istringstream words(line);
		std::string key, extra;
		long a = 0, b = 0;
		// The second extraction must fail: a fourth word on the line makes the whole text damaged,
		// as does a missing or non-numeric value.
		if (!(words >> key >> a >> b) || (words >> extra)) return std::nullopt;
		// The limit keeps the casts to int exact. Negative values pass here because a position may
		// be negative; sizes are checked at the end.
		if (a < -100000 || a > 100000 || b < -100000 || b > 100000) return std::nullopt;
		// The three keys may come in any order, but a repeated one falls through to the final else
		// and is refused.
		if (key == "logical" && !logical) {
			s.logical = Size{static_cast<int>(a), static_cast<int>(b)};
			logical = true;
		} else if (key == "size" && !size) {
			s.size = Size{static_cast<int>(a), static_cast<int>(b)};
			size = true;
		} else if (key == "position" && !position) {
			s.x = static_cast<int>(a);
			s.y = static_cast<int>(b);
			position = true;
		} else {
			return std::nullopt;
		}
	}
	if (!logical || !size || !position) return std::nullopt;
	if (s.logical.w <= 0 || s.logical.h <= 0 || s.size.w <= 0 || s.size.h <= 0) return std::nullopt;
	return s;
}

std::string WindowSettingsPath(const std::string &configRoot, const std::string &gameFolder) {
	// The folder's last name for the reader, a hash of the whole path to keep
	// two games of the same name apart.
	std::string folder = gameFolder;
	while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
	// Without a slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole string is
	// the name.
	std::string name = folder.substr(folder.find_last_of('/') + 1);
	std::string safe;
	for (char c : name) {
		bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
		safe += plain ? c : '_';
		if (safe.size() >= 40) break;
	}
	// Trailing slashes are already gone, so "/games/a" and "/games/a/" share one file. Changing
	// this calculation would orphan the files already stored.
	uint64_t hash = 14695981039346656037ull;
	for (unsigned char c : folder) hash = (hash ^ c) * 1099511628211ull;
	char hex[17];
	std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
	// "/games/My Game" becomes "My_Game-", sixteen hex digits and ".window".
	return configRoot + "/" + (safe.empty() ? "game" : safe) + "-" + hex + ".window";
}

std::string ConfigRoot() {
	const char *xdg = std::getenv("XDG_CONFIG_HOME");
	// A relative value is passed over as if unset, and HOME is tried next.
	if (xdg && xdg[0] == '/') return std::string(xdg) + "/velmarin";
	const char *home = std::getenv("HOME");
	if (home && home[0] == '/') return std::string(home) + "/.config/velmarin";
	return std::string();
}

std::optional<WindowSettings> LoadWindowSettings(const std::string &path) {
	std::optional<std::string> text = ReadWholeFile(path);
	if (!text) return std::nullopt;
	std::optional<WindowSettings> s = ParseWindowSettings(*text);
	if (!s) std::fprintf(stderr, "velmarin: ignoring the damaged window settings file %s\n", path.c_str());
	return s;
}

bool StoreWindowSettings(const std::string &path, const WindowSettings &settings) {
	size_t slash = path.find_last_of('/');
	std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
	// The configuration folder's parent may be missing too (a fresh home).
	size_t parent = folder.find_last_of('/');
	// Only one level above is made, and its result is ignored because the next call decides. The
	// test on parent skips the root folder.
	if (parent != std::string::npos && parent > 0) MakeFolder(folder.substr(0, parent));
	if (!MakeFolder(folder) || !WriteWholeFile(path, FormatWindowSettings(settings))) {
		std::fprintf(stderr, "velmarin: cannot write the window settings file %s\n", path.c_str());
		return false;
	}
	return true;
}

}  // namespace velmarin::platform
