// text/font_faces.h: the Japanese fixed-pitch faces of the machine, for the
// window menu's font items.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace velmarin {

// Fontconfig's families for Japanese that are outline fonts of mono or dual
// spacing, not beginning with '@', each by its Japanese name when it has one,
// in Shift-JIS (a name with no Shift-JIS form is left out), sorted, at most
// `limit`.
std::vector<std::string> JapaneseFixedPitchFaces(size_t limit);

}  // namespace velmarin
