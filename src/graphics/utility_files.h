// graphics/utility_files.h: what the picture utilities share: reading a
// picture by name and writing files whole.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "graphics/picture.h"

namespace velmarin {

struct Engine;

// Loads a picture by name (the load errors of the picture loader apply).
Surface LoadNamedPicture(Engine &e, std::string_view name);
// The fatal "not a 24-bit picture" error unless the surface is 24-bit.
void Require24Bit(const Surface &s, std::string_view name);
// Writes the bytes as the named file of the game folder, whole or not at
// all; a failure is the fatal "cannot write" error naming the file.
void WriteWholeFile(std::string_view name, const std::vector<uint8_t> &bytes);
// The surface as a BMP file, written whole.
void WriteWholeBmp(std::string_view name, const Surface &s);

}  // namespace velmarin
