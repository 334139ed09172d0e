// persistence/state_image.h: the game state a save slot holds, field by
// field in the slot's byte layout, and the tail that follows it.
//
// A StateImage is a plain copy of every record's per-game part: captured
// from the engine at a save point, serialised, and on a load parsed whole
// (as staging) before anything live changes.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/sprite_state.h"  // kBarCount, kNumberDisplayCount

namespace velmarin {

struct Engine;
class SerialStream;

inline constexpr int32_t kStateImageVersion = 1;

struct SpriteImage {
	std::string tag;  // empty: no sprite
	int32_t x = 0, y = 0, visible = 0, cell = 0, alpha = 255;
};

struct StateImage {
	int32_t version = kStateImageVersion;
	int32_t bold = 1, shadow = 1;
	int32_t pageLogBytes = 0;
	int32_t rightClickMode = 0;
	int32_t red = 255, blue = 255, green = 255;
	std::array<std::string, 2> cursorTag;
	int32_t windowEffect = 1, windowEffectDuration = 0;
	std::string windowEffectMask;
	std::array<int32_t, 8> geometry{};  // textLeft, textTop, charsPerLine, lineCount, glyph w/h, pitch x/y
	int32_t windowColour = 0x999999, textSpeed = 20;
	std::array<int32_t, 4> windowRect{};
	std::string windowPicture;
	std::array<int32_t, 2> cursorRelative{1, 1}, cursorX{}, cursorY{};
	std::string background = "black";
	std::array<std::string, 3> standTag;
	std::array<int32_t, 3> standX{}, standY{}, standCell{}, standAlpha{255, 255, 255};
	std::vector<SpriteImage> sprites;  // 1000
	std::vector<int32_t> numeric;      // variables 0 .. border-1
	std::vector<std::string> strings;
	std::vector<int32_t> stack;  // oldest first
	int32_t monochrome = 0, tintBlue = 0, tintGreen = 0, tintRed = 0;
	int32_t negative = 0;
	// The sound record's channels (CaptureSavedSound, RestartSavedSound).
	std::string midiName, waveName;
	int32_t cdTrack = -1, midiLoop = 0, waveLoop = 0, cdLoop = 0, musicLoop = 0;
	int32_t musicSaved = 0;
	std::string musicName;
	int32_t eraseMode = 1, textVisible = 1;
	// Bars and number displays (Scene::Game): x = -1 marks one not defined.
	std::vector<std::array<int32_t, 7>> bars;
	std::vector<std::array<int32_t, 6>> numbers;
	int32_t speedPreset = 1, allHidden = 0, pageLogging = 1;
	std::string buttonPicture;  // the btndef picture's tag
	std::vector<int32_t> arrayElements;
	int32_t effectSpeed = 0, eraseMode2 = 0;
	std::string loopIntro, loopMusic;
	int32_t rubyOn = 0, rubyWidth = 0, rubyHeight = 0;
	std::string rubyFont;
	bool damaged = false;  // reading: a count the bytes cannot hold (not written)
};

struct SaveTail {
	std::vector<std::string> pages;
	int32_t line = 0, colons = 0;
	bool damaged = false;  // reading: a page count the bytes cannot hold
};

// Every field in the slot's order, in either direction. Reading takes the
// border and the array sizes from the image's own vectors (ShapedStateImage).
void TransferStateImage(SerialStream &s, StateImage &image);
void TransferTail(SerialStream &s, SaveTail &tail);

// The image of the engine as it stands.
StateImage CaptureStateImage(const Engine &e);
// An empty image shaped by the running script (border, array sizes), to read into.
StateImage ShapedStateImage(const Engine &e);

// The line and colon count of a script position, and back.
void LineAndColons(const std::string &script, int32_t position, int32_t &line, int32_t &colons);
// False when the script has fewer lines or the line fewer colons.
bool ResolveLineAndColons(const std::string &script, int32_t line, int32_t colons, int32_t &position);

}  // namespace velmarin
