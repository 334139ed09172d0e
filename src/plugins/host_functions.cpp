// plugins/host_functions.cpp: the 21 functions the executable exports to
// plug-ins. Each is a thin call into the engine's own drawing and state on
// the one running engine; a call from another thread, or without a running
// engine, does nothing.
#include "plugins/host_functions.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "app/engine.h"
#include "app/lifecycle.h"
#include "app/shell.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "graphics/draw_picture.h"
#include "graphics/picture_loader.h"
#include "graphics/scene.h"
#include "graphics/transform.h"
#include "interaction/waiting.h"
#include "platform/platform.h"

namespace velmarin {

namespace {

VelmDC gWindow{}, gDisplay{}, gComposition{};
const PixelRect *gRenderClip = nullptr;

void Refresh(VelmDC &dc, Surface &s) { dc = DcOf(s); }

// Ends the process from inside a host function: nothing unwinds through a
// plug-in's frames. The report runs the layers' Finalize, then the shutdown.
[[noreturn]] void EndInside(Engine &e, int code) {
	try {
		Shutdown(e);
	} catch (...) {
	}
	platform::RemoveTempFolder();
	// What the engine would free when unwinding: the font libraries.
	e.fonts = FontState{};
	std::fflush(nullptr);
	std::exit(code);
}

// Runs `body` on the running engine when called on its thread; otherwise
// writes a line and gives `fallback`.
template <class R, class F>
R Host(const char *name, R fallback, F body) {
	Engine *e = RunningEngine();
	if (!platform::OnMainThread() || !e) {
		std::fprintf(stderr, "velmarin: %s called %s; ignored\n", name,
		             e ? "from another thread" : "without a running engine");
		return fallback;
	}
	try {
		return body(*e);
	} catch (const FatalError &f) {
		try {
			ShowFatalReport(*e, f.title, f.message);
		} catch (...) {
		}
		EndInside(*e, 1);
	} catch (const ProcessExit &x) {
		EndInside(*e, x.code);
	} catch (const platform::TimeoutExit &) {
		std::fprintf(stderr, "velmarin: stopped at the time limit\n");
		EndInside(*e, 3);
	} catch (const std::bad_alloc &) {
		try {
			ShowFatalReport(*e, Sj("エラー"), Sj("メモリが足りません。"));
		} catch (...) {
		}
		EndInside(*e, 1);
	}
}

bool SpriteInRange(int32_t n) { return n >= 0 && n < kSpriteCount; }

Sprite *SpriteOrNull(Engine &e, int32_t n) { return SpriteInRange(n) ? &e.scene.game.sprites[n] : nullptr; }

// The low byte of a colour component.
uint8_t Low(int32_t v) { return static_cast<uint8_t>(v & 0xFF); }

}  // namespace

VelmDC DcOf(Surface &s) {
	if (s.Empty() || s.depth != 24) return VelmDC{};
	return VelmDC{s.pixels.data(), s.width, s.height, s.stride};
}

VelmDC *WindowDC(Engine &e) {
	Refresh(gWindow, e.scene.window);
	return &gWindow;
}
VelmDC *DisplayDC(Engine &e) {
	Refresh(gDisplay, e.scene.display);
	return &gDisplay;
}
VelmDC *CompositionDC(Engine &e) {
	Refresh(gComposition, e.scene.composition.surface);
	return &gComposition;
}

void SetRenderClip(const PixelRect *clip) { gRenderClip = clip; }

int32_t CopySurfaceTo(const Surface &src, VelmDC *dc) {
	if (!dc || !dc->bits || dc->width <= 0 || dc->height <= 0 || dc->stride < 3 * dc->width) return 0;
	if (src.Empty()) return 0;
	const bool eightBit = src.depth == 8 && src.palette.size() >= 4 * kPaletteSize;
	if (src.depth != 24 && !eightBit) return 0;
	const int w = std::min(src.width, dc->width), h = std::min(src.height, dc->height);
	for (int y = 0; y < h; ++y) {
		const uint8_t *s = src.Row(y);
		uint8_t *d = dc->bits + static_cast<size_t>(dc->height - 1 - y) * static_cast<size_t>(dc->stride);
		if (!eightBit) {
			std::memcpy(d, s, 3 * static_cast<size_t>(w));
			continue;
		}
		for (int x = 0; x < w; ++x) std::memcpy(d + 3 * x, &src.palette[4u * s[x]], 3);
	}
	return 1;
}

}  // namespace velmarin

using namespace velmarin;

extern "C" {

void AllocDIB(PluginDib *dib, const char *tag) {
	Host("AllocDIB", 0, [&](Engine &e) {
		if (!dib) return 0;
		*dib = PluginDib{};
		if (!tag) return 0;
		Picture p;
		LoadPictureOrJpeg(e, p, tag);
		if (!p.HasSurface()) return 0;
		const Surface &s = p.surface;
		// Mended: the block is sized stride x height from the surface itself.
		const size_t bytes = static_cast<size_t>(s.stride) * static_cast<size_t>(s.height);
		auto *block = static_cast<uint8_t *>(std::malloc(bytes ? bytes : 1));
		if (!block) throw std::bad_alloc();
		std::memcpy(block, s.pixels.data(), std::min(bytes, s.pixels.size()));
		dib->width = s.width;
		dib->height = s.height;
		dib->palette_count = s.depth == 8 ? kPaletteSize : 0;
		dib->pixels = block;
		return 0;
	});
}

void FreeDIB(PluginDib *dib) {
	Host("FreeDIB", 0, [&](Engine &) {
		// Our choice: the block is freed once; the pointer is cleared so a
		// second call frees nothing. The other fields stay.
		if (dib && dib->pixels) {
			std::free(dib->pixels);
			dib->pixels = nullptr;
		}
		return 0;
	});
}

int32_t BltBGTo(VelmDC *dc) {
	return Host("BltBGTo", 0, [&](Engine &e) { return CopySurfaceTo(e.scene.game.background.surface, dc); });
}

int32_t BltSpriteTo(VelmDC *dc, int32_t sprite) {
	return Host("BltSpriteTo", 0, [&](Engine &e) {
		Sprite *sp = SpriteOrNull(e, sprite);
		return sp ? CopySurfaceTo(sp->picture.surface, dc) : 0;
	});
}

int32_t DrawBG(void) {
	return Host("DrawBG", 0, [&](Engine &e) {
		VelmDC *dc = DisplayDC(e);
		return CopySurfaceTo(e.scene.game.background.surface, dc);
	});
}

void DrawClear(void) {
	Host("DrawClear", 0, [&](Engine &e) {
		FillRect(e.scene.display, WholeScreen(e), 0, 0, 0);
		return 0;
	});
}

void DrawFill(int32_t red, int32_t green, int32_t blue) {
	Host("DrawFill", 0, [&](Engine &e) {
		FillRect(e.scene.display, WholeScreen(e), Low(blue), Low(green), Low(red));
		return 0;
	});
}

void DrawBG2(int32_t x, int32_t y, int32_t scale_x, int32_t scale_y, int32_t angle) {
	Host("DrawBG2", 0, [&](Engine &e) {
		Picture &bg = e.scene.game.background;
		// Kept: mode 3, one cell, cell 0 and alpha 255 stay in the background.
		bg.mode = kModeCopy;
		bg.cellCount = 1;
		bg.currentCell = 0;
		bg.alpha = 255;
		DrawTransformed(bg, e.scene.display, x, y, ScaleRotateMap(scale_x, scale_y, angle));
		return 0;
	});
}

namespace {

// Stores DrawSP's clamped cell and alpha in the sprite's picture.
void StoreClamped(Picture &p, int32_t cell, int32_t alpha) {
	p.currentCell = std::clamp(cell, 0, std::max(p.cellCount - 1, 0));
	p.alpha = std::clamp(alpha, 0, 255);
}

}  // namespace

void DrawSP(int32_t sprite, int32_t cell, int32_t alpha, int32_t x, int32_t y) {
	Host("DrawSP", 0, [&](Engine &e) {
		Sprite *sp = SpriteOrNull(e, sprite);
		if (!sp) return 0;
		StoreClamped(sp->picture, cell, alpha);
		const PixelRect screen = WholeScreen(e);
		DrawPicture(sp->picture, e.scene.display, &screen, x, y);
		return 0;
	});
}

void DrawSP2(int32_t sprite, int32_t cell, int32_t alpha, int32_t x, int32_t y, int32_t scale_x, int32_t scale_y,
             int32_t angle) {
	Host("DrawSP2", 0, [&](Engine &e) {
		Sprite *sp = SpriteOrNull(e, sprite);
		if (!sp) return 0;
		// Kept: unlike drawsp2, the alpha stays stored.
		StoreClamped(sp->picture, cell, alpha);
		DrawTransformed(sp->picture, e.scene.display, x, y, ScaleRotateMap(scale_x, scale_y, angle));
		return 0;
	});
}

void RenderSprite(int32_t sprite, int32_t cell, int32_t x, int32_t y, int32_t alpha) {
	Host("RenderSprite", 0, [&](Engine &e) {
		Sprite *sp = SpriteOrNull(e, sprite);
		if (!sp) return 0;
		Picture &p = sp->picture;
		// Kept: stored as given; DrawPicture clamps them for the drawing.
		p.currentCell = cell;
		p.alpha = alpha;
		const int64_t w = p.VisibleCellWidth(), h = p.surface.height;
		PixelRect clip{x, y, static_cast<int>(std::min<int64_t>(int64_t{x} + w - 1, INT32_MAX)),
		               static_cast<int>(std::min<int64_t>(int64_t{y} + h - 1, INT32_MAX))};
		const PixelRect screen = WholeScreen(e);
		clip.x1 = std::max(clip.x1, screen.x1), clip.y1 = std::max(clip.y1, screen.y1);
		clip.x2 = std::min(clip.x2, screen.x2), clip.y2 = std::min(clip.y2, screen.y2);
		if (gRenderClip) {
			clip.x1 = std::max(clip.x1, gRenderClip->x1), clip.y1 = std::max(clip.y1, gRenderClip->y1);
			clip.x2 = std::min(clip.x2, gRenderClip->x2), clip.y2 = std::min(clip.y2, gRenderClip->y2);
		}
		if (clip.x1 > clip.x2 || clip.y1 > clip.y2 || !p.HasSurface()) return 0;
		DrawPicture(p, e.scene.composition.surface, &clip, x, y);
		p.currentCell = cell;  // DrawPicture sets a cell past the last back
		return 0;
	});
}

int32_t GetSpriteData(int32_t sprite, int32_t *width, int32_t *height, int32_t *cells) {
	return Host("GetSpriteData", 0, [&](Engine &e) {
		Sprite *sp = SpriteOrNull(e, sprite);
		const Picture *p = sp ? &sp->picture : nullptr;
		const int32_t w = p ? p->VisibleCellWidth() : 0, h = p ? p->surface.height : 0, n = p ? p->cellCount : 0;
		if (width) *width = w;
		if (height) *height = h;
		if (cells) *cells = n;
		return n;
	});
}

int32_t VelmDoEvents(void) {
	return Host("VelmDoEvents", 0, [&](Engine &e) {
		// What the plug-in drew in the window picture is shown first.
		if (e.plugins.pendingExit >= 0) return 1;
		PresentWindow(e, WholeScreen(e));
		try {
			PumpOneMessage(e, 2);
		} catch (const ProcessExit &x) {
			// A close confirmed here (Finalize has run): the run ends once the
			// plug-in's entry returns.
			e.plugins.pendingExit = x.code;
			return 1;
		}
		return e.app.quit ? 1 : 0;
	});
}

uint32_t VelmGetTime(void) {
	return Host("VelmGetTime", uint32_t{0}, [&](Engine &) { return platform::NowMs(); });
}

void VelmRefreshWindow(void) {
	Host("VelmRefreshWindow", 0, [&](Engine &e) {
		// Asked by the plug-in itself: copied also while its exec_dll entry
		// keeps the engine's own paints off the window.
		CopyRect(e.scene.window, e.scene.display, WholeScreen(e));
		PresentWindow(e, WholeScreen(e));
		return 0;
	});
}

VelmDC *VelmGetDestDC(void) {
	return Host("VelmGetDestDC", static_cast<VelmDC *>(nullptr), [&](Engine &e) { return DisplayDC(e); });
}

VelmDC *VelmGetSrcDC(void) {
	return Host("VelmGetSrcDC", static_cast<VelmDC *>(nullptr), [&](Engine &e) { return CompositionDC(e); });
}

VelmDC *VelmGetWindow(void) {
	return Host("VelmGetWindow", static_cast<VelmDC *>(nullptr), [&](Engine &e) { return WindowDC(e); });
}

void VelmGetWindowSize(int32_t *width, int32_t *height) {
	Host("VelmGetWindowSize", 0, [&](Engine &e) {
		if (width) *width = e.app.screenWidth;
		if (height) *height = e.app.screenHeight;
		return 0;
	});
}

void VelmGetFontType(char *face, int32_t *index) {
	Host("VelmGetFontType", 0, [&](Engine &e) {
		(void)index;  // Our choice: no font menu table here, so the index stays as it is.
		if (!face) return 0;
		// Mended: at most 255 bytes, cut on a character boundary.
		const std::string &name = e.text.window.selectedFont;
		size_t n = 0;
		while (n < name.size() && name[n] != '\0') {
			const size_t step = IsSjisLead(static_cast<uint8_t>(name[n])) ? 2 : 1;
			if (n + step > 255 || n + step > name.size()) break;
			n += step;
		}
		std::memcpy(face, name.data(), n);
		face[n] = '\0';
		return 0;
	});
}

}  // extern "C"
