// graphics/picture_effects.h: what a tag does to a picture after loading:
// the `:m` mask and the `<...>` filters.
#pragma once
#include "graphics/image_tag.h"
#include "graphics/picture.h"

namespace velmarin {

// A 24-bit surface twice as wide: the picture on the left, the mask on the
// right. A mask of another size gives its overlapping part (from the top
// left); the rest of the mask half stays opaque (black).
Surface CombineWithMask(const Surface &picture, const Surface &mask);

// The brightness and colour filters, over the first cell's colour part.
void ApplyPictureFilters(Picture &p, const ImageTag &t);

}  // namespace velmarin
