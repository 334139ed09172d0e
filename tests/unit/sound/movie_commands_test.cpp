// The movie commands' operands: every operand and option is read before the
// file is looked for, and quiet loading skips the whole statement.
#include <gtest/gtest.h>

#include "support/game_folder.h"

namespace velmarin {
namespace {

class MovieCommandTest : public test::GameFolderTest {
protected:
	// Runs the statement with quiet loading on; true when it read its whole line.
	bool SkippedWhole(const char *keyword, const std::string &operands) {
		e.graphics.pictures.quietLoading = true;
		Run(keyword, operands, false);
		return e.script.Peek() == '\n';
	}
};

TEST_F(MovieCommandTest, QuietLoadingSkipsTheWholeStatement) {
	EXPECT_TRUE(SkippedWhole("movie", "\"none.mpg\",pos,80,60,480,360,click,loop"));
	EXPECT_TRUE(SkippedWhole("movie", "\"none.mpg\" , click , async"));
	EXPECT_TRUE(SkippedWhole("mpegplay", "\"none.mpg\",1"));
	EXPECT_TRUE(SkippedWhole("avi", "\"none.avi\",1"));
	EXPECT_FALSE(e.movies.movieOpen);
	NumericVar(e.vars, 3) = 7;
	EXPECT_TRUE(SkippedWhole("mpegplay2", "%3,\"none.mpg\",0"));
	// Kept: a movie skipped by quiet loading stores 1.
	EXPECT_EQ(NumericVar(e.vars, 3), 1);
}

TEST_F(MovieCommandTest, StopFormReadsItsWordWithNoMovieOpen) {
	Run("movie", "stop", false);
	EXPECT_EQ(e.script.Peek(), '\n');
	Run("movie", "STOP", false);
	EXPECT_EQ(e.script.Peek(), '\n');
	EXPECT_EQ(FatalOfStatement("movie", "start", false), "movie命令への指定が間違っています。");
}

TEST_F(MovieCommandTest, OptionsBeforeTheFile) {
	// The option is judged before the missing file (the titles: movies/fatal.cases).
	EXPECT_EQ(FatalOfStatement("movie", "\"none.mpg\",fast", false),
	          "movie命令に与えるパラメータが間違っています。");
	EXPECT_EQ(FatalOfStatement("movie", "\"none.mpg\",click", false), "ファイルnone.mpgを開けません。");
}

TEST_F(MovieCommandTest, SwfReadsNothing) {
	Run("swf", "\"a.swf\",1", false);
	EXPECT_EQ(e.script.pos, 0);
}

}  // namespace
}  // namespace velmarin
