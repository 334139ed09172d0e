// Sprites through the interpreter on an 800 x 600 screen, in one run each:
//  - 200 visible 64 x 64 sprites (a third at alpha 128, a third colour-keyed,
//    a third with `:a` masks), every frame all moved by msp / amsp statements
//    and shown by `print 1`; beside a memcpy of the bytes a frame moves (the
//    recomposed background, the sprites, the display and window copies);
//  - 20 drawsp of 200 x 200 sprites, then draw; beside a memcpy of those
//    bytes plus one screen;
//  - one full-screen drawsp2 at 30 degrees.
// Times are per frame (the frames benchmark runs kFrames frames).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/engine.h"
#include "app/lifecycle.h"
#include "common/sjis.h"
#include "graphics/picture_formats.h"

namespace fs = std::filesystem;

namespace velmarin {
namespace {

constexpr int kWidth = 800, kHeight = 600, kSprites = 200, kFrames = 100;
constexpr size_t kScreenBytes = size_t{kWidth} * kHeight * 3;

void WriteBmp(const fs::path &p, int w, int h, uint32_t seed, bool keyCorner) {
	Surface s = CreateSurface(w, h);
	std::mt19937 gen(seed);
	for (auto &b : s.pixels) b = static_cast<uint8_t>(gen());
	if (keyCorner) std::memset(s.Row(0), 0xFF, 3);
	std::vector<uint8_t> bytes = EncodeBmp(s);
	std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()),
	                                         static_cast<std::streamsize>(bytes.size()));
}

// A game folder with the pictures and a script whose *frames part runs the
// benchmarked statements and ends.
fs::path MakeGame(const std::string &setup, const std::string &frames) {
	fs::path folder = fs::temp_directory_path() / ("velmarin-sprite-bench-" + std::to_string(::getpid()));
	fs::create_directories(folder);
	WriteBmp(folder / "bg.bmp", kWidth, kHeight, 1, false);
	WriteBmp(folder / "c.bmp", 64, 64, 2, false);
	WriteBmp(folder / "k.bmp", 64, 64, 3, true);
	WriteBmp(folder / "m.bmp", 128, 64, 4, false);
	WriteBmp(folder / "big.bmp", 200, 200, 5, false);
	WriteBmp(folder / "screen.bmp", kWidth, kHeight, 6, false);
	std::ofstream(folder / "0.txt", std::ios::binary)
		<< Sj(";mode800\n*define\ngame\n*start\nbg \"bg.bmp\",1\n" + setup + "end\n*frames\n" + frames + "end\n");
	return folder;
}

struct Game {
	fs::path here = fs::current_path();
	fs::path folder;
	std::unique_ptr<Engine> e = std::make_unique<Engine>();
	Game(const std::string &setup, const std::string &frames) : folder(MakeGame(setup, frames)) {
		fs::current_path(folder);
		Reinitialise(*e);
		EngineReset(*e);
		Run();  // the setup part
		GotoLabel(e->script, "frames");
	}
	~Game() {
		fs::current_path(here);
		fs::remove_all(folder);
	}
	void Run() {
		try {
			RunStatements(*e, false);
		} catch (const ProcessExit &) {
		}
	}
};

std::string SpriteSetup() {
	std::string s;
	std::mt19937 gen(7);
	for (int n = 0; n < kSprites; ++n) {
		int x = static_cast<int>(gen() % (kWidth - 64)), y = static_cast<int>(gen() % (kHeight - 64));
		switch (n % 3) {
		case 0: s += "lsp " + std::to_string(n) + ",\":c;c.bmp\"," + std::to_string(x) + "," + std::to_string(y) + ",128\n"; break;
		case 1: s += "lsp " + std::to_string(n) + ",\":l;k.bmp\"," + std::to_string(x) + "," + std::to_string(y) + "\n"; break;
		default: s += "lsp " + std::to_string(n) + ",\":a;m.bmp\"," + std::to_string(x) + "," + std::to_string(y) + "\n"; break;
		}
		s += "mov %" + std::to_string(1000 + n) + "," + std::to_string(x) + "\n";
	}
	return s + "mov %5,3\nprint 1\n";
}

std::string SpriteFrames() {
	std::string s = "for %9=1 to " + std::to_string(kFrames) + "\nmul %5,-1\n";
	for (int n = 0; n < kSprites; ++n) {
		if (n % 2) s += "msp " + std::to_string(n) + ",%5,%5\n";
		else s += "amsp " + std::to_string(n) + ",%" + std::to_string(1000 + n) + "+%5,300\n";
	}
	return s + "print 1\nnext\n";
}

// Per frame: the background recomposed, the sprites drawn, the display and
// window copies.
constexpr size_t kFrameBytes = 3 * kScreenBytes + size_t{kSprites} * 64 * 64 * 3;

void BM_SpriteFrames(benchmark::State &state) {
	for (auto _ : state) {
		state.PauseTiming();
		auto g = std::make_unique<Game>(SpriteSetup(), SpriteFrames());
		state.ResumeTiming();
		g->Run();
		state.PauseTiming();
		g.reset();  // the folder removed outside the timing
		state.ResumeTiming();
	}
	state.counters["frames"] = kFrames;
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFrames * static_cast<int64_t>(kFrameBytes));
}
BENCHMARK(BM_SpriteFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

std::string DrawFrames() {
	std::string s = "for %9=1 to " + std::to_string(kFrames) + "\n";
	for (int n = 0; n < 20; ++n)
		s += "drawsp 1,0,200," + std::to_string(30 * n) + "," + std::to_string((n % 4) * 100) + "\n";
	return s + "draw\nnext\n";
}
constexpr size_t kDrawBytes = size_t{20} * 200 * 200 * 3 + kScreenBytes;

void BM_DrawspFrames(benchmark::State &state) {
	for (auto _ : state) {
		state.PauseTiming();
		auto g = std::make_unique<Game>("lsph 1,\":c;big.bmp\",0,0\n", DrawFrames());
		state.ResumeTiming();
		g->Run();
		state.PauseTiming();
		g.reset();  // the folder removed outside the timing
		state.ResumeTiming();
	}
	state.counters["frames"] = kFrames;
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFrames * static_cast<int64_t>(kDrawBytes));
}
BENCHMARK(BM_DrawspFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Drawsp2FullScreen30Degrees(benchmark::State &state) {
	for (auto _ : state) {
		state.PauseTiming();
		auto g = std::make_unique<Game>("lsph 1,\":c;screen.bmp\",0,0\n", "drawsp2 1,0,255,400,300,100,100,30\n");
		state.ResumeTiming();
		g->Run();
		state.PauseTiming();
		g.reset();  // the folder removed outside the timing
		state.ResumeTiming();
	}
}
BENCHMARK(BM_Drawsp2FullScreen30Degrees)->Iterations(1)->Unit(benchmark::kMillisecond);

void Memcpy(benchmark::State &state, size_t bytes) {
	std::vector<uint8_t> a(bytes, 1), b(bytes);
	for (auto _ : state) {
		for (int f = 0; f < kFrames; ++f) {
			std::memcpy(b.data(), a.data(), bytes);
			benchmark::DoNotOptimize(b.data());
		}
	}
	state.counters["frames"] = kFrames;
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFrames * static_cast<int64_t>(bytes));
}
void BM_MemcpySpriteFrameBytes(benchmark::State &state) { Memcpy(state, kFrameBytes); }
void BM_MemcpyDrawspFrameBytes(benchmark::State &state) { Memcpy(state, kDrawBytes); }
BENCHMARK(BM_MemcpySpriteFrameBytes)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyDrawspFrameBytes)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmarin
