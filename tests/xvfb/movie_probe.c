/* Watches one pixel of the X screen and a growing raw sound file (SDL's disk
 * audio driver: 16-bit stereo frames) at once, on one clock, and prints each
 * change with its moment (CLOCK_MONOTONIC, milliseconds):
 *   pic MS CLASS LEVEL    the pixel became dark (d, mean level < 64),
 *                         light (l, > 192) or other (m)
 *   snd MS FRAME on|off   the file's frame FRAME (counted from 0) is the
 *                         first sounding (any sample not 0) or the first
 *                         silent one after the other kind; MS is when it was
 *                         first seen in the file
 *   grow MS BYTES         the file grew by BYTES
 * Each pass reads the pixel and the file's new bytes, then sleeps 0.3 ms.
 *   movie_probe X Y AUDIOFILE SECONDS */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
	struct timespec t;
	clock_gettime(CLOCK_MONOTONIC, &t);
	return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

int main(int argc, char **argv) {
	Display *d;
	Window root;
	int x, y, fd = -1, sounding = -1;
	char last = 0;
	double end;
	long long frame = 0;
	unsigned char buf[65536], carry[4];
	int carried = 0;
	if (argc != 5) {
		fprintf(stderr, "usage: movie_probe X Y AUDIOFILE SECONDS\n");
		return 2;
	}
	x = atoi(argv[1]);
	y = atoi(argv[2]);
	d = XOpenDisplay(NULL);
	if (!d) {
		fprintf(stderr, "movie_probe: no display\n");
		return 1;
	}
	root = DefaultRootWindow(d);
	end = now_ms() + atof(argv[4]) * 1000.0;
	setvbuf(stdout, NULL, _IOLBF, 0);
	while (now_ms() < end) {
		XImage *img = XGetImage(d, root, x, y, 1, 1, AllPlanes, ZPixmap);
		double t = now_ms();
		if (img) {
			unsigned long p = XGetPixel(img, 0, 0);
			int level = (int)(((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255)) / 3;
			char c = level < 64 ? 'd' : level > 192 ? 'l' : 'm';
			if (c != last) printf("pic %.2f %c %d\n", t, c, level);
			last = c;
			XDestroyImage(img);
		}
		if (fd < 0) fd = open(argv[3], O_RDONLY);
		if (fd >= 0) {
			ssize_t n;
			t = now_ms();
			while ((n = read(fd, buf, sizeof buf)) > 0) {
				printf("grow %.2f %zd\n", t, n);
				for (ssize_t i = 0; i < n; ++i) {
					carry[carried++] = buf[i];
					if (carried < 4) continue;
					carried = 0;
					int on = carry[0] || carry[1] || carry[2] || carry[3];
					if (on != sounding) printf("snd %.2f %lld %s\n", t, frame, on ? "on" : "off");
					sounding = on;
					++frame;
				}
			}
		}
		usleep(300);
	}
	XCloseDisplay(d);
	return 0;
}
