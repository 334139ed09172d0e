// Extraction into the temporary folder and the second archive format: the
// file a consumer gets, its name and lifetime, the methods that cannot be
// extracted, the `arc` entries tried in turn, and the library cache.
#include <gtest/gtest.h>

#include <filesystem>

#include "archive_test_util.h"
#include "resources/archive.h"
#include "resources/library_cache.h"
#include "resources/lzss.h"
#include "resources/member_stream.h"

namespace velmarin {
namespace {

using test::HandMember;
using test::KroBytes;
using test::ReadFile;
using test::UnaBytes;
using test::WriteFile;

class Extract : public test::GameFolderTest {
protected:
	// The extracted file's bytes, "(none)" when not found, or the fatal text.
	std::string Contents(const std::string &nameUtf8) {
		std::string out;
		std::string fatal = FatalOf([&] {
			std::optional<ExtractedFile> f = ExtractMember(e, Sj(nameUtf8));
			out = f ? ReadFile(f->hostPath) : "(none)";
		});
		return fatal == "(none)" ? out : "(fatal) " + fatal;
	}
};

TEST_F(Extract, MemberGoesToANewFileThatKeepsTheExtension) {
	WriteFile("arc.kro", KroBytes({{"movie\\op.mpg", 0, "MPEG bytes"}}));
	Run("kro");
	std::string path;
	{
		std::optional<ExtractedFile> f = ExtractMember(e, "MOVIE/OP.MPG");
		ASSERT_TRUE(f.has_value());
		path = f->hostPath;
		EXPECT_EQ(path.rfind(platform::TempFolder(), 0), 0u) << path;
		EXPECT_EQ(std::filesystem::path(path).extension(), ".MPG");
		EXPECT_EQ(ReadFile(path), "MPEG bytes");
		std::optional<ExtractedFile> again = ExtractMember(e, "movie\\op.mpg");
		ASSERT_TRUE(again.has_value());
		EXPECT_NE(again->hostPath, path);  // a second consumer does not overwrite the first's file
	}
	EXPECT_FALSE(std::filesystem::exists(path));  // deleted after use
}

TEST_F(Extract, ByMethod) {
	std::vector<uint8_t> packed = EncodeLzss(std::vector<uint8_t>(300, 'q'));
	WriteFile("arc.kro", KroBytes({{"l.txt", 2, std::string(packed.begin(), packed.end()), 300},
	                               {"p.bmp", 1, std::string("\x00\x01\x00\x01\x01\x02\x03", 7)},
	                               {"u.txt", 9, "???"},
	                               {"e.txt", 0, ""}}));
	Run("kro");
	EXPECT_EQ(Contents("l.txt"), std::string(300, 'q'));
	EXPECT_EQ(Contents("p.bmp"), "(fatal) p.bmpが開けませんでした。");
	EXPECT_EQ(Contents("u.txt"), "(fatal) u.txtが開けませんでした。");
	EXPECT_EQ(Contents("e.txt"), "");
	EXPECT_EQ(Contents("x.txt"), "(none)");
}

TEST_F(Extract, EngineArchivesNeedArchiveMode) {
	WriteFile("arc.kro", KroBytes({{"a.txt", 0, "x"}}));
	EXPECT_EQ(Contents("a.txt"), "(none)");
	Run("kro");
	EXPECT_EQ(Contents("a.txt"), "x");
}

TEST_F(Extract, SecondFormatArchivesAreReadForVelmunarcEntries) {
	WriteFile("pack/data.una", UnaBytes({{"se\\a.wav", 0, "wave a"}, {"SE\\B.WAV", 0, "upper"}, {"se\\a.wav", 0, "second"}}));
	WriteFile("cut.una", UnaBytes({{"se\\c.wav", 0, "cut"}}).substr(0, 10));
	WriteFile("past.una", UnaBytes({{"se\\d.wav", 0, "past", test::kSameSize, 50}}));
	for (const char *entry : {"\"no bar here\"", "\"cut.una|\"", "\"cut.una|velmunarc.dll\"",
	                          "\"past.una|VELMUNARC.DLL\"", "\"missing.una|velmunarc.dll\"",
	                          "\"pack\\Data.una|plugins\\VelmUnarc.dll\""})
		Run("arc", entry);
	EXPECT_EQ(Contents("SE/A.WAV"), "wave a");
	EXPECT_EQ(Contents("se\\b.wav"), "(none)");  // stored names are compared unchanged
	EXPECT_EQ(Contents("se\\c.wav"), "(none)");  // cut short: this entry fails
	EXPECT_EQ(Contents("se\\d.wav"), "(none)");  // past the end: never a short copy
}

TEST_F(Extract, ArchivePluginsThatDoNotLoadAreSkipped) {
	WriteFile("x.lzh", "not an archive");
	Run("arc", "\"x.lzh|axlzh.dll\"");
	Run("arc", "\"x.una|velmunarc.dll\"");
	WriteFile("x.una", UnaBytes({{"m.txt", 0, "from una"}}));
	EXPECT_EQ(Contents("m.txt"), "from una");
	EXPECT_EQ(e.libraries.used, 1);
	EXPECT_EQ(e.libraries.handles[0], nullptr);
}

// A native archive plug-in named as a Windows library: found as the shared
// object beside it, asked for the member, its file moved to a name of ours.
TEST_F(Extract, NativeArchivePluginsGiveTheirMembers) {
	std::filesystem::create_directories("plug");
	std::filesystem::copy_file(TEST_ARCHIVE_PLUGIN, "plug/AXTEXT.so");
	WriteFile("story.txa", "intro.txt=once upon a time\nend.txt=the end\n");
	Run("arc", "\"story.txa|plug\\axtext.dll\"");
	EXPECT_EQ(Contents("END.TXT"), "the end");
	EXPECT_EQ(Contents("intro.txt"), "once upon a time");
	EXPECT_EQ(Contents("missing.txt"), "(none)");
}

TEST_F(Extract, LibraryCacheKeepsOneSlotPerPathAndStopsAt256) {
	LibraryCache &cache = e.libraries;
	EXPECT_EQ(GetPluginProc(cache, "a.dll", "Entry"), nullptr);
	EXPECT_EQ(GetPluginProc(cache, "a.dll", "Other"), nullptr);
	EXPECT_EQ(cache.used, 1);
	EXPECT_EQ(GetPluginProc(cache, "A.dll", "Entry"), nullptr);  // paths compared byte for byte
	EXPECT_EQ(cache.used, 2);
	for (int i = 0; i < 300; ++i) GetPluginProc(cache, "lib" + std::to_string(i) + ".dll", "Entry");
	EXPECT_EQ(cache.used, kLibrarySlots);
	EXPECT_EQ(cache.paths[kLibrarySlots - 1], "lib253.dll");
}

TEST_F(Extract, LibrariesAreLookedForAsSharedObjectsBesideTheDll) {
	WriteFile("Plugins/Effect.SO", "");
	std::string path = SharedObjectPath("plugins\\effect.dll");
	ASSERT_FALSE(path.empty());
	EXPECT_EQ(path.front(), '/');  // loaded by full path, never through the library search
	EXPECT_EQ(std::filesystem::path(path).filename(), "Effect.SO");
	EXPECT_EQ(SharedObjectPath("plugins\\absent.dll"), "");
	EXPECT_EQ(SharedObjectPath("effect.dll"), "");
	// Susie plug-ins end in .spi; a name without an extension is the .so too.
	EXPECT_EQ(std::filesystem::path(SharedObjectPath("PLUGINS\\EFFECT.SPI")).filename(), "Effect.SO");
	EXPECT_EQ(std::filesystem::path(SharedObjectPath("plugins\\effect")).filename(), "Effect.SO");
	// Any other extension is replaced as well.
	EXPECT_EQ(std::filesystem::path(SharedObjectPath("plugins\\effect.x86")).filename(), "Effect.SO");
	EXPECT_EQ(std::filesystem::path(SharedObjectPath("plugins\\effect.so")).filename(), "Effect.SO");
	EXPECT_EQ(SharedObjectPath("plugins.so\\effect.txt"), "");
}

}  // namespace
}  // namespace velmarin
