// graphics/picture.cpp: emptying a Picture.
#include "graphics/picture.h"

namespace velmarin {

void ResetPicture(Picture &p) { p = Picture{}; }

}  // namespace velmarin
