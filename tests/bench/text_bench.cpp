// A full page of 400 characters at speed 0: laid out, rendered and blended
// into the text layer, then the window drawn over a screen. Cold renders
// every glyph (the cache emptied first); warm finds each one in the cache.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/engine.h"
#include "common/sjis.h"
#include "graphics/surface.h"
#include "text/display_text.h"
#include "text/font.h"
#include "text/window_layer.h"

namespace velmarin {
namespace {

const char kPinnedFont[] = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

std::string Page() {
	// 20 lines of 20 different characters, each line a statement.
	std::string u8 = "吾輩は猫である名前はまだ無いどこで生れたかとんと見当がつかぬ何でも薄暗いじめじめした所でニャーニャー泣いていた事だけは記憶している";
	std::string sj = Sj(u8);
	std::string page;
	for (int i = 0; i < 400; ++i) page.append(sj, static_cast<size_t>((i * 2) % sj.size()), 2);
	return page;
}

std::unique_ptr<Engine> PageEngine() {
	auto e = std::make_unique<Engine>();
	e->fonts.pinnedFile = kPinnedFont;
	SetKinsokuDefaults(e->text.window);
	SetInitialTextWindow(*e);
	ResetTextWindow(*e);
	TextWindow &w = e->text.window;
	w.game.textSpeed = 0;
	w.game.charsPerLine = 20;
	w.game.lineCount = 21;
	w.game.pitchY = 22, w.game.glyphHeight = 20, w.game.glyphWidth = 20, w.game.pitchX = 20;
	w.game.kinsokuOff = 1;
	w.game.windowLayerOn = 1;
	return e;
}

void DrawPage(Engine &e, const std::string &page, Surface &screen) {
	ClearPage(e);
	for (int line = 0; line < 20; ++line) DisplayText(e, std::string_view(page).substr(line * 40, 40));
	DrawWindow(e, screen, 0, 0, screen.width - 1, screen.height - 1);
}

void BM_PageCold(benchmark::State &state) {
	auto e = PageEngine();
	const std::string page = Page();
	Surface screen = CreateSurface(640, 480);
	for (auto _ : state) {
		ClearGlyphCache(e->fonts);
		DrawPage(*e, page, screen);
	}
}
BENCHMARK(BM_PageCold)->Unit(benchmark::kMillisecond);

void BM_PageWarm(benchmark::State &state) {
	auto e = PageEngine();
	const std::string page = Page();
	Surface screen = CreateSurface(640, 480);
	DrawPage(*e, page, screen);
	for (auto _ : state) DrawPage(*e, page, screen);
}
BENCHMARK(BM_PageWarm)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmarin
