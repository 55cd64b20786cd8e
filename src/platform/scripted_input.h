#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One input event of a headless run, due at the start of frame `frame` (the frame counter counts
// the library's message processing calls: frame 0 starts with the library start).
struct ScriptedEvent {
  enum class Kind { kMove, kButton, kWheel, kKey, kText, kDrop, kMenu, kFocus, kResize, kClose };
  int64_t frame = 0;
  Kind kind = Kind::kMove;
  int x = 0, y = 0;
  int button_bit = 0;  // kButton: 1 left, 2 right
  bool down = false;   // kButton, kKey: pressed; kFocus: gained
  int amount = 0;      // kWheel notches; kKey: the key's scan code
  std::string text;    // kText, kDrop, kMenu: UTF-8
  double scale = 1.0;  // kResize: the window's new size factor
};

// Parses the scripted input format: one event a line, `FRAME VERB ARGS`; blank lines and lines
// whose first non-blank is `#` are skipped. Verbs: move X Y; press|release|click left|right X Y;
// wheel N; key|keydown|keyup NAME (SDL key names); text UTF8; drop PATH; menu ITEM; focus on|off;
// resize FACTOR (the player sizes the window); close. `click` and `key` become a
// press at FRAME and a release at FRAME + 1. The events come back ordered by frame, keeping the
// file's order within a frame. On a bad line: nullopt and `error` says "line N: why".
std::optional<std::vector<ScriptedEvent>> ParseScriptedInput(std::string_view text,
                                                             std::string* error);

// Hands a player's event (not kResize or kClose, which act on the window itself) to the input
// model, as a window's own event would arrive. False when a menu event names no enabled item.
bool DeliverScriptedEvent(const ScriptedEvent& event);
