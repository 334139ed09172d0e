// The image-tag parser. Input: one byte for the default mode, then the tag.
#include "common/fatal.h"
#include "graphics/image_tag.h"
#include "harness.h"

using namespace velmarin;

VELMARIN_FUZZ_TARGET(image_tag) {
	if (size < 1) return 0;
	std::string_view tag = fuzz::AsText(data + 1, size - 1);
	try {
		ImageTag t = ParseImageTag(tag, data[0] % 8);
		FUZZ_CHECK(t.cellCount >= 1);
		FUZZ_CHECK(t.fileNameOffset <= tag.size());
		FUZZ_CHECK(t.sprite.colours.size() <= size_t(kMaxStringColours));
	} catch (const FatalError &) {
	}
	return 0;
}
