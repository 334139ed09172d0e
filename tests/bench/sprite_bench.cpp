// Sprites through the interpreter on an 800 x 600 screen, in one run each:
//  - 200 visible 64 x 64 sprites (a third at alpha 128, a third colour-keyed,
//    a third with `:a` masks), every frame all moved by msp / amsp statements
//    and shown by `print 1`; beside a memcpy of the bytes a frame draws (the
//    recomposed background, the sprites, the display and window copies,
//    worked out from the dirty rectangle each frame marks);
//  - 20 drawsp of 200 x 200 sprites, then draw; beside a memcpy of those
//    bytes plus one screen;
//  - one full-screen drawsp2 at 30 degrees.
// Times are per frame (the frames benchmark runs kFrames frames). Each run
// checks what it drew: the sprite frames against the whole screen composed
// again from the final scene, the drawsp frames against the blends worked
// out pixel by pixel; a wrong picture fails the benchmark.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "app/engine.h"
#include "app/lifecycle.h"
#include "common/sjis.h"
#include "graphics/picture_formats.h"
#include "graphics/scene.h"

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

struct Placed {
	int x, y;
};

// Where the setup puts each sprite.
std::vector<Placed> SpriteStarts() {
	std::vector<Placed> out;
	std::mt19937 gen(7);
	for (int n = 0; n < kSprites; ++n) {
		int x = static_cast<int>(gen() % (kWidth - 64)), y = static_cast<int>(gen() % (kHeight - 64));
		out.push_back({x, y});
	}
	return out;
}

