// persistence/state_image.cpp: the slot layout, and capture from the records.
//
// [SECTION] Layout
// [SECTION] Capture
// [SECTION] Resume position
#include "persistence/state_image.h"

#include <algorithm>

#include "app/engine.h"
#include "app/hooks.h"
#include "persistence/persistence.h"
#include "persistence/serial_stream.h"

namespace velmarin {

// [SECTION] Layout

void TransferStateImage(SerialStream &s, StateImage &m) {
	// The order of these calls is the slot's format in both directions, so moving or dropping one
	// shifts every later value. The variables and array elements are stored without a count:
	// before reading, `m` must already have the running script's sizes, as ShapedStateImage sets
	// them.
	s.Int(m.version);                                          // 1
	s.Int(m.bold);                                             // 2
	s.Int(m.shadow);                                           // 3
	s.Int(m.pageLogBytes);                                     // 4
	s.Int(m.rightClickMode);                                   // 5
	s.Int(m.red);                                              // 6: kept: red, blue, green
	s.Int(m.blue);                                             // 7
	s.Int(m.green);                                            // 8
	s.Str(m.cursorTag[0], kTagCapacity);                       // 9
	s.Str(m.cursorTag[1], kTagCapacity);                       // 10
	s.Int(m.windowEffect);                                     // 11
	s.Int(m.windowEffectDuration);                             // 12
	s.Str(m.windowEffectMask, kTagCapacity);                   // 13
	for (int32_t &g : m.geometry) s.Int(g);                    // 14-21
	s.Int(m.windowColour);                                     // 22
	s.Int(m.textSpeed);                                        // 23
	for (int32_t &r : m.windowRect) s.Int(r);                  // 24-27
	s.Str(m.windowPicture, kTagCapacity);                      // 28
	for (int32_t &v : m.cursorRelative) s.Int(v);              // 29-30
	for (int32_t &v : m.cursorX) s.Int(v);                     // 31-32
	for (int32_t &v : m.cursorY) s.Int(v);                     // 33-34
	s.Str(m.background, kTagCapacity);                         // 35
	for (std::string &t : m.standTag) s.Str(t, kTagCapacity);  // 36-38
	for (int32_t &v : m.standX) s.Int(v);                      // 39-41
	for (int32_t &v : m.standY) s.Int(v);                      // 42-44
	for (int32_t &v : m.standCell) s.Int(v);                   // 45-47
	for (int32_t &v : m.standAlpha) s.Int(v);                  // 48-50
	// The sprite count is not stored either; the resize makes reader and writer pass the same
	// number of records.
	m.sprites.resize(kSpriteCount);
	for (SpriteImage &sp : m.sprites) {  // 51
		s.Str(sp.tag, kTagCapacity);
		s.Int(sp.x);
		s.Int(sp.y);
		s.Int(sp.visible);
		s.Int(sp.cell);
		s.Int(sp.alpha);
	}
	// Number and string alternate for each variable, and the loop runs on the size of `numeric`,
	// so `strings` must be at least as long.
	for (size_t v = 0; v < m.numeric.size(); ++v) {  // 52: string variables kept whole
		s.Int(m.numeric[v]);
		s.Str(m.strings[v]);
	}
	int32_t depth = static_cast<int32_t>(m.stack.size());  // 53
	s.Int(depth);
	if (s.Reading()) {
		// Bounded before use: outside 0-1000, or more than the bytes left hold.
		if (depth < 0 || depth > kCallStackSize || static_cast<size_t>(depth) > s.Remaining() / 4) {
			// Everything after the stack stays unread here, so the caller must check `damaged`
			// before using the image. For example, a depth of 500 with 1200 bytes left fails,
			// since these hold only 300 entries.
			m.damaged = true;
			return;
		}
		m.stack.assign(static_cast<size_t>(depth), 0);
	}
	for (int32_t &v : m.stack) s.Int(v);
	s.Int(m.monochrome);  // 54: on, blue, green, red
	s.Int(m.tintBlue);
	s.Int(m.tintGreen);
	s.Int(m.tintRed);
	s.Int(m.negative);                // 55
	s.Str(m.midiName, kTagCapacity);  // 56
	s.Str(m.waveName, kTagCapacity);
	s.Int(m.cdTrack);
	s.Int(m.midiLoop);
	s.Int(m.waveLoop);
	s.Int(m.cdLoop);
	s.Int(m.musicLoop);
	s.Int(m.musicSaved);  // 57
	s.Str(m.musicName, kTagCapacity);
	s.Int(m.eraseMode);  // 58
	s.Int(m.textVisible);
	// When reading, the version has just come from the slot's first field, so it must be
	// transferred before this test. At version 0 the slot has no bars or number displays, and the
	// fields that follow come directly after textVisible.
	if (m.version > 0) {
		m.bars.resize(kBarCount, {0, -1, 0, 0, 0, 0, 0});
		for (auto &bar : m.bars)  // 59
			for (int32_t &v : bar) s.Int(v);
		m.numbers.resize(kNumberDisplayCount, {0, -1, 0, 0, 0, 0});
		for (auto &num : m.numbers)  // 60
			for (int32_t &v : num) s.Int(v);
	}
	s.Int(m.speedPreset);                         // 61
	s.Int(m.allHidden);                           // 62
	s.Int(m.pageLogging);                         // 63
	s.Str(m.buttonPicture, kTagCapacity);         // 64
	// One flat run without array boundaries; the script's own array definitions give the split.
	for (int32_t &v : m.arrayElements) s.Int(v);  // 65
	s.Int(m.effectSpeed);                         // 66
	s.Int(m.eraseMode2);                          // 67
	s.Str(m.loopIntro, kTagCapacity);             // 68
	s.Str(m.loopMusic, kTagCapacity);
	s.Int(m.rubyOn);  // 69
	s.Int(m.rubyWidth);
	s.Int(m.rubyHeight);
	s.Str(m.rubyFont, kTagCapacity);
}

void TransferTail(SerialStream &s, SaveTail &t) {
	// The page count comes first and is checked before any memory is taken for it: a count of 10
	// with 15 bytes left is damaged, as at most 7 entries could fit.
	int32_t count = static_cast<int32_t>(t.pages.size());
	s.Int(count);
	if (s.Reading()) {
		// Each entry takes at least its two zero bytes.
		if (count < 0 || static_cast<size_t>(count) > s.Remaining() / 2) {
			t.damaged = true;
			return;
		}
		t.pages.assign(static_cast<size_t>(count), {});
	}
	for (std::string &page : t.pages) {
		s.Str(page);
		s.PutStr("");  // the second string of an entry: always empty
	}
	// The resume position is kept as line and colons, not as a byte offset; LineAndColons makes
	// the pair and ResolveLineAndColons turns it back.
	s.Int(t.line);
	s.Int(t.colons);
}

// [SECTION] Capture

namespace {
// A negative alpha is stored as 255, so -1 becomes 255 while 0 and 128 stay.
int32_t Alpha255(int32_t alpha) { return alpha < 0 ? 255 : alpha; }
}  // namespace

// Gives an empty image with the sizes a slot of the running script must have. The border clamp and
// the sum over the arrays have to agree with CaptureStateImage, or a slot would be read out of
// step. The call stack is left out because its depth is stored in the slot.
StateImage ShapedStateImage(const Engine &e) {
	StateImage m;
	size_t border = static_cast<size_t>(std::clamp(e.vars.globalBorder, 0, kVariableCount));
	m.numeric.assign(border, 0);
	m.strings.assign(border, {});
	size_t elements = 0;
	for (const ArrayDef &a : e.vars.arrays) elements += a.elements.size();
	m.arrayElements.assign(elements, 0);
	m.sprites.resize(kSpriteCount);
	return m;
}

// Copies the live state into an image and leaves the engine unchanged. The page texts and the
// resume position are not part of it; they belong to SaveTail.
StateImage CaptureStateImage(const Engine &e) {
	StateImage m;
	const TextWindow &w = e.text.window;
	const TextWindow::Game &g = w.game;
	m.bold = g.bold;
	m.shadow = g.shadow;
	// Only the current page's length in bytes, capped at the largest int32.
	m.pageLogBytes = static_cast<int32_t>(std::min<size_t>(e.text.game.log.currentPage.size(), 0x7FFFFFFF));
	m.rightClickMode = e.exec.rightClickMode;
	m.red = g.textColour[0];
	m.green = g.textColour[1];
	m.blue = g.textColour[2];
	for (int i = 0; i < 2; ++i) {
		const ClickCursor &c = e.waits.game.cursors[i];
		m.cursorTag[i] = c.tag;
		m.cursorRelative[i] = c.relative ? 1 : 0;
		m.cursorX[i] = c.offsetX;
		m.cursorY[i] = c.offsetY;
	}
	m.windowEffect = e.effects.windowEffect.type;
	m.windowEffectDuration = e.effects.windowEffect.duration;
	m.windowEffectMask = e.effects.windowEffect.mask;
	// Filled by position: this order is the order of fields 14-21 in the slot.
	m.geometry = {g.textLeft, g.textTop, g.charsPerLine, g.lineCount, g.glyphWidth, g.glyphHeight, g.pitchX, g.pitchY};
	m.windowColour = g.windowColour;
	m.textSpeed = g.textSpeed;
	m.windowRect = {g.x1, g.y1, g.x2, g.y2};
	m.windowPicture = g.windowPicture.tag;
	const Scene::Game &sc = e.scene.game;
	m.background = sc.backgroundTag;
	for (int i = 0; i < 3; ++i) {
		const StandingSlot &slot = sc.slots[i];
		m.standTag[i] = slot.tag;
		m.standX[i] = slot.x;
		m.standY[i] = slot.y;
		m.standCell[i] = slot.picture.currentCell;
		m.standAlpha[i] = Alpha255(slot.picture.alpha);
	}
	m.sprites.resize(kSpriteCount);
	// Bounded by both counts; records beyond the live sprites keep their defaults, so the slot
	// still holds kSpriteCount of them.
	for (size_t i = 0; i < kSpriteCount && i < sc.sprites.size(); ++i) {
		const Sprite &sp = sc.sprites[i];
		SpriteImage &out = m.sprites[i];
		// A picture made at run time has no file to come back from.
		out.tag = sp.tag == "bklg" ? std::string() : sp.tag;
		out.x = sp.x;
		out.y = sp.y;
		out.visible = sp.visible ? 1 : 0;
		out.cell = sp.picture.currentCell;
		out.alpha = Alpha255(sp.picture.alpha);
	}
	// Only variables below the border go into the slot: a border of 200 takes 0 to 199.
	size_t border = static_cast<size_t>(std::clamp(e.vars.globalBorder, 0, kVariableCount));
	m.numeric.assign(e.vars.numeric.begin(), e.vars.numeric.begin() + border);
	m.strings.assign(e.vars.string.begin(), e.vars.string.begin() + border);
	// Only the entries in use are copied, so the image's stack size is the depth that gets
	// written.
	m.stack.assign(e.calls.game.entries.begin(), e.calls.game.entries.begin() + e.calls.game.depth);
	const SceneFilters &f = sc.filters;
	m.monochrome = f.monochrome ? 1 : 0;
	m.tintBlue = f.tintBlue;
	m.tintGreen = f.tintGreen;
	m.tintRed = f.tintRed;
	m.negative = f.negative;
	m.eraseMode = e.text.eraseMode;
	m.textVisible = g.textVisible;
	CaptureSavedSound(e, m);
	m.bars.resize(kBarCount);
	for (size_t i = 0; i < m.bars.size(); ++i) {
		const Bar &b = sc.bars[i];
		// The second value is x, the one that TransferStateImage's fill for added entries sets to
		// -1.
		m.bars[i] = {b.value, b.x, b.y, b.width, b.height, b.maximum, b.colour};
	}
	m.numbers.resize(kNumberDisplayCount);
	for (size_t i = 0; i < m.numbers.size(); ++i) {
		const NumberDisplay &n = sc.numbers[i];
		m.numbers[i] = {n.value, n.x, n.y, n.glyphWidth, n.glyphHeight, n.colour};
	}
	m.buttonPicture = e.buttons.game.buttonPicture.tag;
	m.pageLogging = e.text.game.log.loggingOn ? 1 : 0;
	m.speedPreset = w.speedPreset;
	m.allHidden = sc.allHidden ? 1 : 0;
	// Elements are appended in definition order: arrays of 10 and 5 elements give 15 values.
	// Changing the order or a size in the script changes what each stored value belongs to.
	for (const ArrayDef &a : e.vars.arrays)
		m.arrayElements.insert(m.arrayElements.end(), a.elements.begin(), a.elements.end());
	m.effectSpeed = e.effects.speed;
	m.eraseMode2 = e.text.eraseMode == 2 ? 1 : 0;
	m.rubyOn = w.rubyOn ? 1 : 0;
	m.rubyWidth = w.rubyWidth;
	m.rubyHeight = w.rubyHeight;
	m.rubyFont = w.rubyFont;
	return m;
}

// [SECTION] Resume position

void LineAndColons(const std::string &script, int32_t position, int32_t &line, int32_t &colons) {
	size_t end = std::min(static_cast<size_t>(std::max(position, 0)), script.size());
	line = static_cast<int32_t>(std::count(script.begin(), script.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
	colons = 0;
	// Kept: the byte at the position itself is counted.
	for (size_t p = end + 1; p-- > 0;) {
		// A newline at the position itself does not stop the backward scan, because it still
		// belongs to the line being counted.
		if (p < script.size() && script[p] == '\n' && p != end) break;
		// A position on a colon therefore resolves to the byte after it: in the same example,
		// position 4 also gives one colon and comes back as 5.
		if (p < script.size() && script[p] == ':') ++colons;
	}
}

// The way back from LineAndColons; `position` is written only on success. Both count every colon
// byte, whatever it stands in, so a change to one needs the same change in the other.
bool ResolveLineAndColons(const std::string &script, int32_t line, int32_t colons, int32_t &position) {
	if (line < 0 || colons < 0) return false;
	size_t p = 0;
	const size_t n = script.size();  // without the terminating zero
	for (int32_t l = 0; l < line; ++l) {
		while (p < n && script[p] != '\n') ++p;
		// The script has fewer lines than the slot asks for, for example after it was shortened.
		if (p >= n) return false;
		++p;
	}
	for (int32_t c = 0; c < colons; ++c) {
		while (p < n && script[p] != ':' && script[p] != '\n') ++p;
		// Stopping at the newline keeps the count from running on into the next line's colons.
		if (p >= n || script[p] == '\n') return false;
		++p;
	}
	// Our choice: the end of the script is no statement to resume at.
	if (p >= n) return false;
	position = static_cast<int32_t>(p);
	return true;
}

}  // namespace velmarin
