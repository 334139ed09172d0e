// platform/audio.cpp: the audio output on the engine clock and --audio-out.
//
// Headless, and in a window whose sound device would not open, the mixer's
// render function runs here, on the main thread, up to the engine time of
// each call: frame n is engine time n/44,100 s from the start of the
// process. --audio-out receives every frame so rendered; its header is
// rewritten after every write, so the file is complete whenever the
// process ends (also by the watchdog's _exit).
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/backend.h"

namespace velmarin::platform {
namespace {

struct AudioState {
	AudioRenderFn render = nullptr;
	void *user = nullptr;
	bool open = false;
	bool onDevice = false;
	uint64_t framesDone = 0;
	int outFd = -1;
	uint64_t bytesWritten = 0;
	bool inCatchUp = false;
};

AudioState &A() {
	static AudioState state;
	return state;
}

void Put32(uint8_t *p, uint32_t v) {
	for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

void WriteHeader(AudioState &a) {
	uint8_t h[44];
	std::memcpy(h, "RIFF", 4);
	uint64_t data = a.bytesWritten;
	if (data > 0xFFFFFFFFull - 36) data = 0xFFFFFFFFull - 36;
	Put32(h + 4, static_cast<uint32_t>(36 + data));
	std::memcpy(h + 8, "WAVEfmt ", 8);
	Put32(h + 16, 16);
	h[20] = 1, h[21] = 0;  // PCM
	h[22] = 2, h[23] = 0;  // stereo
	Put32(h + 24, kAudioRate);
	Put32(h + 28, kAudioRate * 4);
	h[32] = 4, h[33] = 0;
	h[34] = 16, h[35] = 0;
	std::memcpy(h + 36, "data", 4);
	Put32(h + 40, static_cast<uint32_t>(data));
	if (::pwrite(a.outFd, h, sizeof h, 0) != static_cast<ssize_t>(sizeof h)) {
		// A full disk: the file keeps what it has; stop writing.
		::close(a.outFd);
		a.outFd = -1;
	}
}

void Emit(AudioState &a, const int16_t *frames, int count) {
	if (a.outFd < 0) return;
	size_t bytes = static_cast<size_t>(count) * 4;
	const uint8_t *p = reinterpret_cast<const uint8_t *>(frames);
	uint8_t le[4096];
	// The file is little-endian; so is every host we build for, but keep it explicit.
	for (size_t done = 0; done < bytes;) {
		size_t n = std::min(sizeof le, bytes - done);
		for (size_t i = 0; i < n; i += 2) {
			uint16_t v;
			std::memcpy(&v, p + done + i, 2);
			le[i] = static_cast<uint8_t>(v);
			le[i + 1] = static_cast<uint8_t>(v >> 8);
		}
		if (::pwrite(a.outFd, le, n, static_cast<off_t>(44 + a.bytesWritten)) != static_cast<ssize_t>(n)) {
			::close(a.outFd);
			a.outFd = -1;
			return;
		}
		a.bytesWritten += n;
		done += n;
	}
	WriteHeader(a);
}

uint64_t EngineFrame() {
	const Backend *b = State().backend;
	uint64_t us = b && b->nowUs ? b->nowUs() : static_cast<uint64_t>(NowMs()) * 1000;
	return us * kAudioRate / 1000000;
}

}  // namespace

bool OpenAudio(AudioRenderFn render, void *user, std::string &reason) {
	AudioState &a = A();
	const Backend *backend = State().backend;
	if (a.open && a.user == user) {
		// A retry: only the device.
		if (a.onDevice || State().options.headless || !backend || !backend->openAudio) return a.onDevice;
		AudioCatchUp();
		a.onDevice = backend->openAudio(render, user, reason);
		return a.onDevice;
	}
	a.render = render;
	a.user = user;
	a.open = true;
	a.onDevice = false;
	a.framesDone = EngineFrame();
	const Options &o = State().options;
	if (o.headless && !o.audioOutFile.empty() && a.outFd < 0) {
		a.outFd = ::open(o.audioOutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
		if (a.outFd >= 0) {
			WriteHeader(a);
			// Frames before the output opened were silent.
			int16_t zero[2048] = {};
			for (uint64_t f = 0; f < a.framesDone && a.outFd >= 0;) {
				int n = static_cast<int>(std::min<uint64_t>(1024, a.framesDone - f));
				Emit(a, zero, n);
				f += n;
			}
		} else {
			reason = "cannot write " + o.audioOutFile;
		}
	}
	const Backend *b = State().backend;
	if (o.headless || !b || !b->openAudio) return o.headless;
	if (b->openAudio(render, user, reason)) {
		a.onDevice = true;
		return true;
	}
	return false;
}

void AudioCatchUp() {
	AudioState &a = A();
	if (!a.open || a.onDevice || a.inCatchUp) return;
	a.inCatchUp = true;
	uint64_t target = EngineFrame();
	int16_t buf[2048];
	while (a.framesDone < target) {
		int n = static_cast<int>(std::min<uint64_t>(1024, target - a.framesDone));
		a.render(buf, n, a.user);
		Emit(a, buf, n);
		a.framesDone += n;
	}
	a.inCatchUp = false;
}

void CloseAudio() {
	AudioState &a = A();
	if (!a.open) return;
	AudioCatchUp();
	if (a.onDevice && State().backend && State().backend->closeAudio) State().backend->closeAudio();
	if (a.outFd >= 0) {
		::fsync(a.outFd);
		::close(a.outFd);
		a.outFd = -1;
	}
	a.open = false;
	a.onDevice = false;
}

bool AudioOnEngineClock() { return A().open && !A().onDevice; }

std::string MidiSoundFont() {
	const char *named = std::getenv("VELMARIN_SOUNDFONT");
	std::string path = named && *named ? named : "/usr/share/sounds/sf2/default-GM.sf2";
	return ::access(path.c_str(), R_OK) == 0 ? path : std::string();
}

}  // namespace velmarin::platform
