/* Asks an X window to close as a window manager's close button does: a
 * WM_PROTOCOLS client message carrying WM_DELETE_WINDOW.
 *   wm_delete WINDOW_ID */
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char **argv) {
	Display *d;
	XEvent ev = {0};
	Window w;
	if (argc != 2) {
		fprintf(stderr, "usage: wm_delete WINDOW_ID\n");
		return 2;
	}
	d = XOpenDisplay(NULL);
	if (!d) {
		fprintf(stderr, "wm_delete: no display\n");
		return 1;
	}
	w = (Window)strtoul(argv[1], NULL, 0);
	ev.xclient.type = ClientMessage;
	ev.xclient.window = w;
	ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
	ev.xclient.format = 32;
	ev.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
	ev.xclient.data.l[1] = CurrentTime;
	XSendEvent(d, w, False, NoEventMask, &ev);
	XSync(d, False);
	XCloseDisplay(d);
	return 0;
}
