// graphics/image_tag.h: the image-tag language.
//
// A script names a picture with a tag such as `:l/3,160,2;cursor0.bmp`: an
// optional filter block `<...>`, an optional `:` with a transparency mode
// (`l r c a`, `#rrggbb`, `!n`, `m` mask file, `s` string sprite), an optional
// cell section `/count,time,loop` and, after `;`, the file name. `*` alone
// names the empty 1 x 1 picture. ParseImageTag only reads; the loader acts.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmarin {

inline constexpr int kMaxStringColours = 11;

struct StringSpriteTag {
	bool hasSize = false;
	int32_t fontWidth = 0, fontHeight = 0, extraPitch = 0;
	int32_t style = -1;             // -1: the text window's character style
	std::vector<int32_t> colours;  // 0xRRGGBB, one cell each
	int32_t textVariable = -1;     // `$n`: string variable n; -1: `text` holds the text
	std::string text;
	bool operator==(const StringSpriteTag &) const = default;
};

struct ImageTag {
	bool emptyPicture = false;  // `*`
	bool hasBrightness = false;  // `<b n>`
	int32_t brightness = 0;
	bool colourFilter = false;  // `<rgb r,g,b>`
	int32_t filterRed = 0, filterGreen = 0, filterBlue = 0;
	int32_t mode = 0;
	int32_t keyIndex = 0;
	int32_t keyColour = 0;  // 0xRRGGBB
	bool hasMask = false;
	std::string maskName;
	bool stringSprite = false;
	StringSpriteTag sprite;
	int32_t cellCount = 1;
	int32_t cellTime = 0;
	std::vector<int32_t> cellTimes;
	int32_t loopMode = 0;
	std::string fileName;
	size_t fileNameOffset = 0;  // where the file name starts in the tag
	bool operator==(const ImageTag &) const = default;
};

// Parses a tag; a tag without a mode gets `defaultMode`. A malformed filter
// block or cell section, or a cell count below 1, is the fatal tag error.
ImageTag ParseImageTag(std::string_view tag, int32_t defaultMode);

}  // namespace velmarin
