// interaction/system_dialogs.cpp: the slider dialogs and the CD drive list.
#include "interaction/system_dialogs.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "app/engine.h"
#include "app/hooks.h"
#include "common/sjis.h"
#include "interaction/dialog_panel.h"
#include "interaction/list_panel.h"
#include "interaction/slider_panel.h"
#include "platform/platform.h"

namespace velmarin {
namespace {

// Builds sliders from the engine's current settings, lets the player or a typed line change them,
// writes the results back and reports the final values when headless. The slider dialogs share one
// input step, which either parses typed text or runs the drawn panel; only the panel calls the
// change callback, so each dialog stores its values again afterwards. The CD drive dialog follows
// the same course with a list and a single name.
int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return std::max(lo, std::min(hi, v)); }

// A slider over [min, max]; a range with max <= min is disabled (the
// setting is kept).
Slider MakeSlider(int32_t min, int32_t max, int32_t value) {
	// A disabled slider keeps its value unclamped: range 0..0 with value 30 still holds 30, and
	// that is what gets reported.
	Slider s;
	s.min = min;
	s.max = max;
	s.disabled = max <= min;
	s.value = s.disabled ? value : Clamp(value, min, max);
	return s;
}

// Headless the sliders take the next typed list; in a window the player
// moves them on the drawn panel.
void TakeTypedValues(Engine &e, const char *titleUtf8, std::vector<const char *> labelsUtf8, std::vector<Slider> &sliders,
                     const std::function<void(const std::vector<Slider> &)> &moved, bool upright = false) {
	std::vector<std::string> labels;
	for (const char *l : labelsUtf8) labels.push_back(Sj(l));
	if (platform::IsHeadless()) {
		if (platform::DialogReplyWaits(true)) {
			ShowSliderPanel(e, Sj(titleUtf8), labels, sliders, upright);
			HoldHeadlessPanel(e, true);
		}
		if (std::optional<std::string> typed = platform::NextTypedText()) ApplyTypedSliders(sliders, *typed);
		return;
	}
	RunSliderPanel(e, Sj(titleUtf8), labels, sliders, moved, upright);
}

void Closed(const char *name, const std::string &valueSjis) {
	if (platform::IsHeadless()) platform::EmitJson("dialog", {{"name", name}, {"value", valueSjis}});
}

}  // namespace

void ApplyTypedSliders(std::vector<Slider> &sliders, const std::string &typed) {
	size_t pos = 0;
	for (Slider &s : sliders) {
		// The position one past the end marks the list as used up, and substr would throw there.
		// "10" stops before the second slider, while "10," gives it an empty item.
		if (pos > typed.size()) break;
		size_t comma = typed.find(',', pos);
		std::string item = typed.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
		pos = comma == std::string::npos ? typed.size() + 1 : comma + 1;
		char *end = nullptr;
		long long v = std::strtoll(item.c_str(), &end, 10);
		// The whole item must be a number: "12x" is skipped, and the next item still goes to the
		// next slider. Numbers too big for strtoll saturate and are then clamped like others.
		if (item.empty() || end == item.c_str() || *end != '\0' || s.disabled) continue;
		v = std::max<long long>(s.min, std::min<long long>(s.max, v));
		s.value = static_cast<int32_t>(v);
	}
}

std::string SliderValues(const std::vector<Slider> &sliders) {
	std::string out;
	for (size_t i = 0; i < sliders.size(); ++i) {
		if (i) out += ',';
		out += std::to_string(sliders[i].value);
	}
	return out;
}

void RunVolumeDialog(Engine &e) {
	std::array<int32_t, 3> v = ReadVolumes(e);
	std::vector<Slider> sliders{MakeSlider(0, 100, v[0]), MakeSlider(0, 100, v[1]), MakeSlider(0, 100, v[2])};
	// After delbgmvol the music slider is disabled.
	if (MusicVolumeFixed(e)) sliders[2].disabled = true;
	// Applied while they move, and again at closing.
	// Upright sliders showing the attenuations, the top loudest.
	TakeTypedValues(
	    e, "ボリューム", {"音声", "効果音", "音楽"}, sliders,
	    [&](const std::vector<Slider> &s) {
		    ApplyVolumes(e, {s[0].value, s[1].value, s[2].value});
	    },
	    true);
	ApplyVolumes(e, {sliders[0].value, sliders[1].value, sliders[2].value});
	Closed("volume", SliderValues(sliders));
}

void RunTextSpeedDialog(Engine &e) {
	TextWindow &w = e.text.window;
	std::vector<Slider> sliders{MakeSlider(w.speedDialogMin, w.speedDialogMax, w.game.textSpeed)};
	TakeTypedValues(e, "文字速度", {"文字速度"}, sliders, [&](const std::vector<Slider> &s) {
		if (!s[0].disabled) w.game.textSpeed = w.speedPresets[0] = s[0].value;
	});
	// The current speed and the first preset are kept equal, here and in the callback.
	if (!sliders[0].disabled) {
		w.game.textSpeed = sliders[0].value;
		w.speedPresets[0] = sliders[0].value;
	}
	Closed("textspeed", SliderValues(sliders));
}

void RunAutoSpeedDialog(Engine &e) {
	WaitState &w = e.waits;
	std::vector<Slider> sliders{MakeSlider(w.autoDialogMin, w.autoDialogMax, w.autoModeTime)};
	// The callback is empty: the wait changes only once the dialog has closed, whichever key or
	// button closed it.
	TakeTypedValues(e, "オートモード", {"待ち時間"}, sliders, [](const std::vector<Slider> &) {});
	// Our choice: a disabled slider (automode_time2 not given) keeps the wait.
	if (!sliders[0].disabled) w.autoModeTime = sliders[0].value;
	Closed("autospeed", SliderValues(sliders));
}

void RunCdDriveDialog(Engine &e) {
	// Holds the current drive until something is chosen, so a cancelled list or absent typed text
	// reports it unchanged.
	std::string drive = e.menu.cdDrive;
	std::optional<std::string> chosen;
	if (platform::IsHeadless()) {
		chosen = platform::NextTypedText();
	} else {
		// デフォルト, then the CD drives of the machine (and the current choice).
		std::vector<std::string> entries{Sj("デフォルト")};
		for (const std::string &d : platform::CdDrives()) entries.push_back(Sj(d));
		// A chosen drive that the machine does not list now is added, so it can be shown as
		// selected and kept.
		if (!drive.empty() && std::find(entries.begin(), entries.end(), drive) == entries.end()) entries.push_back(drive);
		int selected = 0;
		// Starts after the default entry, which stays selected if no drive name matches.
		for (size_t i = 1; i < entries.size(); ++i)
			if (entries[i] == drive) selected = static_cast<int>(i);
		int pick = RunListPanel(e, Sj("演奏ドライブ選択"), entries, selected);
		if (pick >= 0) chosen = entries[static_cast<size_t>(pick)];
	}
	if (chosen) {
		// The default entry is stored as an empty name, not as its label.
		drive = *chosen == Sj("デフォルト") ? "" : *chosen;
		// Choosing the same drive again does not call CdDriveChosen; on a change the new name is
		// stored before the call.
		if (drive != e.menu.cdDrive) {
			e.menu.cdDrive = drive;
			CdDriveChosen(e);
		}
	}
	Closed("cddrive", drive);
}

}  // namespace velmarin
