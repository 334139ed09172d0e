// A backlog viewer page of 400 characters (20 lines of 20) at 800 x 600:
// written into the backlog layer and the window composed over the scene, as
// the viewer shows each page. Beside it, in the same run, one full-screen
// composition of the same screen (the window showing that page; the goal is
// a viewer page under twice it), and the same with an empty window. Each
// benchmark checks what it drew and stops with an error instead of a time
// when it is wrong.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>

#include "app/engine.h"
#include "common/sjis.h"
#include "graphics/scene.h"
#include "graphics/surface.h"
#include "text/backlog.h"
#include "text/font.h"

namespace velmarin {
namespace {

constexpr int kWidth = 800, kHeight = 600;
const char kPinnedFont[] = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

std::string Page() {
	std::string sj =
	    Sj("吾輩は猫である名前はまだ無いどこで生れたかとんと見当がつかぬ何でも薄暗いじめじめした所でニャーニャー泣いていた事"
	       "だけは記憶している");
	std::string page;
	for (int i = 0; i < 400; ++i) {
		page.append(sj, static_cast<size_t>((i * 2) % sj.size()), 2);
		if (i % 20 == 19) page += '\n';
	}
	return page;
}

std::unique_ptr<Engine> ViewerEngine() {
	auto e = std::make_unique<Engine>();
	e->app.screenWidth = kWidth;
	e->app.screenHeight = kHeight;
	e->fonts.pinnedFile = kPinnedFont;
	SetKinsokuDefaults(e->text.window);
	SetInitialTextWindow(*e);
	ResetTextWindow(*e);
	CreateScreenPictures(*e);
	Surface &bg = e->scene.game.background.surface;
	bg = CreateSurface(kWidth, kHeight);
	std::mt19937 gen(1);
	for (auto &b : bg.pixels) b = static_cast<uint8_t>(gen());
	TextWindow &w = e->text.window;
	w.game.x1 = 0, w.game.y1 = 0, w.game.x2 = kWidth - 1, w.game.y2 = kHeight - 1;
	w.game.textLeft = 20, w.game.textTop = 20;
	w.game.glyphWidth = w.game.glyphHeight = 26;
	w.game.pitchX = 26, w.game.pitchY = 28;
	w.game.windowLayerOn = 1;
	e->text.game.log.backlogActive = true;
	return e;
}

// Every one of the 400 cells holds ink, in its place on the grid.
bool PageDrawn(const Engine &e) {
	const TextLayer &l = e.text.backlogLayer;
	for (int line = 0; line < 20; ++line)
		for (int cell = 0; cell < 20; ++cell) {
			bool any = false;
			for (int y = 20 + 28 * line; y < 20 + 28 * line + 26; ++y) {
				const size_t row = static_cast<size_t>(l.height - 1 - y) * l.width;
				for (int x = 20 + 26 * cell; x < 20 + 26 * cell + 26; ++x) any = any || l.coverage[row + x] != 0;
			}
			if (!any) return false;
		}
	return true;
}

void BM_ViewerPage(benchmark::State &state) {
	auto e = ViewerEngine();
	const std::string page = Page();
	const PixelRect window{0, 0, kWidth - 1, kHeight - 1};
	WriteBacklogPage(*e, page);
	if (!PageDrawn(*e)) {
		state.SkipWithError("the page was not drawn");
		return;
	}
	for (auto _ : state) {
		WriteBacklogPage(*e, page);
		ComposeScene(*e, &window);
		benchmark::DoNotOptimize(e->scene.composition.surface.pixels.data());
	}
}
BENCHMARK(BM_ViewerPage)->Unit(benchmark::kMicrosecond);

// The screen composed with the window and its grey filter (#999999); with
// `page`, the page of 400 characters already written (the text the window
// then shows), else an empty window.
void ComposeScreen(benchmark::State &state, bool page) {
	auto e = ViewerEngine();
	e->text.game.log.backlogActive = page;
	if (page) WriteBacklogPage(*e, Page());
	ComposeScene(*e, nullptr);
	const Surface &c = e->scene.composition.surface, &bg = e->scene.game.background.surface;
	if (page ? !PageDrawn(*e) : c.pixels[0] != Product(bg.pixels[0], 0x99)) {
		state.SkipWithError("the composition is not what it should be");
		return;
	}
	for (auto _ : state) {
		ComposeScene(*e, nullptr);
		benchmark::DoNotOptimize(e->scene.composition.surface.pixels.data());
	}
}
void BM_ComposeScreen(benchmark::State &state) { ComposeScreen(state, true); }
void BM_ComposeEmptyWindow(benchmark::State &state) { ComposeScreen(state, false); }
BENCHMARK(BM_ComposeScreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComposeEmptyWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmarin
