// platform/sdl/menu_bar.cpp: the window menu's strip and overlays.
//
// The engine draws them; here they become textures drawn after the picture.
// In a window the strip takes 20 rows above the picture; in full screen it
// covers the picture's top rows while the engine shows it.
#include <SDL.h>

#include "platform/backend.h"
#include "platform/sdl/sdl_internal.h"

namespace velmarin::platform {
namespace {

struct Layer {
	SDL_Texture *texture = nullptr;
	int x = 0, y = 0, w = 0, h = 0;
};

struct MenuLayers {
	Layer strip;
	bool haveStrip = false;
	bool stripOverlays = false;  // full screen: over the picture, no rows of its own
	std::vector<Layer> overlays;
};

MenuLayers &M() {
	static MenuLayers m;
	return m;
}


// Makes a texture from an engine picture (blue-green-red, rows bottom-up).
void Load(SDL_Renderer *r, Layer &layer, const FrameView &f) {
	if (layer.texture) SDL_DestroyTexture(layer.texture);
	layer.texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STATIC, f.width, f.height);
	layer.w = f.width;
	layer.h = f.height;
	if (!layer.texture) return;
	std::vector<uint8_t> rgb(static_cast<size_t>(f.width) * f.height * 3);
	for (int y = 0; y < f.height; ++y) {
		const uint8_t *src = f.pixels + static_cast<size_t>(f.height - 1 - y) * f.stride;
		uint8_t *dst = rgb.data() + static_cast<size_t>(y) * f.width * 3;
		for (int x = 0; x < f.width; ++x) {
			dst[3 * x] = src[3 * x + 2];
			dst[3 * x + 1] = src[3 * x + 1];
			dst[3 * x + 2] = src[3 * x];
		}
	}
	SDL_UpdateTexture(layer.texture, nullptr, rgb.data(), f.width * 3);
}

// Pictures wait for the next redraw: the renderer is the main window's.
struct Pending {
	bool strip = false;
	std::vector<uint8_t> stripPixels;
	FrameView stripFrame{};
	bool overlays = false;
	std::vector<std::vector<uint8_t>> overlayPixels;
	std::vector<Overlay> overlayList;
};

Pending &P() {
	static Pending p;
	return p;
}

FrameView Copy(const FrameView &f, std::vector<uint8_t> &store) {
	store.assign(f.pixels, f.pixels + static_cast<size_t>(f.stride) * f.height);
	return FrameView{store.data(), f.width, f.height, f.stride};
}

}  // namespace

void SdlSetMenuStrip(const FrameView *strip, bool fullScreenOverlay) {
	MenuLayers &m = M();
	int before = SdlStripRows();
	m.haveStrip = strip != nullptr;
	m.stripOverlays = fullScreenOverlay;
	Pending &p = P();
	p.strip = true;
	if (strip) p.stripFrame = Copy(*strip, p.stripPixels);
	if (SdlStripRows() != before) SdlStripRowsChanged();
	else SdlRedraw();
}

void SdlSetOverlays(const std::vector<Overlay> &overlays) {
	Pending &p = P();
	p.overlays = true;
	p.overlayList = overlays;
	p.overlayPixels.resize(overlays.size());
	for (size_t i = 0; i < overlays.size(); ++i) p.overlayList[i].frame = Copy(overlays[i].frame, p.overlayPixels[i]);
	SdlRedraw();
}

int SdlStripRows() {
	const MenuLayers &m = M();
	return m.haveStrip && !m.stripOverlays ? kMenuStripHeight : 0;
}

void SdlDrawMenuLayers(void *rendererPtr, const Placement &place, bool nearest) {
	SDL_Renderer *r = static_cast<SDL_Renderer *>(rendererPtr);
	MenuLayers &m = M();
	Pending &p = P();
	if (p.strip) {
		p.strip = false;
		if (m.haveStrip) Load(r, m.strip, p.stripFrame);
	}
	if (p.overlays) {
		p.overlays = false;
		for (Layer &l : m.overlays)
			if (l.texture) SDL_DestroyTexture(l.texture);
		m.overlays.clear();
		for (const Overlay &o : p.overlayList) {
			Layer l;
			Load(r, l, o.frame);
			l.x = o.x;
			l.y = o.y;
			m.overlays.push_back(l);
		}
	}
	int rows = SdlStripRows();
	SDL_ScaleMode mode = nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
	if (m.haveStrip && m.strip.texture) {
		SDL_FRect dst = SdlPlaceRect(place, 0, 0, m.strip.w, m.strip.h);
		SDL_SetTextureScaleMode(m.strip.texture, mode);
		SDL_RenderCopyF(r, m.strip.texture, nullptr, &dst);
	}
	for (const Layer &l : m.overlays) {
		if (!l.texture) continue;
		SDL_FRect dst = SdlPlaceRect(place, l.x, l.y + rows, l.w, l.h);
		SDL_SetTextureScaleMode(l.texture, mode);
		SDL_RenderCopyF(r, l.texture, nullptr, &dst);
	}
}

SDL_FRect SdlPlaceRect(const Placement &place, int x, int y, int w, int h) {
	float sx = place.logical.w > 0 ? static_cast<float>(place.w) / place.logical.w : 1.0f;
	float sy = place.logical.h > 0 ? static_cast<float>(place.h) / place.logical.h : 1.0f;
	return SDL_FRect{place.x + x * sx, place.y + y * sy, w * sx, h * sy};
}

}  // namespace velmarin::platform
