/*
 * Drives the frame-by-frame reveal of a laid-out message page through DrawMessageText. It checks
 * when glyphs turn opaque and when events reach the stage. Stage calls are bound to recorders that
 * log each request with its frame number. The sound-playing queries read flags the tests flip, so
 * waits on voices, sound effects, pauses, clicks and emotion symbols can be stepped one frame at a
 * time. A second fixture places one glyph by hand and inspects the back buffer for each effect's
 * drawn box, the tint and alpha, and the line spacing of an overflowing page.
 */
#include "ui/message/message_reveal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../platform/graphics/draw_test_support.h"
#include "../message_page_fixture.h"
#include "common/routing.h"
#include "core/input/input_globals.h"
#include "core/stage_calls.h"
#include "graph_fixture.h"
#include "platform/back_buffer.h"
#include "platform/draw.h"
#include "stage/manpu/manpu_definition.h"
#include "ui/message/message_clear.h"
#include "ui/message/message_layout.h"
#include "ui/message/text_events.h"

namespace {

// What the events asked of the stage, each with the frame it came in.
std::vector<std::string> gStageLog;
int gFrame = 0;
int gPlayVoiceResult = 0;
bool gVoicePlaying = false;
bool gSoundEffectPlaying = false;

void Log(const std::string& call) {
  gStageLog.push_back(std::to_string(gFrame) + " " + call);
}

// Binds every stage call an event can make to a recorder. PlayVoice returns gPlayVoiceResult, so a
// test can report a voice as not played (1). The manpu hook logs the name, slot and restore flag.
void BindStageRecorders() {
  StageCalls& stage = gStageCalls;
  stage.PlayVoice.Bind([](const std::string& name) {
    Log("voice " + name);
    return gPlayVoiceResult;
  });
  stage.PlayTextSound.Bind([](const std::string& name) { Log("sound " + name); });
  stage.LoadFace.Bind([](const std::string& name, int transition) {
    Log("face " + name + " " + std::to_string(transition));
  });
  stage.LoadBackground.Bind([](const std::string& name, int transition) {
    Log("bg " + name + " " + std::to_string(transition));
  });
  stage.PutSprite.Bind([](int slot, const std::string& name, int transition) {
    Log("spr " + std::to_string(slot) + " " + name + " " + std::to_string(transition));
  });
  gSetManpuTestHook = [](const std::string& name, int slot, int restore) {
    Log("manp " + name + " " + std::to_string(slot) + " " + std::to_string(restore));
  };
  stage.StopSoundEffect.Bind([] { Log("stop se"); });
  stage.IsVoicePlaying.Bind([] { return gVoicePlaying; });
  stage.IsSoundEffectPlaying.Bind([] { return gSoundEffectPlaying; });
}

class MessageRevealTest : public MessagePageTest {
 protected:
  // The log and flags are globals that persist across tests, so they are reset before rebinding.
  // The back buffer gets a fixed 400 x 300 size.
  void SetUp() override {
    MessagePageTest::SetUp();
    gStageLog.clear();
    gFrame = 0;
    gPlayVoiceResult = 0;
    gVoicePlaying = false;
    gSoundEffectPlaying = false;
    BindStageRecorders();
    ResizeBackBuffer(400, 300);
  }

  // Advances the frame stamp used by the log, then reveals and draws at window alpha 255.
  static void Frame() {
    ++gFrame;
    DrawMessageText(255);
  }
  // Frames until the page is fully shown (at most `limit`).
  static int FramesUntilShown(int limit = 200) {
    for (int frames = 1; frames <= limit; ++frames) {
      Frame();
      if (gTextState == 0) return frames;
    }
    return -1;
  }
};

TEST_F(MessageRevealTest, NormalSpeedAfterAPageClearShowsGlyphNAfterItsPasses) {
  gTextSpeed = 180;
  ClearMessage();
  Lay("アイウエオ");
  std::vector<int> opaque_at(5, 0);
  for (int frame = 1; frame <= 10; ++frame) {
    Frame();
    for (int n = 0; n < 5; ++n) {
      if (opaque_at[n] == 0 && gGlyphEntries.countdown[n] == 0) opaque_at[n] = frame;
    }
    EXPECT_EQ(gTextState, frame < 8 ? 1 : 0) << frame;
  }
  // After a clear, the first countdown is 282 and each later glyph gets 27 more. At fade step 53
  // per frame, glyph n turns opaque on frame ceil((282 + 27n) / 53): frame 6 for glyph 0 and frame
  // 8 for glyph 4 (390).
  for (int n = 0; n < 5; ++n) EXPECT_EQ(opaque_at[n], (282 + 27 * n + 52) / 53) << n;
}

TEST_F(MessageRevealTest, AtSpeed255GlyphsShowAtOnceAndEventsFireOneAFrame) {
  Lay("ア[se a]イ[se b]ウ");
  // At the default speed glyphs show at once, but each event takes a frame of its own, so three
  // frames finish the page.
  EXPECT_EQ(FramesUntilShown(), 3);
  EXPECT_EQ(gStageLog, (std::vector<std::string>{"1 sound A", "2 sound B"}));
}

TEST_F(MessageRevealTest, EntriesAfterAFiringEventWaitForTheNextFrame) {
  gTextSpeed = 180;
  Lay("ア[se a]イ");
  Frame();  // ア: 27 - 53 reaches 0, so the event fires at once
  EXPECT_EQ(gStageLog, std::vector<std::string>{"1 sound A"});
  // イ sits at 54 and only starts counting down on the next frame, where it reaches 1. It shows on
  // the third frame.
  EXPECT_EQ(gGlyphEntries.countdown[2], 54);
  Frame();
  EXPECT_EQ(gGlyphEntries.countdown[2], 1);
  EXPECT_EQ(FramesUntilShown(), 1);
}

TEST_F(MessageRevealTest, EventWaitsForThePrecedingGlyph) {
  gTextSpeed = 180;
  ClearMessage();
  // After a clear, six passes of 53 (318) are needed to cover 282, so the event fires on frame 6.
  Lay("ア[se a]");  // ア's countdown 282 takes 6 passes
  for (int frame = 1; frame <= 5; ++frame) Frame();
  EXPECT_TRUE(gStageLog.empty());
  Frame();
  EXPECT_EQ(gStageLog, std::vector<std::string>{"6 sound A"});
}

TEST_F(MessageRevealTest, PauseHoldsTheFollowingTextForItsFrames) {
  Lay("ア[W 400]イ");
  // Held frames are the milliseconds / 16 rounded up: 25 for 400 and 7 for 100. One more frame
  // shows the rest.
  EXPECT_EQ(FramesUntilShown(), 26);  // 400 / 16 frames held
  ClearMessage();
  gCtrlHeld = 1;
  Lay("ア[W 400]イ");
  EXPECT_EQ(FramesUntilShown(), 8);  // 100 ms: 7 frames held
}

TEST_F(MessageRevealTest, WaitAfterAVoiceNotPlayedHoldsAThousandMilliseconds) {
  gPlayVoiceResult = 1;
  // A nonzero PlayVoice result makes [U] wait on a 1000 ms timer instead of on the voice.
  Lay("[cv a][U]ア");
  Frame();
  EXPECT_EQ(gVoiceWaitTimer, 1000);
  gVoicePlaying = true;               // the wait is on the timer, not the voice
  EXPECT_EQ(FramesUntilShown(), 64);  // 63 frames of 16 ms, then the text
  EXPECT_EQ(gVoiceWaitTimer, 0);
  EXPECT_EQ(gStageLog, std::vector<std::string>{"1 voice A"});
}

TEST_F(MessageRevealTest, WaitAfterAPlayedVoiceHoldsWhileItPlays) {
  // With the voice played, [U] holds while either the voice or a sound effect is playing.
  Lay("[cv a][U]ア");
  gVoicePlaying = true;
  for (int frame = 1; frame <= 20; ++frame) Frame();
  EXPECT_EQ(gTextState, 1);
  gVoicePlaying = false;
  gSoundEffectPlaying = true;
  Frame();
  EXPECT_EQ(gTextState, 1);
  gSoundEffectPlaying = false;
  EXPECT_EQ(FramesUntilShown(), 2);
}

TEST_F(MessageRevealTest, VoiceAndSoundEffectWaitsEachWatchTheirOwnSound) {
  // [U CV] watches only the voice and [U SE] only sound effects. Each ends on the first frame its
  // sound has stopped.
  Lay("[U CV][U SE]ア");
  gVoicePlaying = true;
  gSoundEffectPlaying = true;
  for (int frame = 1; frame <= 5; ++frame) Frame();
  gVoicePlaying = false;
  Frame();  // [U CV] ends
  for (int frame = 1; frame <= 5; ++frame) Frame();
  EXPECT_EQ(gTextState, 1);
  gSoundEffectPlaying = false;
  EXPECT_EQ(FramesUntilShown(), 2);
}

TEST_F(MessageRevealTest, SkipModeDoesNotPlayVoices) {
  gSkipMode = 1;
  // Skip mode makes no PlayVoice call, yet the page still takes two frames.
  Lay("[cv a]ア");
  EXPECT_EQ(FramesUntilShown(), 2);
  EXPECT_TRUE(gStageLog.empty());
}

TEST_F(MessageRevealTest, ClickTagWaitsForTheClick) {
  // The click tag sets gClickTagState to 1 and holds the reveal until the state becomes 2. The
  // next frame clears it to 0 and carries on.
  Lay("[=]ア");
  for (int frame = 1; frame <= 5; ++frame) Frame();
  EXPECT_EQ(gClickTagState, 1);
  EXPECT_EQ(gTextState, 1);
  gClickTagState = 2;  // the press handler's part
  Frame();
  EXPECT_EQ(gClickTagState, 0);
  EXPECT_EQ(FramesUntilShown(), 1);
}

TEST_F(MessageRevealTest, NewPageTagDropsTheEarlierEntriesAndThePlate) {
  gNamePlateState = 1;
  Lay("アイ[P]ウ");
  Frame();
  // Firing [P] moves the reveal cursor past it and hides the plate. The glyph after it was laid at
  // the top-left of a fresh page, x 0 and y 12.
  EXPECT_EQ(gRevealCursor, 3);
  EXPECT_EQ(gNamePlateState, 0);
  EXPECT_EQ(gGlyphEntries.x[3], 0);
  EXPECT_EQ(gGlyphEntries.y[3], 12);
  EXPECT_EQ(FramesUntilShown(), 1);
}

// A restored page was shown whole before it was saved: it shows whole at once, after its last
// new page, runs none of its events again and keeps the plate the load put back.
TEST_F(MessageRevealTest, ARestoredPageShowsWholeAndRunsNoEventAgain) {
  gNamePlateState = 1;
  RelayoutLinesInstant(0xFFFFFFFF, {Sjis("ア[P]一つ目の道を[=]選んだ。"),
                                    Sjis("[cv v001][W 400][U][name ゾ][bg c][manp m,2]イ")});
  // The cursor starts at the entry after the first line's [P], so nothing before it is revealed
  // again.
  EXPECT_EQ(gRevealCursor, 2);
  EXPECT_EQ(FramesUntilShown(), 1);
  for (int frame = 0; frame < 5; ++frame) Frame();
  EXPECT_TRUE(gStageLog.empty()) << gStageLog.front();
  EXPECT_EQ(gClickTagState, 0);
  EXPECT_EQ(gNamePlateState, 1);
  EXPECT_EQ(gTextState, 0);
}

TEST_F(MessageRevealTest, ClickDuringTheRevealDropsTheRemainingEvents) {
  gTextSpeed = 180;
  Lay("ア[se a]イ[se b][W 400]ウ");
  Frame();
  ASSERT_EQ(gTextState, 1);
  // Completing the reveal after the first frame shows every glyph and discards [se b] and the
  // pause, so only the first sound is logged.
  CompleteMessageReveal();
  EXPECT_EQ(FramesUntilShown(), 1);
  for (int frame = 0; frame < 5; ++frame) Frame();
  EXPECT_EQ(gStageLog, std::vector<std::string>{"1 sound A"});
}

TEST_F(MessageRevealTest, RevealAllDoesNothingToAShownPage) {
  Lay("[se a]");
  gTextState = 0;
  // With the page already shown, the event entry keeps its countdown of 1.
  RevealAllGlyphs();
  EXPECT_EQ(gGlyphEntries.countdown[0], 1);
}

TEST_F(MessageRevealTest, SlotEventsReachTheStageInTextOrder) {
  // Events run one per frame in text order. Sprites with slot 40 or -1, [name], flash and shake
  // log nothing. [name] shows the plate, [seoff] stops the sound, and the [manp] entry becomes a
  // manpu wait that holds the text while gManpuHold is set.
  Lay("[spr e,1,5][spr x,40][spr y,-1][face d,3][bg c][name ゾ][seoff][flash 1,2][shake 1,2]"
      "[manp m,2]ア");
  gManpuHold = 1;
  for (int frame = 1; frame <= 12; ++frame) Frame();
  EXPECT_EQ(gNamePlateState, 1);
  EXPECT_EQ(gSpeakerName, Sjis("ゾ"));
  EXPECT_EQ(gTextState, 1);  // the emotion symbol holds the text
  EXPECT_EQ(gGlyphEntries.event_code[9], kEventWaitManpu);
  gManpuHold = 0;
  EXPECT_EQ(FramesUntilShown(), 2);
  EXPECT_EQ(gStageLog, (std::vector<std::string>{"1 spr 1 E 5", "4 face D 3", "5 bg C 4",
                                                 "7 stop se", "10 manp M 2 0"}));
}

// A cell-sized opaque white glyph at (5, 12) of a window at (100 + 10, 50 + 5), tinted red, one
// pass from c = 100.
class GlyphDrawTest : public MessageRevealTest {
 protected:
  void SetUp() override {
    MessageRevealTest::SetUp();
    Sys(SysWindowX) = 100;
    Sys(SysTextOffsetX) = 10;
    Sys(SysWindowY) = 50;
    Sys(SysTextOffsetY) = 5;
    gGlyphCount = 1;
    gGlyphEntries.kind[0] = 0;
    // The 36 x 46 all-white picture is the whole cell, so effect 0 draws a 36 x 46 box at (100 +
    // 10 + 5, 50 + 5 + 12) = (115, 67).
    gGlyphEntries.graph[0] = MakeGraphOfPixels(36, 46, [](int, int) { return 0xFFFFFFFFu; });
    gGlyphEntries.x[0] = 5;
    gGlyphEntries.y[0] = 12;
    gGlyphEntries.line[0] = 1;
    gGlyphEntries.colour[0] = static_cast<int32_t>(0xFFFF0000u);
    gGlyphEntries.countdown[0] = 200;
    // One pass at fade step 100 leaves the countdown at 100, and 255 - 100 = 155 is the progress k
    // that the expected boxes and tint use.
    gFadeStep = 100;
    ClearDrawScreen();
  }

  struct Box {
    int left = -1, top = -1, right = -1, bottom = -1;  // right and bottom exclusive
    bool operator==(const Box&) const = default;
  };
  // Bounding box of all pixels with any colour, ignoring alpha. Rows are scanned top-down, so the
  // first hit sets top and the last sets bottom.
  static Box DrawnBox() {
    Box box;
    PixelView view = GetBackBufferView();
    for (int y = 0; y < view.height; ++y) {
      for (int x = 0; x < view.width; ++x) {
        if ((ScreenPixel(x, y) & 0xFFFFFF) == 0) continue;
        if (box.left < 0 || x < box.left) box.left = x;
        if (box.top < 0) box.top = y;
        box.right = std::max(box.right, x + 1);
        box.bottom = y + 1;
      }
    }
    return box;
  }
};

TEST_F(GlyphDrawTest, RevealEffectsDrawTheirPartOfTheCell) {
  struct Case {
    int effect;
    Box box;
  };
  // Each box is centred on the cell centre (133, 90). The scaled effects grow from 20 x 26 at k
  // 155 to 78 x 100 at k 555.
  std::vector<Case> cases = {
      {0, {115, 67, 151, 113}},  // the cell
      {1, {115, 85, 151, 113}},  // risen 46 x 100 / 255 = 18 short of its place
      {2, {115, 67, 137, 113}},  // 36 x 100 / 255 = 14 columns cut on the left
      {3, {123, 77, 143, 103}},  // k 155: 10 x 13 around the centre
      {4, {108, 58, 158, 122}},  // k 355
      {5, {101, 49, 165, 131}},  // k 455
      {6, {94, 40, 172, 140}},   // k 555
      {7, {}},                   // not drawn
  };
  for (const Case& c : cases) {
    ClearDrawScreen();
    gGlyphEntries.countdown[0] = 200;
    gGlyphEntries.reveal_effect[0] = c.effect;
    DrawMessageText(255);
    Box box = DrawnBox();
    EXPECT_EQ(box.left, c.box.left) << c.effect;
    EXPECT_EQ(box.top, c.box.top) << c.effect;
    EXPECT_EQ(box.right, c.box.right) << c.effect;
    EXPECT_EQ(box.bottom, c.box.bottom) << c.effect;
  }
}

TEST_F(GlyphDrawTest, EffectZeroTakesTheDefaultEffect) {
  // An entry effect of 0 falls back to SysRevealEffect, here 3, giving the same box as effect 3.
  Sys(SysRevealEffect) = 3;
  DrawMessageText(255);
  EXPECT_EQ(DrawnBox(), (Box{123, 77, 143, 103}));
}

TEST_F(GlyphDrawTest, TintAndAlphaFollowTheCountdownAndTheWindowFade) {
  DrawMessageText(255);
  // Alpha stays 0xFF. Red is 155 = 0x9B, the white glyph tinted by 0xFFFF0000 and scaled by the
  // reveal progress.
  EXPECT_EQ(ScreenPixel(130, 90), 0xFF9B0000u);  // red at 155 / 255
  ClearDrawScreen();
  gGlyphEntries.countdown[0] = 200;
  DrawMessageText(128);
  EXPECT_EQ(ScreenPixel(130, 90), 0xFF4D0000u);  // 155 x 128 / 255 = 77
}

TEST_F(GlyphDrawTest, OverflowingPageDrawsItsLinesCloser) {
  gGlyphEntries.countdown[0] = 0;
  gGlyphEntries.line[0] = 3;
  gPageOverflow = 1;
  DrawMessageText(255);
  EXPECT_EQ(DrawnBox().top, 2 * (30 - 8) + 50 + 5 + 4);
  ClearDrawScreen();
  gGlyphEntries.line[0] = 0;  // a sized glyph keeps its own y
  DrawMessageText(255);
  // The sized glyph's y of 12 plus window 50 and offset 5 gives 67, unaffected by the overflow.
  EXPECT_EQ(DrawnBox().top, 67);
}

}  // namespace
