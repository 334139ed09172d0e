// The movie player over its custom input (a member in memory, or a stored
// member read in place from a file at an offset): open with either demuxer
// list, then the first second decoded, drawn and its sound taken.
//   byte 0: bit 0 avi only, bit 1 read in place from a file, bit 2 exact
//   colours (headless); the rest is the movie.
#include "graphics/surface.h"
#include "harness.h"
#include "sound/movie_player.h"

using namespace velmarin;

VELMARIN_FUZZ_TARGET(movie) {
	if (size < 1) return 0;
	uint8_t mode = data[0];
	std::string_view movie = fuzz::AsText(data + 1, size - 1);
	MemberStream s;
	if (mode & 2) {
		// A member stored after 7 bytes of something else in its archive.
		std::filesystem::path folder = fuzz::EnterFreshFolder("movie");
		fuzz::WriteBytes(folder / "arc", std::string("archive") + std::string(movie));
		if (!s.file.Open((folder / "arc").string())) return 0;
		s.start = 7;
	} else {
		s.memory.assign(movie.begin(), movie.end());
		s.inMemory = true;
	}
	s.size = s.decodedLength = movie.size();
	MoviePlayer p;
	p.SetExactColours((mode & 4) != 0);
	std::string reason;
	if (!p.Open(std::move(s), (mode & 1) ? kAviDemuxers : kMovieDemuxers, reason)) {
		FUZZ_CHECK(!reason.empty());
		return 0;
	}
	FUZZ_CHECK(p.HasVideo() || p.HasSound());
	Surface window = CreateSurface(64, 48);
	const MovieRect rects[] = {{0, 0, 64, 48}, {-10, 5, 100, 30}, {60, 40, 1000000, 1000000}};
	size_t soundSamples = 0;
	int frameWidth = 64, frameHeight = 48;
	for (int ms = 0; ms <= 1000; ms += 50) {
		if (p.Advance(ms)) {
			// Every other frame is drawn before it was converted on its own:
			// at its size, flush with the top right corner (the last bytes of
			// the picture), it is converted straight into the window's rows.
			if (ms % 100 == 50) p.DrawInto(window, MovieRect{64 - frameWidth, 0, frameWidth, frameHeight});
			FrameImage f = p.Frame();
			FUZZ_CHECK(!f.pixels || (f.width > 0 && f.height > 0 && f.width <= kMovieMaxSide && f.height <= kMovieMaxSide));
			if (f.pixels) frameWidth = f.width, frameHeight = f.height;
			p.DrawInto(window, rects[(ms / 50) % 3]);
		}
		std::vector<int16_t> pcm = p.TakeSound();
		FUZZ_CHECK(pcm.size() % 2 == 0);
		soundSamples += pcm.size();
		if (p.Ended(ms)) break;
	}
	// The sound the mixer would ask for beyond the pictures: a few more pulls.
	for (int i = 0; i < 4 && p.DecodeMoreSound(); ++i) soundSamples += p.TakeSound().size();
	FUZZ_CHECK(soundSamples % 2 == 0);
	if (p.Rewind()) p.Advance(0);
	return 0;
}
