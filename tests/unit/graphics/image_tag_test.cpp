// The image-tag parser: each tag form must land in the right fields, and a
// malformed tag must be the tag error rather than a wrong picture or a
// division by zero later.
#include <gtest/gtest.h>

#include <functional>

#include "common/fatal.h"
#include "common/sjis.h"
#include "graphics/image_tag.h"
#include "graphics/picture.h"
#include "support/fatal_report.h"

namespace velmarin {

// GoogleTest finds this printer by argument-dependent lookup, so it sits in velmarin beside
// ImageTag and not in the unnamed namespace below. It shows only the size of cellTimes, and
// neither emptyPicture nor the sprite details, so two tags that differ only there print alike in a
// failure.
void PrintTo(const ImageTag &t, std::ostream *os) {
	*os << "mode " << t.mode << " key " << t.keyIndex << "/" << t.keyColour << " cells " << t.cellCount << ","
	    << t.cellTime << "," << t.loopMode << " times " << t.cellTimes.size() << " b " << t.hasBrightness << t.brightness
	    << " rgb " << t.colourFilter << t.filterRed << "," << t.filterGreen << "," << t.filterBlue << " mask "
	    << t.hasMask << t.maskName << " s " << t.stringSprite << " name '" << t.fileName << "'@" << t.fileNameOffset;
}

namespace {

// Starts from a default ImageTag, so a table row names just the fields its tag changes and the
// untouched ones are expected at their defaults.
ImageTag With(std::function<void(ImageTag &)> set) {
	ImageTag t;
	set(t);
	return t;
}

TEST(ImageTag, FillsTheFieldsOfEachForm) {
	struct Case { const char *tag; ImageTag expected; };
	// fileNameOffset counts bytes from the start of the tag to the file name: ":l/3,160,2;" is 11
	// bytes long, so "cursor0.bmp" is expected at 11.
	const Case cases[] = {
		{"bg.bmp", With([](ImageTag &t) { t.fileName = "bg.bmp"; })},
		{":l/3,160,2;cursor0.bmp", With([](ImageTag &t) {
			 t.mode = kModeLeftTopKey, t.cellCount = 3, t.cellTime = 160, t.loopMode = 2;
			 t.fileName = "cursor0.bmp", t.fileNameOffset = 11;
		 })},
		{":a;x.bmp", With([](ImageTag &t) { t.mode = kModeMask, t.fileName = "x.bmp", t.fileNameOffset = 3; })},
		{":c;x", With([](ImageTag &t) { t.mode = kModeCopy, t.fileName = "x", t.fileNameOffset = 3; })},
		{":r;x", With([](ImageTag &t) { t.mode = kModeRightTopKey, t.fileName = "x", t.fileNameOffset = 3; })},
		{": \tc;x", With([](ImageTag &t) { t.mode = kModeCopy, t.fileName = "x", t.fileNameOffset = 5; })},
		{":#ff8000;x", With([](ImageTag &t) { t.mode = kModeColourKey, t.keyColour = 0xFF8000, t.fileName = "x", t.fileNameOffset = 9; })},
		{":!12;x", With([](ImageTag &t) { t.mode = kModeColourKey, t.keyIndex = 12, t.fileName = "x", t.fileNameOffset = 5; })},
		{":/2,100,0;x", With([](ImageTag &t) {  // no mode letter: the default mode (0 here)
			 t.cellCount = 2, t.cellTime = 100, t.fileName = "x", t.fileNameOffset = 10;
		 })},
		{":l/3 x ,160 y ,2;x", With([](ImageTag &t) {  // anything before a comma is stepped over
			 t.cellCount = 3, t.cellTime = 160, t.loopMode = 2, t.fileName = "x", t.fileNameOffset = 17;
		 })},
		{":a/4,<10,20,30,40>,1;x", With([](ImageTag &t) {
			 // A bracketed list gives each cell its own time. cellTime then holds the marker
			 // kCellTimeList and the four numbers go to cellTimes.
			 t.mode = kModeMask, t.cellCount = 4, t.cellTime = kCellTimeList, t.cellTimes = {10, 20, 30, 40};
			 t.loopMode = 1, t.fileName = "x", t.fileNameOffset = 21;
		 })},
		{":c/2,50,3;x", With([](ImageTag &t) {
			 // With loop mode 3 the written time of 50 is not kept; cellTime becomes
			 // kCellTimeNever.
			 t.mode = kModeCopy, t.cellCount = 2, t.cellTime = kCellTimeNever, t.loopMode = 3;
			 t.fileName = "x", t.fileNameOffset = 10;
		 })},
		{"<b128>:c;x", With([](ImageTag &t) {
			 t.hasBrightness = true, t.brightness = 128, t.mode = kModeCopy, t.fileName = "x", t.fileNameOffset = 9;
		 })},
		{"<rgb 255,128,0>x.bmp", With([](ImageTag &t) {
			 t.colourFilter = true, t.filterRed = 255, t.filterGreen = 128, t.filterBlue = 0;
			 t.fileName = "x.bmp", t.fileNameOffset = 15;
		 })},
		{"< B 10, RGB1,2,3>*", With([](ImageTag &t) {  // '*' counts only as the first character
			 // The filter letters are accepted in either case, with or without a blank before the
			 // number. Because a filter stands before the '*', it is read as a file name and
			 // emptyPicture stays unset.
			 t.hasBrightness = true, t.brightness = 10, t.colourFilter = true;
			 t.filterRed = 1, t.filterGreen = 2, t.filterBlue = 3, t.fileName = "*", t.fileNameOffset = 17;
		 })},
		{":mmask.bmp;x.bmp", With([](ImageTag &t) {
			 // The mask name runs up to the ';' here and up to the '/' in the next row. Both give
			 // kModeCopy with hasMask set, not kModeMask.
			 t.mode = kModeCopy, t.hasMask = true, t.maskName = "mask.bmp", t.fileName = "x.bmp", t.fileNameOffset = 11;
		 })},
		{":mm.bmp/1,0,0;x", With([](ImageTag &t) {
			 t.mode = kModeCopy, t.hasMask = true, t.maskName = "m.bmp", t.fileName = "x", t.fileNameOffset = 14;
		 })},
		{"*", With([](ImageTag &t) { t.emptyPicture = true; })},
		{":c", With([](ImageTag &t) { t.mode = kModeCopy, t.fileNameOffset = 2; })},
		{"/3,1,1;x", With([](ImageTag &t) { t.fileName = "/3,1,1;x"; })},
		{":s#ffffff#ff0000text", With([](ImageTag &t) {
			 t.stringSprite = true, t.sprite.colours = {0xFFFFFF, 0xFF0000}, t.sprite.text = "text";
		 })},
		{":s/20,22,2;#ffffff$3", With([](ImageTag &t) {
			 // A '$' directly after the colours, followed by a number, selects a variable, so text
			 // stays at its default. In the next row the '$' comes after other characters and is
			 // plain text, and the blank before the "a" is kept.
			 t.stringSprite = true, t.sprite.hasSize = true, t.sprite.fontWidth = 20;
			 t.sprite.fontHeight = 22, t.sprite.extraPitch = 2, t.sprite.colours = {0xFFFFFF}, t.sprite.textVariable = 3;
		 })},
		{":s/20,22,2,1;#000001 a$", With([](ImageTag &t) {
			 t.stringSprite = true, t.sprite.hasSize = true, t.sprite.fontWidth = 20;
			 t.sprite.fontHeight = 22, t.sprite.extraPitch = 2, t.sprite.style = 1, t.sprite.colours = {1};
			 t.sprite.text = " a$";
		 })},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.tag);
		// The default passed in equals the mode of a fresh ImageTag, so rows without a mode letter
		// need no mode of their own. The next test passes other defaults to show that the argument
		// is really used.
		EXPECT_EQ(ParseImageTag(c.tag, kModeLeftTopKey), c.expected);
	}
}

TEST(ImageTag, ATagWithoutAModeGetsTheDefault) {
	EXPECT_EQ(ParseImageTag("x.bmp", kModeCopy).mode, kModeCopy);
	EXPECT_EQ(ParseImageTag(":/2,1,0;x", kModeMask).mode, kModeMask);
	EXPECT_EQ(ParseImageTag(":l;x", kModeMask).mode, kModeLeftTopKey);
	// An empty picture ignores the default passed in and keeps kModeLeftTopKey.
	EXPECT_EQ(ParseImageTag("*", kModeCopy).mode, kModeLeftTopKey);
}

TEST(ImageTag, MalformedTagsAreFatal) {
	struct Case { const char *tag; const char *title; const char *message; };
	const char *kTag = "タグの指定がおかしいです。";
	// The rows cover a cell count below 1, missing cell numbers, unclosed lists and filters, an
	// unknown filter name, a missing comma and a colour with too few digits. The last two lack the
	// colour after ":s" and have a title and message of their own.
	const Case cases[] = {
		{":l/0,1,1;x", "タグエラー", kTag},
		{":l/-2,1,1;x", "タグエラー", kTag},
		{":l/3;x", "タグエラー", kTag},
		{":l/3,100", "タグエラー", kTag},
		{":a/2,<10,20;x", "タグエラー", kTag},
		{":a/2,<10", "タグエラー", kTag},
		{"<x>x", "タグエラー", kTag},
		{"<rg 1,2,3>x", "タグエラー", kTag},
		{"<rgb 1 2,3>x", "タグエラー", kTag},
		{"<b10", "タグエラー", kTag},
		{":#12;x", "タグエラー", kTag},
		{":s/1,2;#ffffffx", "タグエラー", kTag},
		{":s", "エラー", "画像タグ:sの次は色指定#rrggbbです。"},
		{":sabc", "エラー", "画像タグ:sの次は色指定#rrggbbです。"},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.tag);
		// Comparing the whole report, title and message, also catches a tag that is refused for
		// the wrong reason.
		EXPECT_EQ(test::FatalReportOf([&] { ParseImageTag(c.tag, 0); }), std::string(c.title) + ": " + c.message);
	}
}

}  // namespace
}  // namespace velmarin
