/* An example layer plug-in: a 40 x 40 square that Timer moves across the
 * screen and `layermessage` recolours ("red", "green", "blue").
 *
 *   setlayer 0,30,"rect.dll"      the layer, a Timer call every 30 ms
 *   lsp 10,"*0"                   sprite 10 shows layer 0
 *   layermessage 0,"red"          recolours it
 */
#include <velmarin/plugin.h>

#include <string.h>

static int32_t square_x, square_y = 100;
static uint8_t colour[3] = {255, 255, 255}; /* blue, green, red */

int32_t VelmPlugInAbi(void) { return VELMARIN_PLUGIN_ABI; }

int32_t Initialize(const char *parameters) {
	(void)parameters;
	square_x = 0;
	return 0;
}

int32_t Finalize(void) { return 0; }

int32_t Timer(void) {
	int32_t width = 0, height = 0;
	VelmGetWindowSize(&width, &height);
	square_x = (square_x + 4) % (width > 40 ? width - 40 : 1);
	return 1; /* changed: the screen is recomposed */
}

int32_t Draw(uint8_t *bits, const int32_t *rect) {
	VelmDC *comp = VelmGetSrcDC();
	int32_t x, y;
	int32_t left = rect[0] > square_x ? rect[0] : square_x;
	int32_t right = rect[2] < square_x + 40 ? rect[2] : square_x + 40;
	int32_t top = rect[1] > square_y ? rect[1] : square_y;
	int32_t bottom = rect[3] < square_y + 40 ? rect[3] : square_y + 40;
	if (!comp) return 0;
	for (y = top; y < bottom; ++y) {
		uint8_t *row = bits + (size_t)(comp->height - 1 - y) * (size_t)comp->stride;
		for (x = left; x < right; ++x) memcpy(row + 3 * x, colour, 3);
	}
	return 0;
}

int32_t Message(const char *text, int32_t *value, char *result_text) {
	static const struct { const char *name; uint8_t bgr[3]; } kColours[] = {
		{"red", {0, 0, 255}}, {"green", {0, 255, 0}}, {"blue", {255, 0, 0}}};
	size_t i;
	for (i = 0; i < sizeof kColours / sizeof kColours[0]; ++i)
		if (strcmp(text, kColours[i].name) == 0) {
			memcpy(colour, kColours[i].bgr, 3);
			*value = 1;
			strcpy(result_text, "ok");
			return 1;
		}
	*value = 0;
	strcpy(result_text, "unknown colour");
	return 0;
}
