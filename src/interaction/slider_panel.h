// interaction/slider_panel.h: the slider dialogs drawn in a window: a modal
// panel over the picture with one row a slider and a close button. Sliders
// move by mouse (click or drag on the track) and by keys (Up and Down pick
// a slider, Left and Right move it by 1, PageUp and PageDown by 10); Enter,
// Escape and the close button close it. Timer and painting go on.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "interaction/system_dialogs.h"

namespace velmarin {

struct Engine;

// `labels` (Shift-JIS) name the sliders; `moved` runs at every change.
// `upright`: the sliders stand side by side, their top the maximum, each
// showing its distance from the top (a volume's attenuation); Left and Right
// pick one, Up and Down (PageUp, PageDown by 10) move it.
void RunSliderPanel(Engine &e, const std::string &titleSjis, const std::vector<std::string> &labels,
                    std::vector<Slider> &sliders, const std::function<void(const std::vector<Slider> &)> &moved,
                    bool upright = false);

// The panel as it opens, shown over the picture (SetOverlays({}) removes it).
void ShowSliderPanel(Engine &e, const std::string &titleSjis, const std::vector<std::string> &labels,
                     const std::vector<Slider> &sliders, bool upright = false);

}  // namespace velmarin
