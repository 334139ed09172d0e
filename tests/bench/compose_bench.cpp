// Composing an 800 x 600 scene (a background, 10 full-screen masked sprites,
// 20 colour-keyed 100 x 100 sprites and the window area) and one cross-fade
// frame, beside a memcpy of one screen and a memcpy of every byte the layers
// cover, in one run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "app/engine.h"
#include "graphics/effect_kernels.h"
#include "graphics/scene.h"

namespace velmarin {
namespace {

constexpr int kWidth = 800, kHeight = 600;

Surface Noise(int w, int h, uint32_t seed) {
	Surface s = CreateSurface(w, h);
	std::mt19937 gen(seed);
	for (auto &b : s.pixels) b = static_cast<uint8_t>(gen());
	return s;
}

std::unique_ptr<Engine> SceneEngine() {
	auto e = std::make_unique<Engine>();
	e->app.screenWidth = kWidth;
	e->app.screenHeight = kHeight;
	CreateScreenPictures(*e);
	Scene &s = e->scene;
	s.game.background.surface = Noise(kWidth, kHeight, 1);
	for (int i = 0; i < 10; ++i) {
		Sprite &sp = s.game.sprites[static_cast<size_t>(100 + i)];
		sp.tag = "m";
		sp.picture.surface = Noise(2 * kWidth, kHeight, 10 + i);  // colour part and mask side by side
		sp.picture.mode = kModeMask;
		sp.visible = true;
	}
	for (int i = 0; i < 20; ++i) {
		Sprite &sp = s.game.sprites[static_cast<size_t>(200 + i)];
		sp.tag = "k";
		sp.picture.surface = Noise(100, 100, 50 + i);
		sp.picture.mode = kModeLeftTopKey;
		sp.x = (i % 7) * 110;
		sp.y = (i / 7) * 180;
		sp.visible = true;
	}
	return e;
}

// Bytes every layer covers: the background, 10 screens, 20 sprites of 100 x 100.
constexpr size_t kScreenBytes = size_t{kWidth} * kHeight * 3;
constexpr size_t kLayerBytes = kScreenBytes * 11 + size_t{20} * 100 * 100 * 3;

void BM_ComposeScene(benchmark::State &state) {
	auto e = SceneEngine();
	for (auto _ : state) {
		ComposeScene(*e, nullptr);
		benchmark::DoNotOptimize(e->scene.composition.surface.pixels.data());
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kScreenBytes);
}
BENCHMARK(BM_ComposeScene)->Unit(benchmark::kMicrosecond);

void BM_CrossFadeFrame(benchmark::State &state) {
	auto e = SceneEngine();
	Scene &s = e->scene;
	s.display = Noise(kWidth, kHeight, 2);
	s.composition.surface = Noise(kWidth, kHeight, 3);
	int phase = 0;
	for (auto _ : state) {
		for (int y = kHeight - 1; y >= 0; --y)  // memory order, as the engine's cross-fade runs
			kernels::FadeAlternate(s.work.surface.Row(y), s.composition.surface.Row(y), s.display.Row(y), 100, phase,
			                       kWidth * 3);
		phase ^= 1;
		std::memcpy(s.window.pixels.data(), s.work.surface.pixels.data(), s.window.pixels.size());
		benchmark::DoNotOptimize(s.window.pixels.data());
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kScreenBytes);
}
BENCHMARK(BM_CrossFadeFrame)->Unit(benchmark::kMicrosecond);

void Memcpy(benchmark::State &state, size_t bytes) {
	std::vector<uint8_t> a(bytes, 1), b(bytes);
	for (auto _ : state) {
		std::memcpy(b.data(), a.data(), bytes);
		benchmark::DoNotOptimize(b.data());
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}
void BM_MemcpyScreen(benchmark::State &state) { Memcpy(state, kScreenBytes); }
void BM_MemcpyLayers(benchmark::State &state) { Memcpy(state, kLayerBytes); }
BENCHMARK(BM_MemcpyScreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyLayers)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmarin
