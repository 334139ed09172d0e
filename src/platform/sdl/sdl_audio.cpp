// platform/sdl/sdl_audio.cpp: the window's sound device over SDL2's audio.
//
// SDL's audio thread calls the engine's render function for every buffer;
// SDL converts from our 44,100 Hz s16 stereo when the device wants another
// format.
#include <SDL.h>

#include "platform/backend.h"

namespace velmarin::platform {
namespace {

struct SdlAudio {
	SDL_AudioDeviceID device = 0;
	AudioRenderFn render = nullptr;
	void *user = nullptr;
};

SdlAudio &Au() {
	static SdlAudio state;
	return state;
}

void Callback(void *, Uint8 *stream, int len) {
	SdlAudio &a = Au();
	a.render(reinterpret_cast<int16_t *>(stream), len / 4, a.user);
}

}  // namespace

bool SdlOpenAudio(AudioRenderFn render, void *user, std::string &reason) {
	SdlAudio &a = Au();
	if (a.device) return true;
	if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
		reason = SDL_GetError();
		return false;
	}
	a.render = render;
	a.user = user;
	SDL_AudioSpec want{}, have{};
	want.freq = kAudioRate;
	want.format = AUDIO_S16SYS;
	want.channels = 2;
	want.samples = 1024;
	want.callback = Callback;
	a.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
	if (!a.device) {
		reason = SDL_GetError();
		SDL_QuitSubSystem(SDL_INIT_AUDIO);
		return false;
	}
	SDL_PauseAudioDevice(a.device, 0);
	return true;
}

void SdlCloseAudio() {
	SdlAudio &a = Au();
	if (!a.device) return;
	SDL_CloseAudioDevice(a.device);
	a.device = 0;
	SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace velmarin::platform
