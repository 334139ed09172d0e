// tests/fuzz/game_files.h: the small files a fuzzed game folder holds, so
// scripts seeded from the end-to-end cases find pictures and data by the
// names those cases use.
#pragma once
#include <string>

#include "harness.h"

namespace velmarin::fuzz {

// A 2 x 2 24-bit BMP file.
inline std::string SmallBmp() {
	const unsigned char bmp[] = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 2, 0,
	                             0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
	                             0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
	return std::string(reinterpret_cast<const char *>(bmp), sizeof bmp);
}

// Writes the files into the current folder.
inline void WriteGameFiles() {
	const std::string bmp = SmallBmp();
	for (const char *name : {"a.bmp", "b.bmp", "bg.bmp", "bands.bmp", "ramp.bmp", "red.bmp", "blue.bmp", "win.bmp",
	                         "pic.bmp", "cursor0.bmp", "cursor1.bmp", "sprite.bmp", "mask.bmp"})
		WriteBytes(name, bmp);
	WriteBytes("in.csv", "1,abc,2,\"d,e\"\n3,fg,4\n");
	WriteBytes("Game.ini", "[Game]\nName=abc\nValue=12\n");
	WriteBytes("registry.ini", "[Software\\Maker\\Game]\nInstallPath=C:\\Games\\Game\n");
}

}  // namespace velmarin::fuzz
