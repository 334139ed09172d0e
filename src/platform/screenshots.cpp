// platform/screenshots.cpp: the screenshot key's pictures, in
// $XDG_PICTURES_DIR/velmarin/ (the variable, else the user-dirs.dirs file of
// the XDG config folder, else ~/Pictures/velmarin/), named by game and time.
#include "platform/screenshots.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/backend.h"
#include "platform/host_files.h"

namespace velmarin::platform {

namespace {
// The first source that gives an absolute path wins, and "/velmarin" is added to it. An empty
// result means no source did, which SaveScreenshotKeyPicture reports as a failure.
std::string PicturesRoot() {
	const char *xdg = std::getenv("XDG_PICTURES_DIR");
	if (xdg && xdg[0] == '/') return std::string(xdg) + "/velmarin";
	const char *home = std::getenv("HOME");
	const bool hasHome = home && home[0] == '/';
	const char *config = std::getenv("XDG_CONFIG_HOME");
	std::string configDir = config && config[0] == '/' ? std::string(config)
	                        : hasHome                  ? std::string(home) + "/.config"
	                                                   : std::string();
	if (!configDir.empty()) {
		if (std::optional<std::string> dirs = ReadWholeFile(configDir + "/user-dirs.dirs")) {
			// Without an absolute HOME an empty home is passed, so a "$HOME/..." line comes back
			// empty and the search goes on below instead of building a relative path.
			std::string named = PicturesDirFromUserDirs(*dirs, hasHome ? home : "");
			if (!named.empty()) return named + "/velmarin";
		}
	}
	if (hasHome) return std::string(home) + "/Pictures/velmarin";
	return std::string();
}

std::string GameName() {
	// "/games/foo/" gives "foo"; an empty folder or "/" leaves no name and falls back to
	// "velmarin".
	std::string folder = State().options.gameFolder;
	while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
	std::string name = folder.substr(folder.find_last_of('/') + 1), safe;
	// The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative, count as
	// control characters and turn into '_'.
	for (char c : name) safe += (c == '/' || static_cast<unsigned char>(c) < 0x20) ? '_' : c;
	return safe.empty() ? std::string("velmarin") : safe;
}
}  // namespace

// The first line with the key decides: if its value is malformed the answer is empty, and later
// lines are not tried.
std::string PicturesDirFromUserDirs(std::string_view text, std::string_view home) {
	constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
	size_t at = 0;
	while (at < text.size()) {
		size_t end = text.find('\n', at);
		if (end == std::string_view::npos) end = text.size();
		std::string_view line = text.substr(at, end - at);
		at = end + 1;
		while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
		if (line.substr(0, kKey.size()) != kKey) continue;
		line.remove_prefix(kKey.size());
		while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
		// The size test keeps a lone quote from passing as both the opening and the closing one.
		if (line.size() < 2 || line.front() != '"' || line.back() != '"') return std::string();
		line = line.substr(1, line.size() - 2);
		std::string path;
		// With home "/home/u", "$HOME/Pics/" becomes "/home/u/Pics". "$HOMEX/Pics" is not expanded
		// and fails the leading-slash test at the end.
		if (line.substr(0, 5) == "$HOME" && (line.size() == 5 || line[5] == '/')) {
			if (home.empty() || home.front() != '/') return std::string();
			path = std::string(home) + std::string(line.substr(5));
		} else {
			path = std::string(line);
		}
		while (path.size() > 1 && path.back() == '/') path.pop_back();
		return !path.empty() && path.front() == '/' ? path : std::string();
	}
	return std::string();
}

std::string SaveScreenshotKeyPicture() {
	std::string root = PicturesRoot();
	if (root.empty()) {
		std::fprintf(stderr, "velmarin: cannot save the screenshot: neither XDG_PICTURES_DIR nor HOME is set\n");
		return std::string();
	}
	size_t slash = root.find_last_of('/');
	// The parent is made first, for a player who has no pictures folder yet; its result is ignored
	// because the next call decides.
	if (slash > 0) MakeFolder(root.substr(0, slash));
	if (!MakeFolder(root)) {
		std::fprintf(stderr, "velmarin: cannot make the folder %s for screenshots\n", root.c_str());
		return std::string();
	}
	LocalTime t = HostLocalTime();
	char stamp[32];
	std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
	std::string base = root + "/" + GameName() + "-" + stamp;
	// Two in the same second get a number.
	std::string path = base + ".png";
	// A taken name is followed by "-2", then "-3", up to "-999". The existence test is a full read
	// of the file.
	for (int n = 2; ReadWholeFile(path) && n < 1000; ++n) path = base + "-" + std::to_string(n) + ".png";
	if (!WriteScreenshot(path)) {
		std::fprintf(stderr, "velmarin: cannot write the screenshot %s\n", path.c_str());
		return std::string();
	}
	std::fprintf(stderr, "velmarin: screenshot saved to %s\n", path.c_str());
	return path;
}

}  // namespace velmarin::platform
