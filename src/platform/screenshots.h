// platform/screenshots.h: where the screenshot key's pictures go.
#pragma once
#include <string>
#include <string_view>

namespace velmarin::platform {

// The pictures folder that a user-dirs.dirs text names (the line
// XDG_PICTURES_DIR="$HOME/..." or "/..."), with $HOME replaced by `home`;
// empty when the text names none or names a relative path.
std::string PicturesDirFromUserDirs(std::string_view text, std::string_view home);

}  // namespace velmarin::platform
