#pragma once

#include <array>
#include <cstdint>
#include <string>

// Inline events of a message page: the event entries of the glyph list carry a code, either a
// slot of the page's event table (tags with a name or values) or one of the built-in events.

inline constexpr int kTextEventSlotCount = 20;  // slot 0 is never used

enum TextEventKind : int32_t {
  kEventSprite = 1,
  kEventVoice = 2,
  kEventSound = 3,
  kEventFace = 4,
  kEventBackground = 5,
  kEventFlash = 6,
  kEventShake = 7,
  kEventName = 8,
  kEventManpu = 9,
};

enum TextEventCode : int32_t {
  kEventWaitVoiceOrSound = 100,  // [U]
  kEventWaitVoice = 101,         // [U CV]
  kEventWaitSoundEffect = 102,   // [U SE]
  kEventStopSoundEffect = 103,   // [SEOFF]
  kEventNewPage = 104,           // [P]
  kEventWaitClick = 105,         // [=]
  kEventPause = 106,             // [W n]: the pause is its countdown
  kEventWaitManpu = 107,         // an emotion symbol holding the script
};

struct TextEventSlot {
  int32_t kind = 0;
  std::string text;
  int32_t first = 0;
  int32_t second = 0;
};
inline std::array<TextEventSlot, kTextEventSlotCount> gTextEventSlots;
inline int32_t gEventSlotCount = 0;

// Milliseconds of the [U] event's fallback pause: 1000 after a voice that was not played, run
// down only by the next [U].
inline int32_t gVoiceWaitTimer = 0;

// Runs the event of entry i as the reveal reaches it; true while it waits, so that it runs again
// next frame.
bool RunTextEvent(int i);
