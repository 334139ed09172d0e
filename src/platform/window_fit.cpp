// platform/window_fit.cpp: the window's size at start and the picture's placement.
#include "platform/window_fit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace velmarin::platform {

// Works out how large the window starts and where the scaled picture sits in it, and reads the
// matching options from text. StartWindowSize takes the first usable request and falls back on
// StartFactor. PlaceScreen builds the Placement that NearestSampling and both coordinate mappings
// read, so positions map correctly only with the placement the picture was drawn with. No state is
// kept between calls.
int StartFactor(Size logical, Size usable) {
	if (logical.w <= 0 || logical.h <= 0) return 1;
	// Our choice: "within about 80%" is k*w <= 0.8*usable, in whole numbers.
	int k = std::min(usable.w * 4 / (logical.w * 5), usable.h * 4 / (logical.h * 5));
	// A 640x480 screen on a 1920x1080 desktop gives min(7680/3200, 4320/2400) = min(2, 1) = 1. A
	// smaller desktop can give 0, which is raised to 1.
	return std::max(1, k);
}

Size StartWindowSize(Size logical, Size usable, const SizeRequest &request) {
	if (request.window.w > 0 && request.window.h > 0) return request.window;
	if (request.scale > 0) return Size{logical.w * request.scale, logical.h * request.scale};
	if (request.remembered && request.remembered->w > 0 && request.remembered->h > 0) return *request.remembered;
	int k = StartFactor(logical, usable);
	return Size{logical.w * k, logical.h * k};
}

Placement PlaceScreen(Size output, Size logical, ScaleFilter filter) {
	Placement p;
	p.logical = logical;
	// The early return leaves w and h at 0, which OutputToLogical tests before dividing.
	if (logical.w <= 0 || logical.h <= 0 || output.w <= 0 || output.h <= 0) return p;
	int k = std::min(output.w / logical.w, output.h / logical.h);
	// With k at 0 the output is smaller than the screen, so Sharp also takes the fractional
	// branches below.
	if (filter == ScaleFilter::Sharp && k >= 1) {
		p.w = logical.w * k;
		p.h = logical.h * k;
	} else if (static_cast<long long>(output.w) * logical.h <= static_cast<long long>(output.h) * logical.w) {
		// Width-bound: the picture fills the width.
		p.w = output.w;
		// Adding half the divisor rounds to the nearest pixel: 640x480 in 1000x800 gives (480000 +
		// 320) / 640 = 750 rows, then y = 25.
		p.h = static_cast<int>((static_cast<long long>(output.w) * logical.h + logical.w / 2) / logical.w);
	} else {
		p.h = output.h;
		p.w = static_cast<int>((static_cast<long long>(output.h) * logical.w + logical.h / 2) / logical.h);
	}
	p.x = (output.w - p.w) / 2;
	p.y = (output.h - p.h) / 2;
	p.whole = p.w % logical.w == 0 && p.h % logical.h == 0 && p.w / logical.w == p.h / logical.h;
	return p;
}

bool NearestSampling(const Placement &p, ScaleFilter filter) { return p.whole || filter == ScaleFilter::Sharp; }

void OutputToLogical(const Placement &p, double ox, double oy, int &lx, int &ly) {
	if (p.w <= 0 || p.h <= 0) {
		lx = ly = 0;
		return;
	}
	// A bare cast would turn -0.3 into 0, a pixel inside the picture; floor gives -1.
	lx = static_cast<int>(std::floor((ox - p.x) * p.logical.w / p.w));
	ly = static_cast<int>(std::floor((oy - p.y) * p.logical.h / p.h));
}

void LogicalToOutput(const Placement &p, int lx, int ly, double &ox, double &oy) {
	ox = p.x + (lx + 0.5) * p.w / std::max(1, p.logical.w);
	oy = p.y + (ly + 0.5) * p.h / std::max(1, p.logical.h);
}

std::optional<Size> ParseSize(const std::string &text) {
	size_t x = text.find_first_of("xX");
	if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return std::nullopt;
	auto number = [](const std::string &s) -> int {
		// Five digits at most keep atoi from overflowing; 0 marks a bad number and is refused
		// below.
		if (s.empty() || s.size() > 5) return 0;
		for (char c : s)
			if (c < '0' || c > '9') return 0;
		int v = std::atoi(s.c_str());
		return v <= 32767 ? v : 0;
	};
	int w = number(text.substr(0, x)), h = number(text.substr(x + 1));
	if (w <= 0 || h <= 0) return std::nullopt;
	return Size{w, h};
}

std::optional<ScaleFilter> ParseFilter(const std::string &text) {
	if (text == "sharp") return ScaleFilter::Sharp;
	if (text == "smooth") return ScaleFilter::Smooth;
	return std::nullopt;
}

const char *FilterName(ScaleFilter filter) {
	return filter == ScaleFilter::Sharp ? "sharp" : filter == ScaleFilter::Smooth ? "smooth" : "auto";
}

}  // namespace velmarin::platform
