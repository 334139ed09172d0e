// make_test_movie: writes a test movie (tests/support/movie_encode.h).
//   make_test_movie OUT CONTAINER CODEC WIDTH HEIGHT FPS FRAMES PATTERN SOUND
#include <cstdio>
#include <cstdlib>

#include "support/movie_encode.h"

int main(int argc, char **argv) {
	if (argc != 10) {
		std::fprintf(stderr, "usage: make_test_movie OUT CONTAINER CODEC WIDTH HEIGHT FPS FRAMES PATTERN SOUND\n");
		return 2;
	}
	velmarin::test::MovieSpec s;
	s.container = argv[2];
	s.codec = argv[3];
	s.width = std::atoi(argv[4]);
	s.height = std::atoi(argv[5]);
	s.fps = std::atoi(argv[6]);
	s.frames = std::atoi(argv[7]);
	s.pattern = argv[8];
	s.sound = argv[9];
	if (!velmarin::test::WriteTestMovie(s, argv[1])) {
		std::fprintf(stderr, "make_test_movie: cannot write %s\n", argv[1]);
		return 1;
	}
	return 0;
}
