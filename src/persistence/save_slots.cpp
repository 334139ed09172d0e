// persistence/save_slots.cpp: save points, SaveSlot, LoadSlot, the error save.
//
// [SECTION] Save points
// [SECTION] Saving
// [SECTION] Loading
#include "persistence/save_slots.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "app/hooks.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "graphics/display.h"
#include "graphics/effects.h"
#include "graphics/picture_formats.h"
#include "graphics/picture_loader.h"
#include "graphics/scene_commands.h"
#include "persistence/player_files.h"
#include "persistence/serial_stream.h"
#include "persistence/state_image.h"
#include "platform/platform.h"
#include "script/call_stack.h"
#include "script/keywords.h"

namespace velmarin {

// [SECTION] Save points

namespace {

// Keywords that change nothing a slot holds but variables, the call stack
// and the script position.
constexpr const char *kDeferringKeywords[] = {
    "mov",   "mov3",  "mov4",      "mov5", "mov6", "mov7",  "mov8",  "mov9",  "mov10",    "movl",   "add",
    "sub",   "mul",   "div",       "mod",  "inc",  "dec",   "rnd",   "rnd2",  "sin",      "cos",    "tan",
    "itoa",  "itoa2", "atoi",      "len",  "mid",  "cmp",   "split", "goto",  "gosub",    "return", "jumpf",
    "jumpb", "skip",  "tablegoto", "for",  "next", "break", "if",    "notif", "getparam",
};

// The drawing into the display picture, which no slot holds, and draw, which
// shows it at once; drawsp and its kin store the cell and alpha they draw
// with once every operand is read.
constexpr const char *kDrawingKeywords[] = {"drawclear", "drawfill", "drawsp", "drawsp2", "drawsp3", "draw"};

// Keywords that move sprites or change their alpha and nothing else a slot
// holds, once every operand is read.
constexpr const char *kSpriteMoveKeywords[] = {"msp", "amsp"};

void Capture(Engine &e) {
	SavePointSnapshot &snap = e.persist.snapshot;
	StateImage image = CaptureStateImage(e);
	snap.bytes.clear();
	SerialStream s = SerialStream::Writer(snap.bytes);
	TransferStateImage(s, image);
	snap.pending = false;
}

}  // namespace

CaptureDeferral KeywordCaptureDeferral(const KeywordEntry *keyword) {
	if (!keyword) return CaptureDeferral::Never;
	for (const char *name : kDeferringKeywords)
		if (std::strcmp(name, keyword->name) == 0) return CaptureDeferral::Always;
	for (const char *name : kDrawingKeywords)
		if (std::strcmp(name, keyword->name) == 0) return CaptureDeferral::Always;
	for (const char *name : kSpriteMoveKeywords)
		if (std::strcmp(name, keyword->name) == 0) return CaptureDeferral::WhileWindowStays;
	return CaptureDeferral::Never;
}

bool CaptureDefersNow(const Engine &e, CaptureDeferral kind) {
	if (kind == CaptureDeferral::Always) return true;
	if (kind != CaptureDeferral::WhileWindowStays) return false;
	return e.text.eraseMode == 0 || !e.text.window.game.windowShown;
}

void TakeSavePoint(Engine &e, bool deferred) {
	// Our choice: before a statement that changes only variables, the call
	// stack and the position, the capture waits. The statement after it
	// starts on the same empty page, so it takes the next save point; a save
	// or a fatal report inside the statement captures the state as it stands.
	if (deferred) {
		TakeDeferredSavePoint(e);
		return;
	}
	SavePointSnapshot &snap = e.persist.snapshot;
	snap.position = e.script.pos;
	snap.tailAppended = false;
	snap.taken = true;
	Capture(e);
}

// [SECTION] Saving

std::string SlotPath(Engine &e, int32_t n, const char *extension) {
	return SaveDirPath(e.persist, SjFormat("save%d.%s", n, extension));
}

namespace {

void AppendTail(Engine &e) {
	SavePointSnapshot &snap = e.persist.snapshot;
	SaveTail tail;
	tail.pages.assign(e.text.game.log.pages.begin(), e.text.game.log.pages.end());
	std::string script(e.script.text.data(), static_cast<size_t>(std::max(e.script.Length(), 0)));
	LineAndColons(script, snap.position, tail.line, tail.colons);
	SerialStream s = SerialStream::Writer(snap.bytes);
	TransferTail(s, tail);
	snap.tailAppended = true;
}

}  // namespace

bool SaveSlot(Engine &e, int32_t n, const std::string *name) {
	SavePointSnapshot &snap = e.persist.snapshot;
	bool ok = snap.taken;
	if (ok) {
		if (snap.pending) {
			int32_t live = e.script.pos;
			e.script.pos = snap.position;
			Capture(e);
			e.script.pos = live;
		}
		// Kept: a second save without a new save point repeats the bytes.
		if (!snap.tailAppended) AppendTail(e);
		std::string bytes = snap.bytes;
		if (name) {
			std::string stored = *name;
			size_t zero = stored.find('\0');
			if (zero != std::string::npos) stored.resize(zero);
			bytes += '"' + stored + "\"*";
		}
		// The picture before the slot, so a slot never names a missing one.
		std::string ss = SlotPath(e, n, "ss");
		bool copy = e.scene.game.backgroundTag == "*bgcpy";
		if (copy) {
			std::vector<uint8_t> bmp = EncodeBmp(e.scene.game.background.surface);
			ok = WritePlayerFile(e.persist, ss, std::string_view(reinterpret_cast<const char *>(bmp.data()), bmp.size()),
			                     false);
		}
		ok = ok && WritePlayerFile(e.persist, SlotPath(e, n, "dat"), bytes, false);
		if (ok && !copy) {
			std::string host;
			if (PlayerFileExists(ss, &host)) platform::RemoveFile(host);
		}
	}
	e.calls.resultValue = ok ? 0 : 1;
	return ok;
}

void ErrorSave(Engine &e) {
	Persistence &p = e.persist;
	if (!p.errorSave || p.errorSaveWritten || !p.snapshot.taken) return;
	p.errorSaveWritten = true;
	SaveSlot(e, 999);
}

// [SECTION] Loading

namespace {

// The stack walks as frames from the top: a return position inside the
// script, or a for frame of four whose body lies in the script.
bool StackWalks(const std::vector<int32_t> &stack, int32_t scriptLength) {
	size_t top = stack.size();
	while (top > 0) {
		int32_t entry = stack[top - 1];
		if (entry > 0) {
			if (entry >= scriptLength) return false;
			--top;
			continue;
		}
		if (top < static_cast<size_t>(kForFrameSize)) return false;
		int64_t body = -static_cast<int64_t>(entry);
		if (body < 0 || body >= scriptLength) return false;
		top -= kForFrameSize;
	}
	return true;
}

struct ParsedSlot {
	StateImage image;
	SaveTail tail;
	int32_t position = 0;
};

bool ParseSlot(const Engine &e, std::string_view bytes, ParsedSlot &out) {
	out.image = ShapedStateImage(e);
	SerialStream s = SerialStream::Reader(bytes);
	TransferStateImage(s, out.image);
	if (out.image.damaged || s.Short()) return false;
	TransferTail(s, out.tail);
	if (out.tail.damaged || s.Short()) return false;
	if (!StackWalks(out.image.stack, e.script.Length())) return false;
	std::string script(e.script.text.data(), static_cast<size_t>(std::max(e.script.Length(), 0)));
	return ResolveLineAndColons(script, out.tail.line, out.tail.colons, out.position);
}

// Loads a picture; with `tolerant`, a missing file leaves it empty.
void LoadTagged(Engine &e, Picture &p, const std::string &tag, bool tolerant) {
	ResetPicture(p);
	if (tag.empty()) return;
	if (!tolerant) {
		LoadPictureOrJpeg(e, p, tag);
		return;
	}
	bool quiet = e.graphics.pictures.quietLoading;
	e.graphics.pictures.quietLoading = true;
	try {
		LoadPictureOrJpeg(e, p, tag);
	} catch (const FatalError &) {
		ResetPicture(p);
	}
	e.graphics.pictures.quietLoading = quiet;
}

int32_t RestoredAlpha(int32_t a) { return a >= 255 || a < 0 ? -1 : a; }

void LoadBackgroundCopy(Engine &e, const std::string &ssPath) {
	Scene::Game &sc = e.scene.game;
	SetBackgroundFromTag(e, "black");
	sc.backgroundTag = "*bgcpy";
	std::string bytes;
	std::optional<Surface> picture;
	if (ReadPlayerFile(nullptr, ssPath, bytes, kSlotFileLimit))
		picture = ReadBmp(std::span<const uint8_t>(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size()));
	if (picture && picture->depth == 24 && picture->width == sc.background.surface.width &&
	    picture->height == sc.background.surface.height) {
		sc.background.surface = std::move(*picture);
		return;
	}
	platform::Warning(ssPath, Sj("画面の写しが読めません。黒で表示します。"));
}

void ApplyImage(Engine &e, ParsedSlot &slot, const std::string &ssPath) {
	StateImage &m = slot.image;
	TextWindow &w = e.text.window;
	TextWindow::Game &g = w.game;
	// Field 4 (the page log's byte count) is not used: the log comes from the tail.
	g.bold = m.bold;
	g.shadow = m.shadow;
	e.exec.rightClickMode = m.rightClickMode;
	g.textColour = {static_cast<uint8_t>(m.red), static_cast<uint8_t>(m.green), static_cast<uint8_t>(m.blue)};
	e.effects.windowEffect = EffectEntry{m.windowEffect, m.windowEffectDuration, m.windowEffectMask};
	g.textLeft = m.geometry[0];
	g.textTop = m.geometry[1];
	g.charsPerLine = std::max(m.geometry[2], 1);
	g.lineCount = std::max(m.geometry[3], 1);
	g.glyphWidth = std::max(m.geometry[4], 1);
	g.glyphHeight = std::max(m.geometry[5], 1);
	g.pitchX = m.geometry[6];
	g.pitchY = m.geometry[7];
	g.windowColour = m.windowColour;
	g.textSpeed = m.textSpeed;
	g.x1 = m.windowRect[0];
	g.y1 = m.windowRect[1];
	g.x2 = m.windowRect[2];
	g.y2 = m.windowRect[3];
	std::copy(m.numeric.begin(), m.numeric.end(), e.vars.numeric.begin());
	std::copy(m.strings.begin(), m.strings.end(), e.vars.string.begin());
	e.calls.game.depth = static_cast<int>(m.stack.size());
	std::copy(m.stack.begin(), m.stack.end(), e.calls.game.entries.begin());
	SceneFilters &f = e.scene.game.filters;
	f.monochrome = m.monochrome != 0;
	f.tintBlue = static_cast<uint8_t>(m.tintBlue);
	f.tintGreen = static_cast<uint8_t>(m.tintGreen);
	f.tintRed = static_cast<uint8_t>(m.tintRed);
	f.negative = std::clamp(m.negative, 0, 2);
	e.text.eraseMode = m.eraseMode;
	g.textVisible = m.textVisible;
	w.speedPreset = std::clamp(m.speedPreset, 0, 2);
	e.scene.game.allHidden = m.allHidden != 0;
	size_t at = 0;
	for (ArrayDef &a : e.vars.arrays)
		for (int32_t &v : a.elements) v = m.arrayElements[at++];
	e.effects.speed = std::clamp(m.effectSpeed, 0, 2);
	w.rubyOn = m.rubyOn != 0;
	w.rubyWidth = m.rubyWidth;
	w.rubyHeight = m.rubyHeight;
	w.rubyFont = m.rubyFont;
	// The page log: the slot's pages (the newest maxkaisoupage of them)
	// replace the backlog; no tags, an empty current page. Field 4 is not read back.
	RestoreBacklogPages(e, std::deque<std::string>(std::make_move_iterator(slot.tail.pages.begin()),
	                                               std::make_move_iterator(slot.tail.pages.end())));
	e.text.game.log.loggingOn = m.pageLogging != 0;
	e.script.pos = slot.position;
	// Click cursors (the defaults tolerate missing files), the text cursor home.
	const char *defaults[2] = {":l/3,160,2;cursor0.bmp", ":l/3,160,2;cursor1.bmp"};
	for (int i = 0; i < 2; ++i) {
		ClickCursor &c = e.waits.game.cursors[i];
		bool useDefault = m.cursorTag[0].empty() || m.cursorTag[i] == defaults[i];
		c.tag = useDefault ? defaults[i] : m.cursorTag[i];
		c.relative = m.cursorRelative[i] != 0;
		c.offsetX = m.cursorX[i];
		c.offsetY = m.cursorY[i];
		LoadTagged(e, c.picture, c.tag, useDefault);
	}
	g.column = 0;
	g.line = 0;
	if (!m.windowPicture.empty() && m.windowColour == -1) LoadTagged(e, g.windowPicture, m.windowPicture, false);
	else ResetPicture(g.windowPicture);
	ClearTextLayer(e);
	g.windowShown = 0;
	g.windowLayerOn = 0;
	// The background, the standing pictures and the sprites.
	if (m.background == "*bgcpy") LoadBackgroundCopy(e, ssPath);
	else SetBackgroundFromTag(e, m.background);
	Scene::Game &sc = e.scene.game;
	for (int i = 0; i < 3; ++i) {
		StandingSlot &slotRecord = sc.slots[i];
		slotRecord.tag = m.standTag[i];
		slotRecord.x = m.standX[i];
		slotRecord.y = m.standY[i];
		LoadTagged(e, slotRecord.picture, m.standTag[i], false);
		slotRecord.picture.currentCell = std::clamp(m.standCell[i], 0, std::max(slotRecord.picture.cellCount - 1, 0));
		slotRecord.picture.alpha = RestoredAlpha(m.standAlpha[i]);
	}
	for (size_t i = 0; i < kSpriteCount; ++i) {
		Sprite &sp = sc.sprites[i];
		const SpriteImage &in = m.sprites[i];
		sp.tag = in.tag;
		sp.x = in.x;
		sp.y = in.y;
		sp.visible = in.visible != 0;
		// A layer plug-in's sprite ("*n") has no picture file.
		if (in.tag.empty() || in.tag[0] != '*') LoadTagged(e, sp.picture, in.tag, false);
		else ResetPicture(sp.picture);
		sp.picture.currentCell = std::clamp(in.cell, 0, std::max(sp.picture.cellCount - 1, 0));
		sp.picture.alpha = RestoredAlpha(in.alpha);
	}
	// The button picture of btndef; the button table itself is not in the slot.
	Picture &buttons = e.buttons.game.buttonPicture;
	LoadTagged(e, buttons, m.buttonPicture, false);
	// Kept: a slot of version 0 holds no bars and number displays; the live ones stay.
	for (size_t i = 0; i < sc.bars.size() && i < m.bars.size(); ++i) {
		const std::array<int32_t, 7> &b = m.bars[i];
		sc.bars[i] = Bar{b[0], b[1], b[2], b[3], b[4], b[5], b[6]};
	}
	for (size_t i = 0; i < sc.numbers.size() && i < m.numbers.size(); ++i) {
		const std::array<int32_t, 6> &n = m.numbers[i];
		sc.numbers[i] = NumberDisplay{n[0], n[1], n[2], n[3], n[4], n[5]};
	}
}

}  // namespace

bool SlotIsWhole(const Engine &e, std::string_view bytes) {
	ParsedSlot slot;
	return ParseSlot(e, bytes, slot);
}

LoadResult LoadSlot(Engine &e, int32_t n) {
	e.persist.snapshot.tailAppended = false;
	std::string path = SlotPath(e, n, "dat");
	std::string bytes;
	if (!PlayerFileExists(path)) return LoadResult::Missing;
	ParsedSlot slot;
	// Our choice: a damaged slot is refused whole, before anything changes.
	if (!ReadPlayerFile(nullptr, path, bytes, kSlotFileLimit) || !ParseSlot(e, bytes, slot)) {
		platform::MessageBox(platform::BoxKind::Ok, "mesbox", Sj("エラー"), Sj("セーブデータが壊れています。\n") + path);
		return LoadResult::Damaged;
	}
	StopSoundForLoad(e);
	ApplyImage(e, slot, SlotPath(e, n, "ss"));
	RestartSavedSound(e, slot.image);
	MarkWholeScreen(e);
	ComposeScene(e, nullptr);
	ShowWithEffect(e, 1, 0, std::string(), nullptr);
	TakeSavePoint(e, false);
	if (!e.persist.loadgosubLabel.empty()) {
		PushCall(e.calls, e.script.pos, "gosub文のせいでスタックが溢れました。");
		GotoLabel(e.script, e.persist.loadgosubLabel);
	}
	return LoadResult::Loaded;
}

}  // namespace velmarin
