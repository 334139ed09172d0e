// text/font_faces.cpp: the face list of the window menu, from fontconfig.
#include "text/font_faces.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "common/sjis.h"

namespace velmarin {
namespace {

// The family name in Japanese when the pattern has one, else the first.
std::string FamilyName(FcPattern *p) {
	// Points into the pattern's own storage, so the name is copied into the returned string before
	// the caller destroys the font set.
	FcChar8 *first = nullptr;
	for (int i = 0;; ++i) {
		FcChar8 *family = nullptr;
		if (FcPatternGetString(p, FC_FAMILY, i, &family) != FcResultMatch) break;
		if (!first) first = family;
		FcChar8 *lang = nullptr;
		// Family and language values run in parallel: language i belongs to name i.
		if (FcPatternGetString(p, FC_FAMILYLANG, i, &lang) == FcResultMatch &&
		    std::strcmp(reinterpret_cast<const char *>(lang), "ja") == 0)
			return reinterpret_cast<const char *>(family);
	}
	return first ? reinterpret_cast<const char *>(first) : "";
}

}  // namespace

// Fontconfig loads its global configuration here, and with no FontState at hand the caller has to
// use MarkFontconfigUsed to get it freed.
std::vector<std::string> JapaneseFixedPitchFaces(size_t limit) {
	std::set<std::string> names;
	FcPattern *pattern = FcPatternCreate();
	FcLangSet *langs = FcLangSetCreate();
	FcLangSetAdd(langs, reinterpret_cast<const FcChar8 *>("ja"));
	FcPatternAddLangSet(pattern, FC_LANG, langs);
	FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
	FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_SPACING, nullptr);
	FcFontSet *set = FcFontList(nullptr, pattern, objects);
	if (set) {
		for (int i = 0; i < set->nfont; ++i) {
			int spacing = FC_PROPORTIONAL;
			// A font that states no spacing is skipped, not assumed to be fixed pitch.
			if (FcPatternGetInteger(set->fonts[i], FC_SPACING, 0, &spacing) != FcResultMatch) continue;
			if (spacing != FC_MONO && spacing != FC_DUAL) continue;
			std::string name = FamilyName(set->fonts[i]);
			if (name.empty() || name[0] == '@') continue;
			// Counts are compared so that a name with its own '?' survives: 1 against 1 passes, 2
			// against 1 is dropped.
			std::string sjis = Sj(name);
			// A character with no Shift-JIS form comes back as '?'.
			if (std::count(sjis.begin(), sjis.end(), '?') != std::count(name.begin(), name.end(), '?')) continue;
			// Regular and bold fonts of one family collapse into one entry.
			names.insert(sjis);
		}
		FcFontSetDestroy(set);
	}
	FcObjectSetDestroy(objects);
	FcLangSetDestroy(langs);
	FcPatternDestroy(pattern);
	// The set is in byte order of the Shift-JIS names, so the limit drops the last ones in that
	// order.
	std::vector<std::string> out(names.begin(), names.end());
	if (out.size() > limit) out.resize(limit);
	return out;
}

}  // namespace velmarin