std::string SpriteSetup() {
	std::string s;
	std::vector<Placed> starts = SpriteStarts();
	for (int n = 0; n < kSprites; ++n) {
		std::string at = std::to_string(starts[n].x) + "," + std::to_string(starts[n].y);
		switch (n % 3) {
		case 0:
			s += "lsp " + std::to_string(n) + ",\":c;c.bmp\"," + at + ",128\n";
			break;
		case 1:
			s += "lsp " + std::to_string(n) + ",\":l;k.bmp\"," + at + "\n";
			break;
		default:
			s += "lsp " + std::to_string(n) + ",\":a;m.bmp\"," + at + "\n";
			break;
		}
		s += "mov %" + std::to_string(1000 + n) + "," + std::to_string(starts[n].x) + "\n";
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

// The frames replayed: where every sprite ends, and the bytes the frames
// draw. Each frame recomposes its dirty rectangle (the union of every
// moved sprite's old and new area, one pixel more to the right and below)
// from the background, draws the 200 sprites (all inside it) and copies the
// rectangle to the display and to the window picture.
struct Replay {
	std::vector<Placed> at = SpriteStarts();
	size_t bytes = 0;
	Replay() {
		int step = 3;
		for (int f = 0; f < kFrames; ++f) {
			step = -step;
			int x1 = kWidth, y1 = kHeight, x2 = 0, y2 = 0;
			auto mark = [&](const Placed &p) {
				x1 = std::min(x1, p.x);
				y1 = std::min(y1, p.y);
				x2 = std::max(x2, p.x + 64 + 1);
				y2 = std::max(y2, p.y + 64 + 1);
			};
			std::vector<Placed> starts = SpriteStarts();
			for (int n = 0; n < kSprites; ++n) {
				mark(at[n]);
				at[n] = n % 2 ? Placed{at[n].x + step, at[n].y + step} : Placed{starts[n].x + step, 300};
				mark(at[n]);
			}
			x1 = std::max(x1, 0), y1 = std::max(y1, 0);
			x2 = std::min(x2, kWidth - 1), y2 = std::min(y2, kHeight - 1);
			size_t area = size_t(x2 - x1 + 1) * size_t(y2 - y1 + 1) * 3;
			bytes += 3 * area + size_t{kSprites} * 64 * 64 * 3;
		}
	}
};
const Replay &SpriteReplay() {
	static const Replay r;
	return r;
}
size_t SpriteFrameBytes() { return SpriteReplay().bytes / kFrames; }

// The run's result: the sprites where the replay put them, and the window
// showing what composing the whole screen from that scene gives.
std::string SpriteFramesWrong(Engine &e) {
	const Replay &r = SpriteReplay();
	for (int n = 0; n < kSprites; ++n) {
		const Sprite &sp = e.scene.game.sprites[static_cast<size_t>(n)];
		if (sp.x != r.at[n].x || sp.y != r.at[n].y) return "sprite " + std::to_string(n) + " misplaced";
	}
	if (!e.scene.game.dirty.Empty()) return "a dirty rectangle left";
	ComposeScene(e, nullptr);
	if (e.scene.composition.surface.pixels != e.scene.window.pixels) return "the window differs from the scene";
	if (e.scene.display.pixels != e.scene.window.pixels) return "the window differs from the display";
	return "";
}

void BM_SpriteFrames(benchmark::State &state) {
	for (auto _ : state) {
		state.PauseTiming();
		auto g = std::make_unique<Game>(SpriteSetup(), SpriteFrames());
		state.ResumeTiming();
		g->Run();
		state.PauseTiming();
		std::string wrong = SpriteFramesWrong(*g->e);
		if (!wrong.empty()) state.SkipWithError(wrong.c_str());
		g.reset();  // the folder removed outside the timing
		state.ResumeTiming();
	}
	state.counters["frames"] = kFrames;
	state.counters["frameBytes"] = static_cast<double>(SpriteFrameBytes());
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFrames * static_cast<int64_t>(SpriteFrameBytes()));
}
BENCHMARK(BM_SpriteFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

constexpr int kDrawAlpha = 200;

std::string DrawFrames() {
	std::string s = "for %9=1 to " + std::to_string(kFrames) + "\n";
	for (int n = 0; n < 20; ++n)
		s += "drawsp 1,0," + std::to_string(kDrawAlpha) + "," + std::to_string(30 * n) + "," +
		     std::to_string((n % 4) * 100) + "\n";
	return s + "draw\nnext\n";
}
constexpr size_t kDrawBytes = size_t{20} * 200 * 200 * 3 + kScreenBytes;

// The drawsp frames worked out pixel by pixel on the background the setup
// showed: every drawsp blends the picture at alpha 200, M(s, 200) + M(d, 55),
// M(a, b) = floor(a * b / 255); the window shows the display.
std::string DrawFramesWrong(Engine &e, const Surface &background, const Surface &big) {
	Surface want = background;
	for (int f = 0; f < kFrames; ++f)
		for (int n = 0; n < 20; ++n)
			for (int y = 0; y < 200; ++y)
				for (int x = 0; x < 200; ++x)
					for (int c = 0; c < 3; ++c) {
						uint8_t s = big.Row(y)[3 * x + c];
						uint8_t &d = want.Row((n % 4) * 100 + y)[3 * (30 * n + x) + c];
						d = static_cast<uint8_t>(s * kDrawAlpha / 255 + d * (255 - kDrawAlpha) / 255);
					}
	if (e.scene.display.pixels != want.pixels) return "the display differs from the blends";
	if (e.scene.window.pixels != want.pixels) return "the window differs from the display";
	return "";
}

void BM_DrawspFrames(benchmark::State &state) {
	for (auto _ : state) {
		state.PauseTiming();
		auto g = std::make_unique<Game>("lsph 1,\":c;big.bmp\",0,0\n", DrawFrames());
		Surface background = g->e->scene.display, big = g->e->scene.game.sprites[1].picture.surface;
		state.ResumeTiming();
		g->Run();
		state.PauseTiming();
		std::string wrong = DrawFramesWrong(*g->e, background, big);
		if (!wrong.empty()) state.SkipWithError(wrong.c_str());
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
void BM_MemcpySpriteFrameBytes(benchmark::State &state) { Memcpy(state, SpriteFrameBytes()); }
void BM_MemcpyDrawspFrameBytes(benchmark::State &state) { Memcpy(state, kDrawBytes); }
BENCHMARK(BM_MemcpySpriteFrameBytes)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyDrawspFrameBytes)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmarin
