/* A test plug-in against velmarin/plugin.h: a layer (every entry), an
 * exec_dll entry, and a log the tests read through TestLog.
 * Built three ways: as it stands, with NO_ABI (no VelmPlugInAbi) and with
 * ABI_VERSION=2. */
#define _POSIX_C_SOURCE 200809L
#include <velmarin/plugin.h>

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#ifndef ABI_VERSION
#define ABI_VERSION VELMARIN_PLUGIN_ABI
#endif

static char log_text[4096];

static void Log(const char *s) {
	size_t used = strlen(log_text);
	if (used + strlen(s) + 2 < sizeof log_text) {
		strcat(log_text, s);
		strcat(log_text, ";");
	}
}

const char *TestLog(void) { return log_text; }

#ifndef NO_ABI
int32_t VelmPlugInAbi(void) {
	Log("A");
	return ABI_VERSION;
}
#endif

static int fatal_in_finalize; /* a layer was initialised with "fatal-finalize" */
static int render_in_draw;    /* ... with "render": Draw renders sprite 5 */
static int finalize_calls;

int32_t Initialize(const char *parameters) {
	char line[300];
	snprintf(line, sizeof line, "I%s", parameters);
	Log(line);
	if (strcmp(parameters, "fatal-finalize") == 0) fatal_in_finalize = 1;
	if (strcmp(parameters, "render") == 0) render_in_draw = 1;
	return 0;
}

static void WriteLog(void) {
	FILE *f = fopen("plugin-log.txt", "w");
	if (f) {
		fputs(log_text, f);
		fclose(f);
	}
}

/* Writes the log to plugin-log.txt in the current folder (the game folder).
 * With "fatal-finalize" the first call then raises a fatal error. */
int32_t Finalize(void) {
	Log("F");
	WriteLog();
	if (fatal_in_finalize && finalize_calls++ == 0) {
		PluginDib dib;
		AllocDIB(&dib, "missing.bmp");
		Log("after-alloc");
		WriteLog();
	}
	return 0;
}

/* Calls the host functions a plug-in asks the engine with, logging what
 * they give, and draws with the display picture's functions. */
static void CallHosts(void) {
	char line[400];
	int32_t w = -1, h = -1, cells = -1, r, index = -5;
	char face[256];
	char archive[300];
	int32_t offset = -1, size = -1;
	PluginDib dib;
	VelmDC *dest = VelmGetDestDC(), *src = VelmGetSrcDC(), *window = VelmGetWindow();
	VelmGetWindowSize(&w, &h);
	snprintf(line, sizeof line, "S%dx%d", w, h);
	Log(line);
	snprintf(line, sizeof line, "DC%dx%d,%dx%d,%dx%d,%s", dest->width, dest->height, src->width, src->height, window->width,
	         window->height, dest != src && dest != window ? "distinct" : "same");
	Log(line);
	r = GetSpriteData(5, &w, &h, &cells);
	snprintf(line, sizeof line, "G%d,%d,%d,%d", r, w, h, cells);
	Log(line);
	r = GetSpriteData(1000, &w, &h, &cells);
	snprintf(line, sizeof line, "G%d,%d,%d,%d", r, w, h, cells);
	Log(line);
	VelmGetFontType(face, &index);
	snprintf(line, sizeof line, "T%d,%d", (int)strlen(face), index);
	Log(line);
	r = KROGetFile("nothing.bmp", archive, &offset, &size);
	snprintf(line, sizeof line, "K%d", r);
	Log(line);
	AllocDIB(&dib, "dib.bmp");
	snprintf(line, sizeof line, "B%d,%d,%d,%d,%d,%d,%d", dib.width, dib.height, dib.palette_count, dib.reserved,
	         dib.pixels[0], dib.pixels[1], dib.pixels[2]);
	Log(line);
	FreeDIB(&dib);
	r = BltSpriteTo(NULL, 5);
	snprintf(line, sizeof line, "N%d,%d", r, BltSpriteTo(dest, 1000));
	Log(line);
	/* The display picture: blue all over, sprite 5 at (10, 10), the window shows it. */
	DrawFill(0, 0, 255);
	DrawSP(5, 9, 300, 10, 10); /* cell and alpha clamped: 1 and 255 */
	VelmRefreshWindow();
	WriteLog();
}

int32_t Timer(void) {
	char line[32];
	snprintf(line, sizeof line, "T%u", (unsigned)VelmGetTime());
	Log(line);
	return 1;
}

/* Fills the rectangle with blue 200, green 100, red 50. */
int32_t Draw(uint8_t *bits, const int32_t *rect) {
	VelmDC *comp = VelmGetSrcDC();
	char line[64];
	int32_t x, y;
	snprintf(line, sizeof line, "D%d,%d,%d,%d", rect[0], rect[1], rect[2], rect[3]);
	Log(line);
	if (!comp || comp->bits != bits) {
		Log("wrong-bits");
		return 0;
	}
	if (render_in_draw) {
		/* Sprite 5's cell 1 at (rect + 10), clipped to its own cell. */
		RenderSprite(5, 1, rect[0] + 10, rect[1] + 10, 255);
		return 0;
	}
	for (y = rect[1]; y < rect[3]; ++y) {
		uint8_t *row = bits + (size_t)(comp->height - 1 - y) * (size_t)comp->stride;
		for (x = rect[0]; x < rect[2]; ++x) {
			row[3 * x] = 200;
			row[3 * x + 1] = 100;
			row[3 * x + 2] = 50;
		}
	}
	return 0;
}

int32_t Message(const char *text, int32_t *value, char *result_text) {
	char line[300];
	snprintf(line, sizeof line, "M%s", text);
	Log(line);
	*value = (int32_t)strlen(text);
	snprintf(result_text, 256, "got:%s", text);
	return strcmp(text, "quiet") != 0;
}

/* A DC of the plug-in's own, w x h, stride rounded up to 4, filled with 0xEE. */
static VelmDC OwnDC(int32_t w, int32_t h) {
	VelmDC dc;
	dc.width = w;
	dc.height = h;
	dc.stride = (3 * w + 3) / 4 * 4;
	dc.bits = malloc((size_t)dc.stride * (size_t)h);
	if (dc.bits) memset(dc.bits, 0xEE, (size_t)dc.stride * (size_t)h);
	return dc;
}

/* Logs the pixel at (x, y) from the top of a DC as red,green,blue. */
static void LogPixel(const VelmDC *dc, int32_t x, int32_t y) {
	char line[64];
	const uint8_t *p = dc->bits + (size_t)(dc->height - 1 - y) * (size_t)dc->stride + 3 * (size_t)x;
	snprintf(line, sizeof line, "(%d,%d)=%d,%d,%d", x, y, p[2], p[1], p[0]);
	Log(line);
}

/* BltBGTo into DCs of the plug-in's own (a smaller and a larger one), its
 * refusals, then into the window. */
static void BltBackground(void) {
	char line[64];
	VelmDC small = OwnDC(100, 50), large = OwnDC(700, 250), none = small, narrow = small;
	int32_t r;
	r = BltBGTo(&small);
	snprintf(line, sizeof line, "small%d", r);
	Log(line);
	LogPixel(&small, 0, 0);
	LogPixel(&small, 99, 49);
	r = BltBGTo(&large);
	snprintf(line, sizeof line, "large%d", r);
	Log(line);
	LogPixel(&large, 0, 0);
	LogPixel(&large, 300, 100);
	LogPixel(&large, 639, 239);
	LogPixel(&large, 640, 0);
	LogPixel(&large, 0, 240);
	none.bits = NULL;
	narrow.stride = 3 * narrow.width - 1;
	snprintf(line, sizeof line, "refused%d,%d,%d", BltBGTo(NULL), BltBGTo(&none), BltBGTo(&narrow));
	Log(line);
	snprintf(line, sizeof line, "window%d", BltBGTo(VelmGetWindow()));
	Log(line);
	free(small.bits);
	free(large.bits);
	WriteLog();
}

/* DrawBG2 over navy: a half-size copy, a mirrored one, a quarter size turned
 * 90 degrees, a half size turned 30 degrees, and scale 0 (nothing). */
static void DrawBackground2(void) {
	DrawFill(0, 0, 64);
	DrawBG2(80, 60, 50, 50, 0);
	DrawBG2(240, 60, -50, 50, 0);
	DrawBG2(80, 180, 25, 25, 90);
	DrawBG2(240, 180, 50, 50, 30);
	DrawBG2(160, 120, 0, 100, 0);
	VelmRefreshWindow();
}

/* Parameters: the result to give. Fills the window with red and sets the
 * result value to 7 (the text stays). */
int32_t VelmPlugInMain(void *instance, VelmDC *window, const char *parameters, int32_t *value,
                       char *result_text) {
	int32_t x, y;
	(void)result_text;
	Log(dlsym(instance, "DrawSP") == (void *)DrawSP ? "P-found" : "P-missing");
	if (strcmp(parameters, "loop") == 0) {
		/* Until the player confirms closing. */
		while (VelmDoEvents() != 1) {
		}
		Log("closed");
		return 0;
	}
	if (strcmp(parameters, "blt") == 0) {
		/* Black, then sprite 5's whole surface (both cells) at (0, 0). */
		DrawClear();
		BltSpriteTo(VelmGetDestDC(), 5);
		VelmRefreshWindow();
		return 2;
	}
	if (strcmp(parameters, "bg") == 0) {
		/* The background, then sprite 5's cell 0 doubled across, centred at (160, 120). */
		DrawBG();
		DrawSP2(5, 0, 255, 160, 120, 200, 100, 0);
		VelmRefreshWindow();
		return 2;
	}
	if (strcmp(parameters, "bltbg") == 0) {
		BltBackground();
		return 2;
	}
	if (strcmp(parameters, "bg2") == 0) {
		DrawBackground2();
		return 2;
	}
	if (strcmp(parameters, "bg2-whole") == 0) {
		/* The whole background (every cell) at half width, centred. */
		DrawFill(0, 0, 64);
		DrawBG2(160, 120, 50, 100, 0);
		VelmRefreshWindow();
		return 2;
	}
	if (strcmp(parameters, "bg2-palette") == 0) {
		/* Half size, centred, then the picture through its palette into a DC of our own. */
		VelmDC own = OwnDC(320, 240);
		DrawFill(0, 0, 64);
		DrawBG2(160, 120, 50, 50, 0);
		VelmRefreshWindow();
		Log(BltBGTo(&own) ? "own1" : "own0");
		LogPixel(&own, 0, 0);
		LogPixel(&own, 319, 239);
		LogPixel(&own, 25, 20);
		free(own.bits);
		WriteLog();
		return 2;
	}
	if (strcmp(parameters, "kro") == 0) {
		char line[400], archive[300] = "";
		int32_t offset = -1, size = -1;
		int32_t found = KROGetFile("inarc.cur", archive, &offset, &size);
		snprintf(line, sizeof line, "K%d,%s,%d,%s", found, archive, size, offset > 0 ? "offset" : "no-offset");
		Log(line);
		WriteLog();
		return 2;
	}
	if (strcmp(parameters, "hosts") == 0) {
		CallHosts();
		return 2;
	}
	if (strcmp(parameters, "alloc") == 0) {
		PluginDib dib;
		AllocDIB(&dib, "missing.bmp"); /* fatal: the engine ends the run here */
		Log("after-alloc");
		return 0;
	}
	for (y = 0; y < window->height; ++y)
		for (x = 0; x < window->width; ++x) {
			uint8_t *p = window->bits + (size_t)y * (size_t)window->stride + 3 * (size_t)x;
			p[0] = 0;
			p[1] = 0;
			p[2] = 255;
		}
	*value = 7;
	return atoi(parameters);
}

/* Effect 99: logs its operands and fills the window's rectangle with green. */
int32_t Effect(VelmDC *window, VelmDC *display, VelmDC *composition, uint8_t *display_bits,
               uint8_t *composition_bits, const int32_t *rect, const char *parameters, int32_t duration_ms) {
	char line[400];
	int32_t x, y;
	snprintf(line, sizeof line, "E%s,%d,%d,%d,%d,%d,%s", parameters, duration_ms, rect[0], rect[1], rect[2], rect[3],
	         display->bits == display_bits && composition->bits == composition_bits ? "bits" : "wrong-bits");
	Log(line);
	WriteLog(); /* an effect plug-in has no Finalize */
	for (y = rect[1]; y <= rect[3]; ++y)
		for (x = rect[0]; x <= rect[2]; ++x)
			window->bits[(size_t)(window->height - 1 - y) * (size_t)window->stride + 3 * (size_t)x + 1] = 255;
	return 0;
}
