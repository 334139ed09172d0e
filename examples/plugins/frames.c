/* An example exec_dll plug-in: draws frames on the window for 3 seconds, or
 * until the player confirms closing (VelmDoEvents returns 1), then asks for
 * the game picture back (result 1).
 *
 *   exec_dll "frames.dll"
 */
#include <velmarin/plugin.h>

#include <string.h>

int32_t VelmPlugInAbi(void) { return VELMARIN_PLUGIN_ABI; }

int32_t VelmPlugInMain(void *instance, VelmDC *window, const char *parameters, int32_t *value,
                       char *result_text) {
	uint32_t start = VelmGetTime(), now = start;
	int32_t frame = 0, x, y;
	(void)instance;
	(void)parameters;
	while (now - start < 3000) {
		/* A bar sweeping down the window over a dark blue ground. */
		int32_t bar = (int32_t)((now - start) * (uint32_t)window->height / 3000);
		for (y = 0; y < window->height; ++y) {
			uint8_t *row = window->bits + (size_t)(window->height - 1 - y) * (size_t)window->stride;
			int on = y >= bar && y < bar + 16;
			for (x = 0; x < window->width; ++x) {
				row[3 * x] = on ? 255 : 80;
				row[3 * x + 1] = on ? 255 : 0;
				row[3 * x + 2] = on ? 255 : 0;
			}
		}
		++frame;
		if (VelmDoEvents() == 1) break; /* closing: stop at once */
		now = VelmGetTime();
	}
	*value = frame;
	strcpy(result_text, "frames");
	return 1;
}
