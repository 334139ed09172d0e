// Opening the system menu's screen at 800 x 600 (the scene composed without
// the text window and darkened by the menu colour, shown whole) beside one
// full-screen composition of the same scene, in one run. The goal: the menu
// screen costs less than twice the composition. Each benchmark checks a pixel
// of what it made.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "app/engine.h"
#include "graphics/scene.h"
#include "interaction/system_menu.h"

namespace velmarin {
namespace {

constexpr int kWidth = 800, kHeight = 600;

std::unique_ptr<Engine> MenuEngine() {
	auto e = std::make_unique<Engine>();
	e->app.screenWidth = kWidth;
	e->app.screenHeight = kHeight;
	CreateScreenPictures(*e);
	Surface s = CreateSurface(kWidth, kHeight);
	std::mt19937 gen(7);
	for (auto &b : s.pixels) b = static_cast<uint8_t>(gen());
	e->scene.game.background.surface = std::move(s);
	e->text.window.game.windowLayerOn = 1;
	e->text.window.game.x2 = kWidth - 1;
	e->text.window.game.y2 = kHeight - 1;
	return e;
}

void BM_ComposeWholeScreen(benchmark::State &state) {
	auto e = MenuEngine();
	for (auto _ : state) {
		ComposeScene(*e, nullptr);
		benchmark::DoNotOptimize(e->scene.composition.surface.pixels.data());
	}
	// The window's filter #999999 over the whole screen.
	const uint8_t b = e->scene.game.background.surface.Row(10)[30];
	if (e->scene.composition.surface.Row(10)[30] != Product(b, 0x99))
		state.SkipWithError("the composition is not the scene under the window filter");
}
BENCHMARK(BM_ComposeWholeScreen)->Unit(benchmark::kMicrosecond);

void BM_OpenMenuScreen(benchmark::State &state) {
	auto e = MenuEngine();
	for (auto _ : state) {
		BeginMenuScreen(*e);
		DrawMenuBackground(*e);
		benchmark::DoNotOptimize(e->scene.window.pixels.data());
	}
	// The menu screen is the background (no window) times #999999.
	const uint8_t b = e->scene.game.background.surface.Row(10)[30];
	if (e->scene.window.Row(10)[30] != Product(b, 0x99) || e->scene.display.Row(10)[30] != Product(b, 0x99))
		state.SkipWithError("the menu screen is not the scene times the menu colour");
}
BENCHMARK(BM_OpenMenuScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmarin
