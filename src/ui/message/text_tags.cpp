/*
 * Turns an inline tag into page entries or layout state. The tag is upper-cased, split at its
 * first blank into a name and parameters, and dispatched by name. Event tags append entries
 * through AddTextEvent and AddSlotEvent, so they run in text order during the reveal. S, E, F and
 * C change the overrides and colour that later glyphs take, and P also resets the line, column and
 * speed. A tag starting with "~" skips upper-casing and is laid out as ruby.
 */
#include "ui/message/text_tags.h"

#include <string>

#include "common/sjis.h"
#include "core/config/game_config.h"
#include "core/config/param_text.h"
#include "core/input/input_globals.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "stage/images/parse_color.h"
#include "stage/layers/layer_records.h"
#include "ui/font/glyph_entries.h"
#include "ui/message/message_page.h"
#include "ui/message/page_glyphs.h"
#include "ui/message/text_events.h"

namespace {

constexpr uint16_t kFullWidthSpace = 0x8140;

// A slot event whose string is field 0 of the parameters.
TextEventSlot* AddNamedEvent(int32_t kind, std::string_view params) {
  TextEventSlot* slot = AddSlotEvent(kind);
  // A full page gives a null slot, and then no text is set.
  if (slot) slot->text = GetParam(params, 0);
  return slot;
}

// A transition field where 0 means "show at once" (code 4).
int32_t TransitionField(std::string_view params, int n) {
  int32_t transition = GetParamNumber(params, n);
  // For example, [BG name 0] stores transition 4.
  return transition == 0 ? 4 : transition;
}

void AddPause(int32_t length) {
  // While Ctrl or mouse button bit 2 is held as the tag is laid out, the pause is cut to a
  // quarter: [W 1000] becomes 250.
  if (gCtrlHeld || (gMouseButtons & 2)) length /= 4;
  // The new entry is the last one, at gGlyphCount - 1; its countdown of 1 is replaced by the pause
  // length, which then falls 16 each frame.
  if (AddTextEvent(kEventPause)) gGlyphEntries.countdown[gGlyphCount - 1] = length;
}

void AddValuesEvent(int32_t kind, std::string_view params) {
  if (TextEventSlot* slot = AddSlotEvent(kind)) {
    slot->first = GetParamNumber(params, 0);
    slot->second = GetParamNumber(params, 1);
  }
}

void AddWaitEvent(std::string_view params) {
  // The parameters are compared after upper-casing, so "cv" also matches. Any other parameter adds
  // nothing.
  if (params.empty()) {
    AddTextEvent(kEventWaitVoiceOrSound);
  } else if (params == "CV") {
    AddTextEvent(kEventWaitVoice);
  } else if (params == "SE") {
    AddTextEvent(kEventWaitSoundEffect);
  }
}

}  // namespace

void ParseTextTag(std::string_view text) {
  // Ruby is caught before upper-casing, so its text keeps its case.
  if (!text.empty() && text[0] == '~') {
    AddRubyText(text.substr(1));
    return;
  }
  std::string upper = ToUpperAscii(text);
  size_t blank = upper.find(' ');
  std::string name = upper.substr(0, blank);
  // A tag with no blank gets empty parameters. "W 30" splits into name "W" and parameters "30".
  std::string params = blank == std::string::npos ? "" : upper.substr(blank + 1);
  if (name == "U") {
    AddWaitEvent(params);
  } else if (name == "SEOFF") {
    AddTextEvent(kEventStopSoundEffect);
  } else if (name == "CV") {
    AddNamedEvent(kEventVoice, params);
  } else if (name == "MANP") {
    if (TextEventSlot* slot = AddNamedEvent(kEventManpu, params))
      slot->first = GetParamNumber(params, 1);
  } else if (name == "SE") {
    AddNamedEvent(kEventSound, params);
  } else if (name == "BG" || name == "FACE") {
    if (TextEventSlot* slot = AddNamedEvent(name == "BG" ? kEventBackground : kEventFace, params))
      slot->first = TransitionField(params, 1);
  } else if (name == "SPR") {
    if (TextEventSlot* slot = AddNamedEvent(kEventSprite, params)) {
      slot->first = GetParamNumber(params, 1);
      slot->second = TransitionField(params, 2);
    }
  } else if (name == "FLASH" || name == "SHAKE") {
    AddValuesEvent(name == "FLASH" ? kEventFlash : kEventShake, params);
  } else if (name == "NAME") {
    AddNamedEvent(kEventName, params);
  } else if (name == "W") {
    AddPause(GetParamNumber(params, 0));
  } else if (name == "P") {
    // The following glyphs start again at the top left. The event entry itself moves the reveal
    // cursor once the reveal reaches it.
    gTextLine = 0;
    gTextColumn = 0;
    gSpeedOverride = 0;
    AddTextEvent(kEventNewPage);
  } else if (name == "=") {
    AddTextEvent(kEventWaitClick);
  } else if (name == "S") {
    gSpeedOverride = GetParamNumber(params, 0);
  } else if (name == "E") {
    gRevealEffectOverride = GetParamNumber(params, 0);
  } else if (name == "F") {
    gBigFontMode = GetParamNumber(params, 0);
  } else if (name == "C") {
    gTextColour = ParseColor3(params);
  }
}

void AddRubyText(std::string_view text) {
  int column = gTextColumn;
  // With quote indent on, ruby at column 0 is placed as if at column 2.
  if (gConfig[CfgQuoteIndent] && column == 0) column = 2;
  // Ruby is four fifths of the ruby size; for example, 20 becomes 16.
  int size = gRubyLayout.size * 4 / 5;
  int y = gTextLine * gSystemVariables[SysLineHeight] + 12 - gRubyLayout.offset;
  uint32_t colour = static_cast<uint32_t>(gSystemVariables[SysMessageColour]);
  for (size_t position = 0; position < text.size();) {
    size_t length = CharLength(text, position);
    uint16_t code = CharCode(text, position);
    // A one-byte character that is a lead byte ends the ruby there.
    if (length == 1 && IsLeadByte(static_cast<uint8_t>(code))) return;
    if (code != kFullWidthSpace && code != ' ') {
      // x grows by 5 pixels per byte of ruby text, so the character at byte 2 sits 10 pixels right
      // of the column start.
      int x = column * gSystemVariables[SysCharPitch] / 2 + gFaceState.text_start_x +
              static_cast<int>(position) * 5;
      AddSizedGlyph(code, colour, x, size, y);
    }
    position += length;
  }
}
