// The screenshot key's folder from user-dirs.dirs: a wrong parse would put
// players' pictures in the wrong place or in a relative folder.
#include <gtest/gtest.h>

#include "platform/screenshots.h"

namespace velmarin::platform {
namespace {

TEST(PicturesDir, ReadFromUserDirs) {
	const struct {
		const char *text, *want;
	} rows[] = {
	    {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/p/Bilder"},
	    {"# comment\n  XDG_PICTURES_DIR=\"/data/pics/\"\r\n", "/data/pics"},
	    {"XDG_PICTURES_DIR=\"$HOME\"\n", "/home/p"},
	    {"XDG_PICTURES_DIR=\"$HOMEWORK/x\"\n", ""},  // not $HOME: relative
	    {"XDG_PICTURES_DIR=\"Pictures\"\n", ""},    // relative: not used
	    {"XDG_PICTURES_DIR=$HOME/Pictures\n", ""},  // unquoted: not the file's form
	    {"#XDG_PICTURES_DIR=\"/x\"\n", ""},
	    {"", ""},
	};
	for (const auto &r : rows) {
		SCOPED_TRACE(r.text);
		EXPECT_EQ(PicturesDirFromUserDirs(r.text, "/home/p"), r.want);
	}
	EXPECT_EQ(PicturesDirFromUserDirs("XDG_PICTURES_DIR=\"$HOME/P\"\n", ""), "");
}

}  // namespace
}  // namespace velmarin::platform
