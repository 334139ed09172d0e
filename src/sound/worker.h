// sound/worker.h: the decoding worker, and the streams it keeps filled.
//
// The music, wave... streams whose sound comes from a decoder (music files,
// MIDI, CD tracks) are filled by one worker thread about a second ahead of
// the mixer. The main thread opens and closes streams; the mixer reads
// their rings. Started by the first engine reset; Stop sets the quit flag,
// wakes and joins it.
//
// On the engine clock (headless), the mixer waits for the worker before it
// plays a stream that is short of frames, so every run gives the same output.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "sound/stream.h"

namespace velmarin {

// What a stream plays: frames on request, from the start again on Rewind.
struct StreamSource {
	virtual ~StreamSource() = default;
	// Up to `frames` stereo frames; 0 at the end.
	virtual int Read(int16_t *out, int frames) = 0;
	virtual bool Rewind() = 0;
};

// Makes the source on the worker (decoding happens there); nullptr: silence.
using SourceMaker = std::unique_ptr<StreamSource> (*)(const std::vector<uint8_t> &bytes, bool loop);

struct Stream {
	StreamRing ring;
	std::vector<uint8_t> bytes;  // the file, for the maker
	SourceMaker maker = nullptr;
	bool loop = false;
	// The worker's own.
	std::unique_ptr<StreamSource> source;
	bool made = false;
};

class SoundWorker {
public:
	~SoundWorker();
	void Start();
	void Stop();
	bool Running() const { return thread_.joinable(); }
	// A new stream, filled from now on.
	std::shared_ptr<Stream> Open(std::vector<uint8_t> bytes, SourceMaker maker, bool loop);
	// The worker lets go of it (the mixer must no longer point at it). The
	// caller hands over its reference, so the stream ends on the worker.
	void Close(std::shared_ptr<Stream> s);
	// From the mixer: frames were taken (no allocation, no blocking).
	void Kick();
	// On the engine clock: waits until the ring holds `frames` or the stream ended.
	void AwaitFrames(StreamRing &ring, int32_t frames);

private:
	void Run();
	bool FillOnce();  // true when it wrote anything
	std::mutex mutex_;
	std::condition_variable wake_, filled_;
	std::vector<std::shared_ptr<Stream>> streams_;
	std::vector<std::shared_ptr<Stream>> closed_;  // freed by the worker
	std::atomic<int32_t> kicks_{0};
	int32_t seenKicks_ = 0;
	bool quit_ = false;
	std::thread thread_;
};

// The mixer's hook into the worker on the engine clock.
void AwaitStreamFrames(StreamRing &ring, int32_t frames, void *worker);
void KickWorker(void *worker);

}  // namespace velmarin
