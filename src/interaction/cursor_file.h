// interaction/cursor_file.h: our reader of Windows cursor files.
//
// A .cur file is an icon container (type 2) whose first image is a
// device-independent bitmap (1, 4, 8, 24 or 32 bits, with its AND mask) or a
// PNG; a .ani file is a RIFF "ACON" whose first "icon" frame is such a file.
// Touches no engine state.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace velmarin {

struct CursorImage {
	int width = 0, height = 0;
	int hotX = 0, hotY = 0;
	std::vector<uint8_t> rgba;  // rows from the top, 4 bytes a pixel, straight alpha
	bool operator==(const CursorImage &) const = default;
};

// The cursor's first image, or nothing when the bytes are not a cursor we can
// read in full.
std::optional<CursorImage> ReadCursorFile(std::span<const uint8_t> file);

}  // namespace velmarin
