// graphics/picture_loader.h: loading pictures named by image tags.
//
// Every loader of the engine calls LoadPictureOrJpeg. The picture is looked
// for as a plain file in the game folder first, then in the archives, then
// through the archive plug-ins (extraction to the temporary folder).
// Failures are fatal unless quiet loading or the JPEG retry hushes them.
#pragma once
#include <string_view>

#include "graphics/picture.h"

namespace velmarin {

struct Engine;

// Parses the tag and loads the picture. A picture that already holds exactly
// this tag only goes back to cell 0.
void LoadPicture(Engine &e, Picture &p, std::string_view tag);
// LoadPicture, then, with `jpegmode` on and no picture, the same tag with
// the file's extension turned from bmp to jpg.
void LoadPictureOrJpeg(Engine &e, Picture &p, std::string_view tag);

// The tag with the JPEG retry applied to the file name's extension.
std::string JpegRetryTag(std::string_view tag, size_t fileNameOffset);

// Writes the surface as an uncompressed BMP file (a name in the game folder),
// replacing any old file. False when the file cannot be written; fatal when
// the name climbs out of the game folder.
bool WriteBmp(const Surface &s, std::string_view fileNameSjis);

void CmdTransmode(Engine &e);
void CmdJpegmode(Engine &e);

}  // namespace velmarin
