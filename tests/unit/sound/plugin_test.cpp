// Sound plug-ins: a file of another type is converted by the plug-in that
// soundpressplgin registered for its extension, and played.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/engine.h"
#include "app/lifecycle.h"
#include "app/shell.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "platform/platform.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace velmarin {
namespace {

// Runs short game scripts that load sounds through a plug-in, then inspects the sound state the
// engine is left with. Each test writes its sound files into the fixture's folder first, because
// Run plays the script to its end before it returns. Run wraps the given lines in a define block
// that registers both plug-ins, and hands back the engine. TearDown removes the platform's
// temporary folder before the base class deletes the game folder.
class SoundPlugin : public test::InTempFolder {
protected:
	void TearDown() override {
		platform::RemoveTempFolder();
		InTempFolder::TearDown();
	}
	// Runs the script's game part; true when it reached `end`.
	std::unique_ptr<Engine> Run(const std::string &game) {
		std::ofstream(dir_ / "0.txt", std::ios::binary)
			<< Sj("*define\nsoundpressplgin \"snd.dll|snd\"\nsoundpressplgin \"gone.dll|xyz\"\ngame\n*start\n" + game +
			      "end\n");
		// The script asks for snd.dll while the library lies here as snd.so. No file is supplied
		// for gone.dll, so .xyz has a registration but no library.
		fs::copy_file(TEST_SOUND_PLUGIN, dir_ / "snd.so", fs::copy_options::overwrite_existing);
		std::string error;
		if (platform::TempFolder().empty()) {
			EXPECT_TRUE(platform::MakeTempFolder(error)) << error;
		}
		auto e = std::make_unique<Engine>();
		Reinitialise(*e);
		EngineReset(*e);
		try {
			// A ProcessExit is swallowed so that the engine can still be returned; a FatalError is
			// left to reach the test, which the last case relies on.
			RunStatements(*e, false);
		} catch (const ProcessExit &) {
		}
		return e;
	}
	void WriteSnd(const char *name, std::vector<int16_t> samples) {
		std::ofstream f(dir_ / name, std::ios::binary);
		f << "SND1";
		f.write(reinterpret_cast<const char *>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
	}
};

TEST_F(SoundPlugin, ConvertsAndPlays) {
	WriteSnd("a.snd", {1, -1, 300, -300});
	auto e = Run("dwave 1,\"a.snd\"\nwave \"A.SND\"\n");
	ASSERT_TRUE(e->sound.sounds[1]);
	EXPECT_EQ(e->sound.sounds[1]->samples, (std::vector<int16_t>{1, -1, 300, -300}));
	EXPECT_TRUE(e->sound.playing[1]);
	EXPECT_EQ(e->sound.game.waveName, "A.SND");
	EXPECT_FALSE(fs::exists(platform::TempFolder() + "/Velmtmp.wav"));
}

TEST_F(SoundPlugin, NothingPlaysWithoutExpandOrItsFile) {
	std::ofstream(dir_ / "b.xyz") << "x";
	std::ofstream(dir_ / "c.snd") << "not a sound";
	auto e = Run("dwave 2,\"b.xyz\"\ndwave 3,\"c.snd\"\n");
	EXPECT_FALSE(e->sound.sounds[2]);
	EXPECT_FALSE(e->sound.playing[2]);
	EXPECT_FALSE(e->sound.sounds[3]);
}

TEST_F(SoundPlugin, AnExtensionNoPluginTakesCannotBeOpened) {
	std::ofstream(dir_ / "d.aiff") << "x";
	try {
		Run("dwave 4,\"d.aiff\"\n");
		FAIL() << "no error";
	} catch (const FatalError &f) {
		EXPECT_EQ(ToUtf8(f.message), "ファイルd.aiffを開けません。");
	}
}

}  // namespace
}  // namespace velmarin
