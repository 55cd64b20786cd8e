/*
 * Carries out an event entry when the reveal reaches it. Codes 1..19 index the page's slot table.
 * Slot events other than an emotion symbol run once and report no wait. An emotion symbol is
 * started once and then rewrites its own code to kEventWaitManpu, so later calls for that entry go
 * straight to the wait. Built-in codes either act once or return true while their wait lasts, and
 * the reveal pass answers true by running the entry again next frame.
 */
#include "ui/message/text_events.h"

#include "common/message_state.h"
#include "common/routing.h"
#include "core/stage_calls.h"
#include "stage/layers/layer_records.h"
#include "stage/manpu/manpu_definition.h"
#include "ui/font/glyph_entries.h"
#include "ui/message/speaker_name.h"

namespace {

constexpr int kUnplayedVoicePause = 1000;  // ms
constexpr int kEventTick = 16;

void RunSlotEvent(const TextEventSlot& slot) {
  switch (slot.kind) {
    case kEventSprite:
      // Sprite slots outside 0..kSpriteSlots-1 are ignored.
      if (slot.first >= 0 && slot.first < kSpriteSlots)
        gStageCalls.PutSprite(slot.first, slot.text, slot.second);
      break;
    case kEventVoice:
      // While skipping, no voice is played. A nonzero PlayVoice result sets the fallback pause
      // that the next [U] waits out.
      if (!gSkipMode && gStageCalls.PlayVoice(slot.text) != 0)
        gVoiceWaitTimer = kUnplayedVoicePause;
      break;
    case kEventSound:
      gStageCalls.PlayTextSound(slot.text);
      break;
    case kEventFace:
      gStageCalls.LoadFace(slot.text, slot.first);
      break;
    case kEventBackground:
      gStageCalls.LoadBackground(slot.text, slot.first);
      break;
    case kEventName:
      ShowSpeakerName(slot.text, 0xFFFFFFFFu);
      break;
    default:  // FLASH and SHAKE do nothing
      break;
  }
}

// [U]: the pause after a voice that was not played, else the voice and the sound effect.
bool WaitVoiceOrSound() {
  if (gVoiceWaitTimer != 0) {
    // 1000 ms falling 16 a call is 8 after 62 calls; the 63rd call ends the wait and returns
    // false.
    gVoiceWaitTimer -= kEventTick;
    if (gVoiceWaitTimer > 0) return true;
    gVoiceWaitTimer = 0;
    return false;
  }
  // Without a pending pause, the wait lasts until both the voice and the sound effect have
  // stopped.
  return gStageCalls.IsVoicePlaying() || gStageCalls.IsSoundEffectPlaying();
}

bool WaitClick() {
  // A state of 2 ends the wait and resets the state to 0; otherwise the state becomes 1 and the
  // wait goes on.
  if (gClickTagState == 2) {
    gClickTagState = 0;
    return false;
  }
  gClickTagState = 1;
  return true;
}

}  // namespace

bool RunTextEvent(int i) {
  int32_t& code = gGlyphEntries.event_code[i];
  // Built-in codes (100 and up) fall past this test straight to the switch.
  if (code >= 1 && code < kTextEventSlotCount) {
    const TextEventSlot& slot = gTextEventSlots[static_cast<size_t>(code)];
    if (slot.kind != kEventManpu) {
      RunSlotEvent(slot);
      return false;
    }
    SetManpu(slot.text, slot.first, 0);
    // The rewrite keeps the emotion symbol from being set again when the waiting entry runs next
    // frame.
    code = kEventWaitManpu;
  }
  switch (code) {
    case kEventWaitVoiceOrSound:
      return WaitVoiceOrSound();
    case kEventWaitVoice:
      return gStageCalls.IsVoicePlaying();
    case kEventWaitSoundEffect:
      return gStageCalls.IsSoundEffectPlaying();
    case kEventStopSoundEffect:
      gStageCalls.StopSoundEffect();
      return false;
    case kEventNewPage:
      // The next pass starts after this entry, so the earlier entries are no longer drawn.
      gRevealCursor = i + 1;
      gNamePlateState = 0;
      return false;
    case kEventWaitClick:
      return WaitClick();
    case kEventWaitManpu:
      return gManpuHold != 0;
    default:  // kEventPause: the pause was its countdown
      return false;
  }
}
