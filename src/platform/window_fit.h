// platform/window_fit.h: the window's size at start and where the picture
// goes in it. Pure arithmetic, shared by the window back end and its tests.
//
// The logical screen is the picture plus the menu strip's rows above it; it
// is scaled as one. Window sizes are in the desktop's points, output sizes
// in the drawable's pixels (more than points on a high-density display).
#pragma once
#include <optional>
#include <string>

namespace velmarin::platform {

enum class ScaleFilter { Auto, Sharp, Smooth };

struct Size {
	int w = 0, h = 0;
	bool operator==(const Size &) const = default;
};

// The largest whole factor k >= 1 whose window (k times the logical size,
// strip included) fits within 80% of the usable desktop area; 1 when none does.
int StartFactor(Size logical, Size usable);

// What the player asked for at start: --window WxH, --scale N, a remembered
// size (used only when it was for this logical size), or nothing.
struct SizeRequest {
	Size window;    // --window; 0: none
	int scale = 0;  // --scale; 0: none
	std::optional<Size> remembered;
};
// The window's client size: --window first, then --scale, then the
// remembered size, then the start factor.
Size StartWindowSize(Size logical, Size usable, const SizeRequest &request);

// Where the logical screen is drawn in an output of `output` pixels: a
// rectangle centred with the aspect kept. Sharp: the largest whole factor
// that fits (below 1x: the fitting fraction); Auto and Smooth: filling the
// output along one side.
struct Placement {
	int x = 0, y = 0, w = 0, h = 0;  // in output pixels
	Size logical;
	bool whole = false;  // w and h are the same whole multiple of the logical size
	bool operator==(const Placement &) const = default;
};
Placement PlaceScreen(Size output, Size logical, ScaleFilter filter);
// Whether the picture is sampled by its nearest pixel: at whole factors
// always, else only with the sharp filter.
bool NearestSampling(const Placement &p, ScaleFilter filter);

// The logical pixel shown at output position (ox, oy) (a pixel's centre is
// at +0.5), floored, so a position outside the picture gives values outside
// 0..logical-1 (the strip's rows are part of the logical screen).
void OutputToLogical(const Placement &p, double ox, double oy, int &lx, int &ly);
// The output position of the centre of logical pixel (lx, ly).
void LogicalToOutput(const Placement &p, int lx, int ly, double &ox, double &oy);

// "WxH" with positive numbers up to 32767; nothing otherwise.
std::optional<Size> ParseSize(const std::string &text);
// "sharp", "smooth"; nothing otherwise.
std::optional<ScaleFilter> ParseFilter(const std::string &text);
const char *FilterName(ScaleFilter filter);

}  // namespace velmarin::platform
