// interaction/system_dialogs.h: the window menu's dialogs: volume (40024),
// text speed (40030), automatic-mode speed (40031) and CD drive (40020).
//
// Each is modal; headless it takes the next `type`, if any (slider values
// separated by commas in slider order, clamped, ignored by a disabled
// slider; the CD dialog a drive name), and writes
// {"type":"dialog","name":...,"value":...} at closing.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace velmarin {

struct Engine;

struct Slider {
	int32_t min = 0, max = 100;
	int32_t value = 0;
	bool disabled = false;
};

// Sets the sliders from a typed list "10,20,100": each given number is
// clamped into its slider's range; a disabled slider and an empty or
// unreadable item keep their value.
void ApplyTypedSliders(std::vector<Slider> &sliders, const std::string &typed);
// Values joined by ','.
std::string SliderValues(const std::vector<Slider> &sliders);

void RunVolumeDialog(Engine &e);
void RunTextSpeedDialog(Engine &e);
void RunAutoSpeedDialog(Engine &e);
void RunCdDriveDialog(Engine &e);

}  // namespace velmarin
