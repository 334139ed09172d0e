// platform/screenshots.cpp: the screenshot key's pictures, in
// $XDG_PICTURES_DIR/velmarin/ (~/Pictures/velmarin/), named by game and time.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/backend.h"

namespace velmarin::platform {

namespace {
std::string PicturesRoot() {
	const char *xdg = std::getenv("XDG_PICTURES_DIR");
	if (xdg && xdg[0] == '/') return std::string(xdg) + "/velmarin";
	const char *home = std::getenv("HOME");
	if (home && home[0] == '/') return std::string(home) + "/Pictures/velmarin";
	return std::string();
}

std::string GameName() {
	std::string folder = State().options.gameFolder;
	while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
	std::string name = folder.substr(folder.find_last_of('/') + 1), safe;
	for (char c : name) safe += (c == '/' || static_cast<unsigned char>(c) < 0x20) ? '_' : c;
	return safe.empty() ? std::string("velmarin") : safe;
}
}  // namespace

std::string SaveScreenshotKeyPicture() {
	std::string root = PicturesRoot();
	if (root.empty()) {
		std::fprintf(stderr, "velmarin: cannot save the screenshot: neither XDG_PICTURES_DIR nor HOME is set\n");
		return std::string();
	}
	size_t slash = root.find_last_of('/');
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
	for (int n = 2; ReadWholeFile(path) && n < 1000; ++n) path = base + "-" + std::to_string(n) + ".png";
	if (!WriteScreenshot(path)) {
		std::fprintf(stderr, "velmarin: cannot write the screenshot %s\n", path.c_str());
		return std::string();
	}
	std::fprintf(stderr, "velmarin: screenshot saved to %s\n", path.c_str());
	return path;
}

}  // namespace velmarin::platform
