// sound/worker.cpp: the decoding worker's loop.
#include "sound/worker.h"

#include <algorithm>

namespace velmarin {

namespace {
constexpr int32_t kAhead = 44100;  // about a second decoded ahead
constexpr int kChunk = 4096;
}  // namespace

// Destroying a std::thread that is still joinable ends the program, so the worker is joined first.
SoundWorker::~SoundWorker() { Stop(); }

void SoundWorker::Start() {
	if (thread_.joinable()) return;
	{
		std::lock_guard<std::mutex> hold(mutex_);
		// Cleared before the thread exists; left over from an earlier Stop, it would make Run
		// return after one pass.
		quit_ = false;
	}
	thread_ = std::thread([this] { Run(); });
}

void SoundWorker::Stop() {
	if (!thread_.joinable()) return;
	{
		std::lock_guard<std::mutex> hold(mutex_);
		quit_ = true;
	}
	wake_.notify_all();
	filled_.notify_all();
	// Joined without the lock, because Run needs mutex_ to see quit_. The lists are cleared
	// afterwards, when no worker can be using them.
	thread_.join();
	std::lock_guard<std::mutex> hold(mutex_);
	streams_.clear();
	closed_.clear();
}

std::shared_ptr<Stream> SoundWorker::Open(std::vector<uint8_t> bytes, SourceMaker maker, bool loop) {
	auto s = std::make_shared<Stream>();
	s->bytes = std::move(bytes);
	s->maker = maker;
	s->loop = loop;
	{
		std::lock_guard<std::mutex> hold(mutex_);
		streams_.push_back(s);
		// Run sleeps until this count changes, so a notify alone would not get the new stream
		// filled.
		kicks_.fetch_add(1);
	}
	wake_.notify_one();
	return s;
}

void SoundWorker::Close(std::shared_ptr<Stream> s) {
	if (!s) return;
	{
		std::lock_guard<std::mutex> hold(mutex_);
		streams_.erase(std::remove(streams_.begin(), streams_.end(), s), streams_.end());
		// FillOnce may still be filling this stream from its copy of the list; shared ownership
		// keeps it alive. With no thread to free it, the reference is simply dropped here.
		if (thread_.joinable()) closed_.push_back(std::move(s));
		kicks_.fetch_add(1);
	}
	wake_.notify_one();
}

void SoundWorker::Kick() {
	// Without the lock: a wake-up lost between the worker's check and its
	// sleep is made good by the next buffer's, with a second still decoded ahead.
	kicks_.fetch_add(1, std::memory_order_release);
	wake_.notify_one();
}

void SoundWorker::AwaitFrames(StreamRing &ring, int32_t frames) {
	if (!thread_.joinable()) return;
	std::unique_lock<std::mutex> lock(mutex_);
	kicks_.fetch_add(1);
	wake_.notify_one();
	// Waiting releases mutex_, which the worker needs to go on. A finished stream or a Stop also
	// ends the wait, as the frames may then never come.
	filled_.wait(lock, [&] {
		return quit_ || ring.Available() >= std::min(frames, StreamRing::kFrames) || ring.finished.load();
	});
}

bool SoundWorker::FillOnce() {
	std::vector<std::shared_ptr<Stream>> list, done;
	{
		std::lock_guard<std::mutex> hold(mutex_);
		// Copied so that decoding runs without the lock and Open and Close need not wait for it.
		list = streams_;
		done.swap(closed_);
	}
	done.clear();  // decoders end on this thread
	bool wrote = false;
	int16_t buf[2 * kChunk];
	for (const std::shared_ptr<Stream> &s : list) {
		StreamRing &r = s->ring;
		if (r.finished.load()) continue;
		if (!s->made) {
			// Set before the maker runs, so a file that fails is not tried again.
			s->made = true;
			s->source = s->maker ? s->maker(s->bytes, s->loop) : nullptr;
			// The source must not keep pointing into these bytes once its maker returns.
			s->bytes.clear();
			s->bytes.shrink_to_fit();
			if (!s->source) {
				r.finished.store(1, std::memory_order_release);
				wrote = true;
				continue;
			}
		}
		while (r.Available() < kAhead && r.Space() > 0) {
			int want = std::min(kChunk, r.Space());
			int got = s->source->Read(buf, want);
			if (got == 0) {
				// Loops are gapless: the start follows the last frame at once.
				if (s->loop && s->source->Rewind() && (got = s->source->Read(buf, want)) > 0) {
				} else {
					// A looping source that gives nothing even after Rewind ends too; otherwise
					// this loop would never leave it.
					r.finished.store(1, std::memory_order_release);
					wrote = true;
					break;
				}
			}
			int32_t w = r.written.load(std::memory_order_relaxed);
			for (int i = 0; i < got; ++i) {
				int16_t *f = r.Frame(StreamRing::Add(w, i));
				f[0] = buf[2 * i];
				f[1] = buf[2 * i + 1];
			}
			// Published only after the frames are copied; the release pairs with the acquire in
			// Available. With w = 65530 and 10 frames, the slots are 65530 to 65535, then 0 to 3.
			r.written.store(StreamRing::Add(w, got), std::memory_order_release);
			wrote = true;
		}
	}
	return wrote;
}

void SoundWorker::Run() {
	for (;;) {
		bool wrote = FillOnce();
		// Under the lock, so an AwaitFrames between its check and its wait cannot miss it.
		std::unique_lock<std::mutex> lock(mutex_);
		filled_.notify_all();
		if (quit_) return;
		// Sleeps only after a pass that found nothing to do.
		if (wrote) continue;
		// Comparing counts catches a kick that came during FillOnce, when nobody was waiting on
		// wake_.
		wake_.wait(lock, [&] { return quit_ || kicks_.load(std::memory_order_acquire) != seenKicks_; });
		if (quit_) return;
		seenKicks_ = kicks_.load(std::memory_order_acquire);
	}
}

// The pointer must have been made from a SoundWorker, as the cast cannot check it.
void AwaitStreamFrames(StreamRing &ring, int32_t frames, void *worker) {
	static_cast<SoundWorker *>(worker)->AwaitFrames(ring, frames);
}
void KickWorker(void *worker) { static_cast<SoundWorker *>(worker)->Kick(); }

}  // namespace velmarin
