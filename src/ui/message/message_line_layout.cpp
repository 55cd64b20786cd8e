/*
 * Lays out one line of message text into the page. LayoutLine walks the Shift-JIS bytes from a
 * start position, passes "[...]" tags to ParseTextTag, treats "\n" or "\N" as a line break, and
 * applies the wrap rules before placing each character. Placing reads and advances gTextColumn and
 * gTextLine in half columns. The big font modes place larger sized glyphs raised above the line
 * and take extra columns. In instant layout, any events a tag adds are marked passed.
 */
#include "ui/message/message_line_layout.h"

#include "common/message_state.h"
#include "common/sjis.h"
#include "core/config/game_config.h"
#include "core/config/registry_settings.h"
#include "core/config/text_speed.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "stage/layers/layer_records.h"
#include "ui/font/glyph_entries.h"
#include "ui/message/line_start_rule.h"
#include "ui/message/message_layout.h"
#include "ui/message/message_page.h"
#include "ui/message/page_glyphs.h"
#include "ui/message/text_events.h"
#include "ui/message/text_tags.h"

namespace {

bool IsQuoteOpener(uint16_t code) {
  return code == 0x8175 || code == 0x8177 || code == 0x8169 || code == 0x8179;  // 「『（【
}

bool QuoteIndent() {
  return gConfig[CfgQuoteIndent] != 0;
}

// Wrap rules before a character of `length` bytes at `position` is placed.
void WrapBefore(std::string_view line, size_t position, size_t length, bool instant) {
  uint16_t code = CharCode(line, position);
  // The limit is in half columns, so 20 characters per line give 40.
  int limit = gSystemVariables[SysCharsPerLine] * 2;
  size_t next = position + length;
  // A forbidden character that ends the line may pass the limit by one double-byte character.
  int hang = IsLineStartForbidden(code) && next == line.size() ? 2 : 0;
  // When the current character would be the last one on the line and the next one may not start a
  // line, the line breaks now so that both move down together. This needs at least 3 bytes after
  // the current character.
  if (line.size() - next >= 3 && gTextColumn == limit - 2 && !IsLineStartForbidden(code) &&
      IsLineStartForbidden(CharCode(line, next))) {
    BreakMessageLine();
  }
  if (gTextColumn >= limit + hang) {
    BreakMessageLine();
    // The indent after a wrap is set only in live layout, but the test below still indents any
    // character that is not a quote opener at column 0.
    if (!instant && QuoteIndent()) gTextColumn = 2;
  }
  // A quote opener at column 0 stays at column 0, hanging into the indent.
  if (QuoteIndent() && gTextColumn == 0 && !IsQuoteOpener(code)) gTextColumn = 2;
}

int RevealSpeed(bool instant) {
  if (instant) return 255;
  if (gSpeedOverride != 0) return gSpeedOverride;
  return gSkipMode ? 255 : gTextSpeed;
}

void PlaceCharacter(uint16_t code, const LineLayoutRules& rules) {
  // For example, column 4 at pitch 24 gives 48 plus the face-adjusted start x.
  int x = gTextColumn * gSystemVariables[SysCharPitch] / 2 + gFaceState.text_start_x;
  int y = gTextLine * gSystemVariables[SysLineHeight] + 12;
  int fs = gFontMetrics.base_size;
  int extra_columns = 0;
  uint32_t colour = rules.instant ? rules.instant_colour : gTextColour;
  switch (gBigFontMode) {
    case 0:
      AddGlyph(code, colour, x, RevealSpeed(rules.instant), y);
      break;
    case 1:
      // For example, base size 24 gives size 40, raised by 16 pixels.
      AddSizedGlyph(code, colour, x, fs * 5 / 3, y - fs * 2 / 3);
      extra_columns = 1;
      break;
    case 2:
      AddSizedGlyph(code, colour, x, fs * 2, y - fs * 3 / 2);
      extra_columns = 2;
      break;
    case 3:
      AddSizedGlyph(code, colour, x, fs * 3, y - fs * 5 / 2);
      extra_columns = 4;
      break;
    default:
      break;
  }
  // For example, a double-byte character in mode 3 advances the column by 6.
  gTextColumn += (code >= 0x8140 ? 2 : 1) + extra_columns;
}

// The events of a page laid out at once took place when it was first shown: they are passed,
// not run again, and a new page among them leaves the entries before it behind.
void PassEventsFrom(int first) {
  for (int i = first; i < gGlyphCount; ++i) {
    // Only entries of kind 1 are events.
    if (gGlyphEntries.kind[i] != 1) continue;
    gGlyphEntries.countdown[i] = 0;
    // Revealing resumes after the last new-page event.
    if (gGlyphEntries.event_code[i] == kEventNewPage) gRevealCursor = i + 1;
  }
}

}  // namespace

LineEnd LayoutLine(std::string_view line, size_t start, const LineLayoutRules& rules) {
  // An empty range returns kNothing.
  LineEnd end = LineEnd::kNothing;
  for (size_t position = start; position < line.size();) {
    size_t length = CharLength(line, position);
    uint8_t byte = static_cast<uint8_t>(line[position]);
    end = LineEnd::kOther;
    // A lone lead byte leaves end as kOther.
    if (length == 1 && IsLeadByte(byte)) break;  // a lone lead byte ends the line
    if (byte == '[') {
      size_t after = position + 1;
      after += CharLength(line, after);
      // The search for ']' starts after the character that follows '[', so in "[]" the ']' is
      // skipped.
      size_t close = FindAsciiByte(line, ']', after);
      if (close == std::string_view::npos) {
        position = after;  // "[" and the character after it are dropped
        continue;
      }
      // The glyph count taken before the tag lets instant layout pass exactly the events that the
      // tag added.
      const int first_entry = gGlyphCount;
      ParseTextTag(line.substr(position + 1, close - position - 1));
      if (rules.instant) PassEventsFrom(first_entry);
      position = close + 1;
      continue;
    }
    if (byte == '\\' && position + 1 < line.size() &&
        (line[position + 1] == 'n' || line[position + 1] == 'N')) {
      BreakMessageLine();
      position += 2;
      continue;
    }
    WrapBefore(line, position, length, rules.instant);
    PlaceCharacter(CharCode(line, position), rules);
    position += length;
    // end is kCharacter only if the last thing handled was a placed character.
    end = LineEnd::kCharacter;
  }
  return end;
}
