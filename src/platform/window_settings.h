// platform/window_settings.h: the window size and position the player chose
// last, kept per game in $XDG_CONFIG_HOME/velmarin/ (~/.config/velmarin/).
#pragma once
#include <optional>
#include <string>

#include "platform/window_fit.h"

namespace velmarin::platform {

struct WindowSettings {
	Size logical;  // the game's screen (the picture, without the strip) the size was chosen for
	Size size;     // the window's client size in points
	int x = 0, y = 0;
	bool operator==(const WindowSettings &) const = default;
};

// The text of a settings file, and back; nothing for a damaged text.
std::string FormatWindowSettings(const WindowSettings &settings);
std::optional<WindowSettings> ParseWindowSettings(const std::string &text);

// The settings file of the game in `gameFolder` (an absolute path) under
// `configRoot` (the velmarin folder of the configuration folder).
std::string WindowSettingsPath(const std::string &configRoot, const std::string &gameFolder);
// $XDG_CONFIG_HOME/velmarin or ~/.config/velmarin; empty when neither is known.
std::string ConfigRoot();

// Reads the file: nothing when it is missing; a damaged file is ignored with
// one warning line on stderr.
std::optional<WindowSettings> LoadWindowSettings(const std::string &path);
// Writes the file whole (making its folder); false with a warning line when it cannot.
bool StoreWindowSettings(const std::string &path, const WindowSettings &settings);

}  // namespace velmarin::platform
