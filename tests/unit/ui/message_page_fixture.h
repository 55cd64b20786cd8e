#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/message_state.h"
#include "common/script_error.h"
#include "common/sjis.h"
#include "core/config/text_speed.h"
#include "message_font_fixture.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "ui/font/font_atlas_file.h"
#include "ui/font/glyph_entries.h"
#include "ui/font/hiragana_cache.h"
#include "ui/message/message_layout.h"
#include "ui/message/message_page.h"

// Every field of one glyph-list entry, for tables of what a text lays out.
struct EntryFields {
  int32_t kind = 0;
  int32_t event = 0;
  int32_t countdown = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t line = 0;
  uint32_t colour = 0xFFFFFFFFu;
  int32_t size = 0;
  int32_t fade = 255;
  int32_t effect = 0;
  bool operator==(const EntryFields&) const = default;
};

inline void PrintTo(const EntryFields& e, std::ostream* out) {
  *out << "{kind " << e.kind << " event " << e.event << " countdown " << e.countdown << " at "
       << e.x << "," << e.y << " line " << e.line << " colour " << std::hex << e.colour << std::dec
       << " size " << e.size << " fade " << e.fade << " effect " << e.effect << "}";
}

// A glyph of the message font at speed 255 on the 1-based line.
inline EntryFields Glyph(int x, int y, int line) {
  return {.x = x, .y = y, .line = line};
}
// A hiragana drawn from the cache.
inline EntryFields Hiragana(uint16_t code, int x, int y, int line) {
  return {.kind = code - 0x829D, .x = x, .y = y, .line = line};
}
inline EntryFields Sized(int x, int y, int size) {
  return {.x = x, .y = y, .size = size, .fade = 10};
}
inline EntryFields Event(int code, int countdown = 1) {
  return {.kind = 1, .event = code, .countdown = countdown, .colour = 0, .fade = 0};
}

// A message window of 10 full-width characters a line and 3 lines, pitch 24 and line height 30,
// in a 24-pixel font (cell 36 x 46) with its atlas and hiragana cache, text shown at once.
class MessagePageTest : public MessageFontTest {
 protected:
  void SetUp() override {
    MessageFontTest::SetUp();
    BuildFontAtlas();
    BuildHiraganaCache(0);
    Sys(SysCharsPerLine) = 10;
    Sys(SysTextLines) = 3;
    Sys(SysCharPitch) = 24;
    Sys(SysLineHeight) = 30;
    Sys(SysWindowVisible) = 1;
    Sys(SysMessageColour) = -1;  // opaque white
    gTextSpeed = 255;
    SetScriptErrorHook([this](int, std::string_view text) { reports_.emplace_back(text); });
  }
  void TearDown() override {
    SetScriptErrorHook({});
    MessageFontTest::TearDown();
  }

  static int32_t& Sys(int cell) { return gSystemVariables[cell]; }

  // One text line (UTF-8, or raw bytes when `raw`) handed to the layout.
  static void Lay(std::string_view text, bool raw = false) {
    gPendingText = raw ? std::string(text) : Sjis(text);
    LayoutMessage();
  }

  static std::vector<EntryFields> Entries() {
    std::vector<EntryFields> entries;
    for (int i = 0; i < gGlyphCount; ++i) {
      const GlyphEntries& g = gGlyphEntries;
      entries.push_back({g.kind[i], g.event_code[i], g.countdown[i], g.x[i], g.y[i], g.line[i],
                         static_cast<uint32_t>(g.colour[i]), g.size[i], g.fade_step[i],
                         g.reveal_effect[i]});
      if (g.kind[i] == 1) entries.back().colour = 0, entries.back().fade = 0;
    }
    return entries;
  }

  std::vector<std::string> reports_;
};
