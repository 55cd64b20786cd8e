/*
 * Appends entries to the page's glyph list and event table, and clears them when a page starts.
 * Each add asks HasRoom first, fills the entry at index gGlyphCount and only then raises the
 * count. A glyph with no atlas picture is therefore left uncounted, to be overwritten by the next
 * add. Glyph entries own a soft image and a graph made from it; StartEmptyPage deletes both, and
 * RebuildPageGlyphGraphs remakes the graphs. AddGlyph also moves the running reveal delay and the
 * shared fade step that pace the reveal.
 */
#include "ui/message/page_glyphs.h"

#include "common/script_error.h"
#include "common/sjis.h"
#include "platform/graph.h"
#include "platform/soft_image.h"
#include "ui/font/font_atlas.h"
#include "ui/font/glyph_entries.h"
#include "ui/font/glyph_images.h"
#include "ui/message/message_page.h"
#include "ui/message/text_events.h"

namespace {

constexpr uint16_t kFirstCachedCode = 0x829F;  // ぁ
constexpr uint16_t kLastCachedCode = 0x82F1;   // ん
// kind = code - 0x829D, so ぁ (0x829F) gets kind 2 and ん (0x82F1) gets kind 84.
constexpr int32_t kHiraganaKindBase = 0x829D;

bool gPageFullReported = false;

// True when another entry fits; the first refusal of a page is reported.
bool HasRoom(int entries, int slots) {
  // Entries may fill the array exactly. Slots use < so the highest slot index stays below
  // kTextEventSlotCount: with 20 slots, the count can reach 19, using slots 1..19.
  if (gGlyphCount + entries <= kGlyphEntryCount && gEventSlotCount + slots < kTextEventSlotCount) {
    return true;
  }
  // The flag is cleared again by StartEmptyPage, so each page reports once.
  if (!gPageFullReported) {
    gPageFullReported = true;
    ReportScriptError(1, Sjis("1ページの文字かイベントが多すぎます"),
                      "a page holds at most " + std::to_string(kGlyphEntryCount) +
                          " characters and " + std::to_string(kTextEventSlotCount - 1) +
                          " events; the rest of the page is not shown");
  }
  return false;
}

// The next entry as a glyph without a picture yet; its index.
int FillGlyphEntry(uint32_t colour, int x, int y, int line, int size) {
  int i = gGlyphCount;
  gGlyphEntries.kind[i] = 0;
  gGlyphEntries.event_code[i] = 0;
  gGlyphEntries.x[i] = x;
  gGlyphEntries.y[i] = y;
  gGlyphEntries.line[i] = line;
  gGlyphEntries.colour[i] = static_cast<int32_t>(colour);
  gGlyphEntries.size[i] = size;
  gGlyphEntries.soft_image[i] = -1;
  gGlyphEntries.graph[i] = -1;
  return i;
}

void SetPicture(int i, int image) {
  gGlyphEntries.soft_image[i] = image;
  gGlyphEntries.graph[i] = CreateGraphFromSoftImage(image);
}

}  // namespace

void AddGlyph(uint16_t code, uint32_t colour, int x, int speed, int y) {
  // Codes below 0x20 and a full page return before any entry field is written.
  if (code < 0x20 || !HasRoom(1, 0)) return;
  int i = FillGlyphEntry(colour, x, y, gTextLine + 1, 0);
  if (speed < 0) speed = 1;
  int32_t fade_step = 255;
  // Speed 100 gives fade step 100/4+8 = 33 and adds 155/3+2 = 53 to the delay. Speed 255 keeps the
  // delay as it is, so the glyph shows together with the one before.
  if (speed < 255) {
    fade_step = speed / 4 + 8;
    gRevealDelay += (255 - speed) / 3 + 2;
  }
  gGlyphEntries.fade_step[i] = fade_step;
  gFadeStep = fade_step;
  // The countdown is the running delay, so each later glyph starts counting from further back and
  // appears after the earlier ones.
  gGlyphEntries.countdown[i] = gRevealDelay;
  gGlyphEntries.reveal_effect[i] = gRevealEffectOverride;
  if (code >= kFirstCachedCode && code <= kLastCachedCode) {
    gGlyphEntries.kind[i] = code - kHiraganaKindBase;
  } else {
    // With no atlas slot, the entry is not counted and no picture is made.
    if (FontAtlasSlot(code) < 0) return;
    SetPicture(i, MakeAtlasGlyphImage(code));
  }
  ++gGlyphCount;
}

void AddSizedGlyph(uint16_t code, uint32_t colour, int x, int size, int y) {
  if (code < 0x20 || !HasRoom(1, 0)) return;
  int i = FillGlyphEntry(colour, x, y, 0, size);
  gGlyphEntries.countdown[i] = gRevealDelay;
  gGlyphEntries.reveal_effect[i] = 0;
  gGlyphEntries.fade_step[i] = 10;
  SetPicture(i, MakeSizedGlyphImage(code, size));
  ++gGlyphCount;
}

bool AddTextEvent(int32_t code) {
  if (!HasRoom(1, 0)) return false;
  // An event takes a glyph entry but no slot. Countdown 1 makes it fire on the first frame the
  // pass reaches it with the entry before already shown.
  int i = gGlyphCount++;
  gGlyphEntries.kind[i] = 1;
  gGlyphEntries.event_code[i] = code;
  gGlyphEntries.countdown[i] = 1;
  gGlyphEntries.line[i] = 0;
  gGlyphEntries.reveal_effect[i] = 0;
  gGlyphEntries.soft_image[i] = -1;
  gGlyphEntries.graph[i] = -1;
  return true;
}

TextEventSlot* AddSlotEvent(int32_t kind) {
  if (!HasRoom(1, 1)) return nullptr;
  // The pre-increment makes slot 1 the first used. HasRoom has already checked both the entry and
  // the slot, so the AddTextEvent below cannot fail.
  int slot = ++gEventSlotCount;
  AddTextEvent(slot);
  TextEventSlot& record = gTextEventSlots[static_cast<size_t>(slot)];
  // The record is reset so that the text and values of an earlier event in this slot do not carry
  // over.
  record = {};
  record.kind = kind;
  return &record;
}

void StartEmptyPage() {
  for (int i = 0; i < gGlyphCount; ++i) {
    DeleteSoftImage(gGlyphEntries.soft_image[i]);
    DeleteGraph(gGlyphEntries.graph[i]);
    gGlyphEntries.soft_image[i] = -1;
    gGlyphEntries.graph[i] = -1;
    gGlyphEntries.kind[i] = 0;
    gGlyphEntries.reveal_effect[i] = 0;
    gGlyphEntries.line[i] = 0;
    gGlyphEntries.event_code[i] = 0;
  }
  gPageFullReported = false;
  gGlyphCount = 0;
  gRevealCursor = 0;
  gEventSlotCount = 0;
  gTextLine = 0;
  gTextColumn = 0;
  gSpeedOverride = 0;
  gRevealEffectOverride = 0;
}

void RebuildPageGlyphGraphs() {
  for (int i = 0; i < gGlyphCount; ++i) {
    // Entries without a soft image (events and cached hiragana) are skipped, since they hold no
    // graph of their own.
    if (gGlyphEntries.soft_image[i] < 0) continue;
    DeleteGraph(gGlyphEntries.graph[i]);
    gGlyphEntries.graph[i] = CreateGraphFromSoftImage(gGlyphEntries.soft_image[i]);
  }
}
