/*
 * Tests the drawing routines on a small composed screen: the window fade, the shake, the
 * background zoom, pan and movie, the character layers, script objects, the click-wait icon, the
 * letterbox and the handling of lost graphs. Each test sets globals such as gShake,
 * gSystemVariables, gSpriteSlots and gSpriteCaches, then calls one drawer. It reads the result
 * back from ScreenPixel, the recorded reports or the state the drawer advanced. SetUpComposition
 * sizes the game screen and places it in the display, and SolidGraph makes a one-colour graph.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/sjis.h"
#include "compose_test_support.h"
#include "image_cache_fixture.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/date_time.h"
#include "platform/headless_backend.h"
#include "platform/soft_image.h"
#include "stage/drawing/draw_screen.h"
#include "stage/drawing/layer_drawing.h"
#include "stage/drawing/message_window_drawing.h"
#include "stage/images/screen_capture.h"
#include "stage/layers/effect_hold.h"

// The drawers' arithmetic: the window fade, the shake, the zoom and scale rectangles, the
// character order, the click-wait icon, the letterbox, and what a lost graph costs.

namespace {

using ::testing::ElementsAre;

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kBlack = 0xFF000000u;

// --- Window fade ---

TEST(WindowFade, ReachesItsTargetOnTheLastFrameAndShowsTheWindow) {
  SetUpComposition(8, 8);
  gSettings[SettingWindowAlpha] = 200;
  // The step falls 5 short of 0xFFFF / 7, so seven plain steps would stop below the target; the
  // last frame has to land on it.
  gWindowFade = {.level = 0, .step = 0xFFFF / 7 - 5, .frames_left = 7, .target = 0xFFFF};
  std::vector<int32_t> window_alphas;
  for (int frame = 1; frame <= 7; ++frame) {
    gFramesBehind = 5;  // a fade steps once a frame whatever the frame fell behind
    WindowAlphas alphas = AdvanceWindowFade();
    window_alphas.push_back(alphas.window);
    EXPECT_EQ(alphas.text, gWindowFade.level >> 8);
    // The window counts as shown only on the frame the fade reaches its target.
    EXPECT_EQ(gSystemVariables[SysWindowVisible], frame == 7 ? 1 : 0);
  }
  EXPECT_EQ(gWindowFade.level, 0xFFFF);
  // The expected alphas equal level × 200 ÷ 65536, rounded down: the first step's 9357 gives 28,
  // and 65535 on the last frame gives 199.
  EXPECT_THAT(window_alphas, ElementsAre(28, 57, 85, 114, 142, 171, 199));
  // Once the fade is over, the window takes the full setting and the text takes 255.
  WindowAlphas settled = AdvanceWindowFade();
  EXPECT_EQ(settled.window, 200);
  EXPECT_EQ(settled.text, 255);
}

TEST(WindowFade, FadeOutLandsOnZeroWithoutShowingTheWindow) {
  SetUpComposition(8, 8);
  gSettings[SettingWindowAlpha] = 255;
  // A fade out also falls short each step (by 7 here) and must land on 0, never showing the
  // window.
  gWindowFade = {.level = 0xFFFF, .step = -0xFFFF / 3 + 7, .frames_left = 3, .target = 0};
  for (int frame = 0; frame < 3; ++frame) AdvanceWindowFade();
  EXPECT_EQ(gWindowFade.level, 0);
  EXPECT_EQ(gSystemVariables[SysWindowVisible], 0);
}

// --- Shake ---

std::vector<int32_t> HorizontalOffsets(int frames) {
  std::vector<int32_t> offsets;
  for (int frame = 0; frame < frames; ++frame) {
    UpdateShake();
    offsets.push_back(gShakeOffset.x);
  }
  return offsets;
}

TEST(Shake, HorizontalDecaysEveryThirdFrameAndEndsLeavingATransitionsHold) {
  // The steps equal amplitude × count ÷ divisor, with the count falling by one each step and the
  // sign alternating: 10, then 10 × 7 ÷ 8 = 8, then 7. Each step is held for three frames.
  gShake = {.mode = 1, .amplitude = 10, .count = 8, .phase = 0, .divisor = 8};
  gTransition.hold = 2;
  gEffectRunning = 1;
  std::vector<int32_t> offsets = HorizontalOffsets(24);
  std::vector<int32_t> steps;
  for (size_t i = 0; i < offsets.size(); i += 3) {
    EXPECT_EQ(offsets[i], offsets[i + 1]);
    EXPECT_EQ(offsets[i], offsets[i + 2]);
    steps.push_back(offsets[i]);
  }
  EXPECT_THAT(steps, ElementsAre(10, -8, 7, -6, 5, -3, 2, -1));
  EXPECT_EQ(gShake.mode, 0);
  // With a transition still holding, the end of the shake leaves the effect at 2 instead of
  // clearing it.
  EXPECT_EQ(gEffectRunning, 2);
  gTransition.hold = 0;
  UpdateShake();
  EXPECT_EQ(gShakeOffset.x, 0);
}

TEST(Shake, AloneItsEndClearsTheEffect) {
  gShake = {.mode = 2, .amplitude = 4, .count = 1, .phase = 0, .divisor = 1};
  gEffectRunning = 1;
  UpdateShake();
  // A vertical shake's first offset here is -4.
  EXPECT_EQ(gShakeOffset.y, -4);
  UpdateShake();
  UpdateShake();
  EXPECT_EQ(gEffectRunning, 0);
}

// A divisor of 0 or below, or a negative count, ends the shake at once. Amplitude 0 moves nothing
// but keeps the shake running.
struct BadShakeCase {
  ShakeState shake;
  bool ends;
};

class ShakeWithoutSize : public ::testing::TestWithParam<BadShakeCase> {};

TEST_P(ShakeWithoutSize, ShakesNothing) {
  gShake = GetParam().shake;
  gEffectRunning = 1;
  // A fixed seed makes the jitter modes repeatable.
  SeedRandom(5);
  UpdateShake();
  EXPECT_EQ(gShakeOffset.x, 0);
  EXPECT_EQ(gShakeOffset.y, 0);
  EXPECT_EQ(gBackgroundShakeOffset.x, 0);
  EXPECT_EQ(gBackgroundShakeOffset.y, 0);
  EXPECT_EQ(gShake.mode == 0, GetParam().ends);
  EXPECT_EQ(gEffectRunning == 0, GetParam().ends);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShakeWithoutSize,
    ::testing::Values(BadShakeCase{{.mode = 1, .amplitude = 9, .count = 4, .divisor = 0}, true},
                      BadShakeCase{{.mode = 3, .amplitude = 9, .count = 4, .divisor = -2}, true},
                      BadShakeCase{{.mode = 2, .amplitude = 9, .count = -1, .divisor = 4}, true},
                      BadShakeCase{{.mode = 3, .amplitude = 0, .count = 4, .divisor = 4}, false},
                      BadShakeCase{{.mode = 4, .amplitude = 0, .count = 4}, false}));

std::vector<int32_t> JitterOffsets(ShakeState shake) {
  gShake = shake;
  SeedRandom(11);
  std::vector<int32_t> offsets;
  for (int frame = 0; frame < 30; ++frame) {
    UpdateShake();
    // Mode 4 moves only the background's offset, so that is the one read.
    offsets.push_back(shake.mode == 4 ? gBackgroundShakeOffset.x : gShakeOffset.x);
    offsets.push_back(shake.mode == 4 ? gBackgroundShakeOffset.y : gShakeOffset.y);
  }
  return offsets;
}

TEST(Shake, NegativeAmplitudeMirrorsTheShake) {
  for (int32_t mode : {3, 4}) {
    std::vector<int32_t> forward =
        JitterOffsets({.mode = mode, .amplitude = 6, .count = 90, .divisor = 90});
    std::vector<int32_t> mirrored =
        JitterOffsets({.mode = mode, .amplitude = -6, .count = 90, .divisor = 90});
    bool moved = false;
    for (size_t i = 0; i < forward.size(); ++i) {
      EXPECT_EQ(mirrored[i], -forward[i]);
      // The offsets stay within [-amplitude, amplitude).
      EXPECT_GE(forward[i], -6);
      EXPECT_LT(forward[i], 6);
      moved = moved || forward[i] != 0;
    }
    EXPECT_TRUE(moved) << mode;
  }
}

// Mode 4 has no divisor: the jitter of an emotion symbol runs with count 0 until it is stopped.
TEST(Shake, BackgroundJitterNeedsNoDivisor) {
  std::vector<int32_t> offsets = JitterOffsets({.mode = 4, .amplitude = 3});
  EXPECT_EQ(gShake.mode, 4);
  EXPECT_NE(std::count(offsets.begin(), offsets.end(), 0), static_cast<long>(offsets.size()));
  // The screen offset stays at 0 during background jitter.
  EXPECT_EQ(gShakeOffset.x, 0);
}

// The background jitter moves the still background and its parts, not the characters.
TEST(Shake, JitterMovesOnlyTheBackground) {
  SetUpComposition(16, 16);
  gBackgroundImages.still.graph = SolidGraph(16, 16, kRed);
  gSpriteCount = 1;
  // The blue 8 x 8 character covers (4, 4) to (11, 11) whatever the background's offset.
  StandCharacter(0, 0, 4, 4, SolidGraph(8, 8, kBlue));
  gShake = {.mode = 4, .amplitude = 100};
  SeedRandom(3);
  DrawScreen();
  ASSERT_TRUE(gBackgroundShakeOffset.x != 0 || gBackgroundShakeOffset.y != 0);
  EXPECT_EQ(ScreenPixel(4, 4), kBlue);
  EXPECT_EQ(ScreenPixel(11, 11), kBlue);
}

// --- Background ---

TEST(ZoomBackground, CompositeStretchedAboutTheCentre) {
  SetUpComposition(64, 48);
  // Positions and the zoom are in 8.8 fixed point; a zoom of 500 draws at half size.
  gSystemVariables[SysBackgroundMode] = 2;
  gSystemVariables[SysBackgroundWidth] = 64;
  gSystemVariables[SysBackgroundHeight] = 48;
  gSystemVariables[SysBackgroundCentreX] = 32 << 8;
  gSystemVariables[SysBackgroundCentreY] = 24 << 8;
  gSystemVariables[SysBackgroundZoom] = 500 << 8;
  gBackgroundImages.zoom.graph = SolidGraph(64, 48, kRed);
  DrawBackground();
  // Half size about the centre: [16, 48) x [12, 36).
  EXPECT_EQ(ScreenPixel(16, 12), kRed);
  EXPECT_EQ(ScreenPixel(47, 35), kRed);
  EXPECT_EQ(ScreenPixel(15, 20), kBlack);
  EXPECT_EQ(ScreenPixel(48, 20), kBlack);
  EXPECT_EQ(ScreenPixel(20, 36), kBlack);
}

TEST(ZoomBackground, PanStepsThenLandsOnItsTarget) {
  SetUpComposition(64, 48);
  gSystemVariables[SysBackgroundMode] = 3;
  gSystemVariables[SysBackgroundZoom] = 1000 << 8;
  gSystemVariables[SysBackgroundZoomFrames] = 2;
  gSystemVariables[SysBackgroundCentreX] = 0;
  // Each draw adds the steps. On its last frame the pan lands on the target, giving 25 rather than
  // the stepped 20 for x.
  gSystemVariables[SysBackgroundStepX] = 10 << 8;
  gSystemVariables[SysBackgroundStepY] = 3;
  gSystemVariables[SysBackgroundZoomStep] = 7;
  gSystemVariables[SysBackgroundTargetX] = 25 << 8;
  gSystemVariables[SysBackgroundTargetY] = 9;
  DrawBackground();
  EXPECT_EQ(gSystemVariables[SysBackgroundCentreX], 10 << 8);
  EXPECT_EQ(gSystemVariables[SysBackgroundCentreY], 3);
  EXPECT_EQ(gSystemVariables[SysBackgroundZoomFrames], 1);
  DrawBackground();
  EXPECT_EQ(gSystemVariables[SysBackgroundCentreX], 25 << 8);
  EXPECT_EQ(gSystemVariables[SysBackgroundCentreY], 9);
  // The zoom step of 7 is added on both frames, and no target snaps it.
  EXPECT_EQ(gSystemVariables[SysBackgroundZoom], (1000 << 8) + 14);
  EXPECT_EQ(gSystemVariables[SysBackgroundZoomFrames], 0);
  DrawBackground();
  // With no frames left, further draws change nothing.
  EXPECT_EQ(gSystemVariables[SysBackgroundZoom], (1000 << 8) + 14);
}

TEST(MovieBackground, RestartsTheStoppedMovieWithoutPausesOverTheScreen) {
  SetBackend(std::make_unique<HeadlessBackend>(HeadlessOptions{}));
  SetUpComposition(16, 16, 2, 2);
  RecordEveryDrawCall();
  gSystemVariables[SysBackgroundMode] = 4;
  gMovieGraph = SolidGraph(4, 4, kRed);
  // The shake offset is not applied: the movie fills the 16 x 16 screen from (2, 2) to (17, 17).
  gShakeOffset = {5, 5};
  uint64_t before = PlatformClockMillis();
  DrawBackground();
  // The clock does not move, so drawing the movie waits for nothing.
  EXPECT_EQ(PlatformClockMillis(), before);
  EXPECT_THAT(gComposeCalls, ElementsAre("RestartStoppedMovie"));
  EXPECT_EQ(ScreenPixel(2, 2), kRed);
  EXPECT_EQ(ScreenPixel(17, 17), kRed);
  EXPECT_EQ(ScreenPixel(18, 18), kBlack);
}

// --- Characters ---

struct OrderModeCase {
  int32_t mode;
  int32_t count;
  uint32_t on_top;  // slot 0 red, slot 1 blue, slot 2 white
};

class CharacterOrder : public ::testing::TestWithParam<OrderModeCase> {};

TEST_P(CharacterOrder, FrontMostSlotShowsWhereTheyOverlap) {
  SetUpComposition(16, 16);
  gSystemVariables[SysSpriteOrder] = GetParam().mode;
  gSpriteCount = GetParam().count;
  const uint32_t colours[] = {kRed, kBlue, 0xFFFFFFFFu};
  for (int slot = 0; slot < GetParam().count; ++slot) {
    StandCharacter(slot, slot, 0, 0, SolidGraph(8, 8, colours[slot]));
  }
  DrawSprites();
  EXPECT_EQ(ScreenPixel(4, 4), GetParam().on_top);
}

INSTANTIATE_TEST_SUITE_P(Modes, CharacterOrder,
                         ::testing::Values(OrderModeCase{0, 2, kBlue}, OrderModeCase{3, 2, kRed},
                                           OrderModeCase{7, 2, kBlue}, OrderModeCase{0, 3, kBlue},
                                           OrderModeCase{1, 3, kRed},
                                           OrderModeCase{2, 3, 0xFFFFFFFFu},
                                           OrderModeCase{-1, 3, 0xFFFFFFFFu}));

TEST(Characters, MotionAlphaAndCacheAges) {
  SetUpComposition(16, 16);
  gSpriteCount = 1;
  // The second argument is the base cache index, which is why bases[4] is the one aged below.
  StandCharacter(0, 4, 2, 2, SolidGraph(4, 4, 0xFFFFFFFFu));
  gSpriteCaches.bases[4].age = 10;
  gSpriteCaches.parts[9] = {
      .name = "P", .graph = SolidGraph(1, 1, kRed), .offset_x = 1, .offset_y = 2, .age = 30};
  // A -1 image is passed over, while image 9 names a part.
  gSpriteSlots[0].images[1] = -1;
  gSpriteSlots[0].images[2] = 9;
  gSpriteSlots[0].image_count = 3;
  gSystemVariables[SysSpriteMotionX] = 3 << 8;
  gSystemVariables[SysSpriteMotionY] = -(1 << 8);
  gSystemVariables[SysSpriteMotionAlpha] = 128 << 8;
  // The motion moves the slot by (3, -1) and draws it at alpha 128, giving 0x80 grey over black.
  DrawSprites();
  EXPECT_EQ(ScreenPixel(5, 1), 0xFF808080u);
  EXPECT_EQ(ScreenPixel(4, 1), kBlack);
  EXPECT_EQ(ScreenPixel(6, 3), 0xFFC04040u);  // the part at the base + (1, 2), over it
  // After the draw, the base's age reads 4 and the part's 8, whatever values they held before.
  EXPECT_EQ(gSpriteCaches.bases[4].age, 4);
  EXPECT_EQ(gSpriteCaches.parts[9].age, 8);
}

TEST(Characters, FreePlacementScaleDoublesAboutTheCentre) {
  SetUpComposition(64, 48);
  gSpriteCount = kFreePlacement;
  gSpriteCaches.bases[0].graph = SolidGraph(10, 10, kRed);
  SpriteSlot& scaled = gSpriteSlots[12];
  // Scale 200 doubles the 10 x 10 picture about its centre (32, 24), covering [22, 42) x [14, 34).
  scaled = {.images = {0, -1, -1, -1, -1, -1, -1, -1},
            .image_count = 1,
            .centre_x = 32,
            .centre_y = 24,
            .width = 10,
            .height = 10,
            .alpha = 255,
            .scale = 200};
  DrawSprites();
  EXPECT_EQ(ScreenPixel(22, 14), kRed);
  EXPECT_EQ(ScreenPixel(41, 33), kRed);
  EXPECT_EQ(ScreenPixel(21, 24), kBlack);
  EXPECT_EQ(ScreenPixel(42, 24), kBlack);
  EXPECT_EQ(ScreenPixel(32, 34), kBlack);
}

TEST(Characters, FreePlacementAtNaturalSizeWithItsOffsetAndAlpha) {
  SetUpComposition(16, 16);
  gSpriteCount = kFreePlacement;
  gSpriteCaches.bases[39].graph = SolidGraph(2, 2, 0xFFFFFFFFu);
  gSpriteSlots[39] = {.images = {39, -1, -1, -1, -1, -1, -1, -1},
                      .image_count = 1,
                      .left_x = 3,
                      .top_y = 4,
                      .base_offset_x = 2,
                      .base_offset_y = 1,
                      .alpha = 51};
  // The picture starts at left 3 plus offset 2 and top 4 plus offset 1, so (5, 5); alpha 51 over
  // black gives 0x33.
  DrawSprites();
  EXPECT_EQ(ScreenPixel(5, 5), 0xFF333333u);
  EXPECT_EQ(ScreenPixel(4, 5), kBlack);
}

// --- Objects and overlay ---

TEST(ScriptObjects, OnlyTheirKeyAtTheirAlphaThenFullAlpha) {
  SetUpComposition(16, 16);
  // The second argument is the key: object 3 has key 2 and object 4 key 1.
  PlaceObject(3, 2, 1, 1, SolidGraph(2, 2, 0xFFFFFFFFu));
  ObjectCell(3, ObjectAlpha) = 102;
  PlaceObject(4, 1, 8, 8, SolidGraph(2, 2, kRed));
  gShakeOffset = {1, 0};
  // Only key 2 is drawn, shifted by the shake's x of 1, so object 3 appears at (2, 1) with alpha
  // 102 giving 0x66.
  DrawScriptObjects(2);
  EXPECT_EQ(ScreenPixel(2, 1), 0xFF666666u);
  EXPECT_EQ(ScreenPixel(9, 8), kBlack);
  DrawGraph(12, 12, gObjects[4].picture.graph, 1);
  EXPECT_EQ(ScreenPixel(12, 12), kRed);  // the draw alpha is back at 255
}

// The scene drawn in memory takes the objects of one key at their positions, at the pictures'
// own alpha.
TEST(ScriptObjects, BlendedIntoTheCaptureByKey) {
  gScreenCapture = MakeARGB8ColorSoftImage(8, 8);
  FillSoftImage(gScreenCapture, 0, 0, 0, 0);
  int picture = MakeARGB8ColorSoftImage(2, 2);
  FillSoftImage(picture, 255, 0, 0, 255);
  // Only the key 3 object at (5, 6) is blended into the capture; object 8 with key 2 is not.
  PlaceObject(7, 3, 5, 6, -1);
  gObjects[7].picture.image = picture;
  PlaceObject(8, 2, 0, 0, -1);
  gObjects[8].picture.image = picture;
  BlendLayerObjects(3);
  const uint32_t* pixels = GetSoftImagePixels(gScreenCapture, nullptr, nullptr);
  EXPECT_EQ(pixels[6 * 8 + 5] & 0xFFFFFFu, 0xFE0000u);  // the in-memory blend rule
  EXPECT_EQ(pixels[7 * 8 + 6] & 0xFFFFFFu, 0xFE0000u);
  EXPECT_EQ(pixels[0], 0u);
}

// --- Click-wait icon ---

std::vector<int> IconFramesShown(int32_t frames, int32_t ping_pong, int count) {
  SetUpComposition(16, 16);
  gClickWaitAnim = {};
  gWaitState = kWaitPage;
  gSystemVariables[SysWindowX] = 4;
  gSystemVariables[SysWindowY] = 6;
  // Config 85 picks ping-pong and config 86 the frame count. The icon sits at the window's (4, 6)
  // plus (1, 1), so pixel (5, 7) is read.
  gConfig[85] = ping_pong;
  gConfig[86] = frames;
  gConfig[87] = 2;
  gConfig[88] = 1;
  gConfig[89] = 1;
  gTextWindowImages.click_wait.graph = MakeGraphOfPixels(
      2 * frames, 2, [](int x, int) { return 0xFF000000u | static_cast<uint32_t>(x / 2 + 1); });
  gTextWindowImages.click_wait_frame_width = 2;
  gTextWindowImages.click_wait_frame_height = 2;
  std::vector<int> shown;
  for (int frame = 0; frame < count; ++frame) {
    ClearDrawScreen();
    DrawClickWaitIcon();
    shown.push_back(static_cast<int>(ScreenPixel(5, 7) & 0xFF) - 1);
  }
  return shown;
}

TEST(ClickWaitIcon, CountsUpOrPingPongsEverySoManyFrames) {
  EXPECT_THAT(IconFramesShown(3, 0, 8), ElementsAre(0, 1, 1, 2, 2, 0, 0, 1));
  // Counting up wraps from the last frame back to 0. Ping-pong runs 0 to 3 and back, never
  // repeating an end frame.
  EXPECT_THAT(IconFramesShown(4, 1, 16),
              ElementsAre(0, 1, 1, 2, 2, 3, 3, 2, 2, 1, 1, 0, 0, 1, 1, 2));
}

TEST(ClickWaitIcon, OnlyOnAFullyShownPageTheScriptWaitsOn) {
  IconFramesShown(3, 0, 1);
  for (auto blocker :
       {+[] { gSkipMode = 1; }, +[] { gTextState = 1; }, +[] { gWaitState = kWaitClick; },
        +[] { gSceneMode = kSceneChoice; }, +[] { gOverlayScreen = kOverlayWindowHidden; }}) {
    // All conditions are reset first, so each blocker alone has to hide the icon.
    gSkipMode = 0;
    gTextState = 0;
    gWaitState = kWaitPage;
    gSceneMode = kSceneScript;
    gOverlayScreen = kOverlayNone;
    blocker();
    ClearDrawScreen();
    DrawClickWaitIcon();
    EXPECT_EQ(ScreenPixel(5, 7), kBlack);
  }
}

TEST(ClickWaitIcon, OtherWindowKindsUseTheirIconCell) {
  // A count of 0 sets up the icon without drawing it.
  IconFramesShown(1, 0, 0);
  gSystemVariables[SysSaveWindowKind] = 2;
  gSystemVariables[SysClickIconX] = 9;
  gSystemVariables[SysClickIconY] = 0;
  DrawClickWaitIcon();
  // Window kind 2 takes the icon cell (9, 0) from the window's (4, 6), so frame 0 appears at (13,
  // 6). Kind 3 draws none.
  EXPECT_EQ(ScreenPixel(13, 6), 0xFF000001u);
  gSystemVariables[SysSaveWindowKind] = 3;
  ClearDrawScreen();
  DrawClickWaitIcon();
  EXPECT_EQ(ScreenPixel(13, 6), kBlack);
}

// --- Letterbox ---

// An 800 x 600 game maximised on a 1920 x 1080 desktop: a 1067 x 600 display with 133 columns
// each side. The right bar starts at the game screen's edge, so nothing spills into column 933.
TEST(Letterbox, SideBarsCoverEverythingOutsideTheGameScreen) {
  SetUpComposition(800, 600, 133, 0);
  gDisplayWidth = 1067;
  ResizeBackBuffer(1067, 600);
  gLetterboxFlags = kLetterboxSides;
  // The red object overhangs the game screen on both sides, so any gap in the bars would show red.
  PlaceObject(0, 2, -140, 0, SolidGraph(1067, 600, kRed));
  DrawScreen();
  EXPECT_EQ(ScreenPixel(132, 10), kBlack);
  EXPECT_EQ(ScreenPixel(133, 10), kRed);
  EXPECT_EQ(ScreenPixel(932, 10), kRed);
  EXPECT_EQ(ScreenPixel(933, 10), kBlack);
  EXPECT_EQ(ScreenPixel(1066, 599), kBlack);
}

TEST(Letterbox, TopBarGivesWayToThePopupTheBottomBarDoesNot) {
  // An 11-row game screen at vertical offset 5: bars cover rows 0 to 4 and from 16 down.
  SetUpComposition(20, 11, 0, 5);
  gLetterboxFlags = kLetterboxTopBottom;
  PlaceObject(0, 2, 0, -5, SolidGraph(20, 21, kRed));
  DrawScreen();
  EXPECT_EQ(ScreenPixel(3, 4), kBlack);
  EXPECT_EQ(ScreenPixel(3, 5), kRed);
  EXPECT_EQ(ScreenPixel(3, 15), kRed);
  EXPECT_EQ(ScreenPixel(3, 16), kBlack);
  // With a popup shown, the top bar is left out while the bottom bar stays.
  gPopupKind = 1;
  DrawScreen();
  EXPECT_EQ(ScreenPixel(3, 4), kRed);
  EXPECT_EQ(ScreenPixel(3, 16), kBlack);
}

// --- Lost graphs ---

class LostGraphs : public ImageCacheTest {
 protected:
  void SetUp() override {
    // PART is loadable as a 2 x 2 blue picture, which is what a reload brings back; reports are
    // cleared so only the test's own count.
    Start({{"PART", 2, 2, kBlue}});
    reports.clear();
    SetUpComposition(16, 16);
  }
};

TEST_F(LostGraphs, BackgroundDrawFailureIsReported) {
  gBackgroundName = "room";
  gBackgroundImages.still.graph = SolidGraph(16, 16, kRed);
  DeleteGraph(gBackgroundImages.still.graph);
  DrawBackground();
  // Each report is "1 ", the message, and the background's name.
  EXPECT_THAT(reports, ElementsAre("1 " + Sjis("描画エラー:") + "room"));
}

TEST_F(LostGraphs, PartIsReloadedAndDrawnAgainOnce) {
  LayerPicture& part = gSpriteCaches.background_parts[6];
  part = {.name = "PART", .graph = SolidGraph(2, 2, kRed), .offset_x = 3, .offset_y = 4, .age = 2};
  DeleteGraph(part.graph);
  // Two entries: the -1 is passed over and part 6 is drawn.
  gBackgroundPartList = {2, {-1, 6}};
  DrawBackground();
  EXPECT_THAT(reports, ElementsAre("1 " + Sjis("描画リトライ:") + "PART"));
  // The reloaded picture is drawn at once with its file's blue; the age becomes 9 and the width is
  // filled in from the reload.
  EXPECT_EQ(ScreenPixel(3, 4), kBlue);
  EXPECT_EQ(part.age, 9);
  EXPECT_EQ(part.width, 2);
  DrawBackground();
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(LostGraphs, PartThatCannotBeReloadedIsReportedOnce) {
  gSpriteCount = 1;
  StandCharacter(0, 0, 0, 0, SolidGraph(4, 4, kRed));
  gSpriteCaches.parts[0] = {.name = "GONE", .graph = SolidGraph(2, 2, kRed)};
  DeleteGraph(gSpriteCaches.parts[0].graph);
  gSpriteSlots[0].images[1] = 0;
  gSpriteSlots[0].image_count = 2;
  // Three frames give only two reports: the retry and the image cache's own. After that,
  // reload_failed stops further attempts.
  for (int frame = 0; frame < 3; ++frame) DrawSprites();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0], "1 " + Sjis("描画リトライ:") + "GONE");
  EXPECT_THAT(reports[1], ::testing::HasSubstr("GONE"));  // the image cache's own report
  EXPECT_TRUE(gSpriteCaches.parts[0].reload_failed);
}

TEST_F(LostGraphs, LostCharacterBaseHidesItsParts) {
  gSpriteCount = 1;
  StandCharacter(0, 0, 0, 0, SolidGraph(4, 4, kRed));
  DeleteGraph(gSpriteCaches.bases[0].graph);
  gSpriteCaches.parts[0] = {.name = "PART"};
  gSpriteSlots[0].images[1] = 0;
  gSpriteSlots[0].image_count = 2;
  DrawSprites();
  EXPECT_TRUE(reports.empty());
  // A lost base draws nothing, hides its part and adds no report.
  EXPECT_EQ(ScreenPixel(0, 0), kBlack);
}

}  // namespace
