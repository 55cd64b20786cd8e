/*
 * Checks the SELECT choice screen: how its buttons are laid out, hovered, drawn and blended, and
 * where left and right presses resume the script. MakeSelect assembles a SELECT whose second
 * option shows only while V1 is 1, and records where each body starts. Open installs it with two
 * flat button pictures, runs to the first yield and expects the choice scene. Tests then move the
 * pointer with PointAt and press with ConfirmChoice. They read gChoiceButtons, the system sound
 * ring, screen pixels and the script trace.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../choice_fixture.h"
#include "common/message_state.h"
#include "common/screen_origin.h"
#include "platform/input_state.h"
#include "stage/images/screen_capture.h"
#include "ui/choice/choice_input.h"
#include "ui/choice/choice_screen.h"

namespace {

constexpr uint16_t kV1 = 1;
constexpr uint32_t kNormal = 0xFF102030u;
constexpr uint32_t kHovered = 0xFFC0D0E0u;
// Normal and hovered button pictures, each 400 x 40 in its own colour, so a drawn pixel shows
// which picture was used.
const std::vector<FlatPicture> kButtons = {{"SYS_SEL", 400, 40, kNormal},
                                           {"SYS_SEL2", 400, 40, kHovered}};

// SELECT of A, B (shown while V1 = 1), C and, when asked, CANCEL; each body marks its digit
// (CANCEL 4), and 9 follows the block.
struct Select {
  ScriptAssembler script;
  std::vector<int32_t> bodies;
};

// Takes the script by value so a caller can put a label before the SELECT, as the CALL2 test does.
Select MakeSelect(bool cancel, ScriptAssembler script = {}) {
  Select select{std::move(script), {}};
  ScriptAssembler& s = select.script;
  std::vector<std::string> texts = {"A", "B", "C"};
  if (cancel) texts.push_back("CANCEL");
  s.Select(kNoVariable, static_cast<int>(texts.size()));
  for (size_t i = 0; i < texts.size(); ++i) {
    s.Option(texts[i], i == 1 ? Compare(kV1, kEq, 1) : ScriptBytes{});
    // Body positions let a test compare a slot's pc with the start of an option's body.
    select.bodies.push_back(s.Here());
    Mark(s, static_cast<int>(i) + 1);
  }
  s.EndChoice();
  Mark(s, 9);
  s.End();
  return select;
}

class ChoiceScreenTest : public ChoiceTest {
 protected:
  void Open(bool cancel = false) {
    Install(MakeSelect(cancel).script, kButtons);
    RunToYield();
    ASSERT_EQ(gSceneMode, kSceneChoice);
  }
};

TEST_F(ChoiceScreenTest, ButtonsLieAroundTheCentreAndWriteTheirCellsBack) {
  struct Case {
    int32_t centre_cell;
    int32_t window_visible;
    int32_t first_y;
  };
  // Two buttons 40 high with a gap of 20: the first lies 60 above the centre.
  for (Case c : {Case{200, 1, 140}, Case{0, 1, 440}, Case{0, 0, 240}}) {
    // Cells 192, 193 and 194 act as the centre y, the left x and the gap; 0 in 193 and 194 is
    // replaced and written back. A centre of 200 puts the first button at 140. A centre of 0 gives
    // 440 when the window shows (window y 1000) and 240, that is 300 - 60, when it doesn't.
    gConfig[192] = c.centre_cell;
    gConfig[193] = 0;
    gConfig[194] = 0;
    gConfig[24] = 1000;  // the window's y
    gSystemVariables[SysWindowVisible] = c.window_visible;
    Open();
    EXPECT_EQ(gConfig[193], 200) << "(800 - 400) / 2";
    EXPECT_EQ(gConfig[194], 20);
    ASSERT_EQ(gChoiceButtons.count, 2);
    EXPECT_EQ(gChoiceButtons.buttons[0].y1, c.first_y) << c.centre_cell;
    EXPECT_EQ(gChoiceButtons.buttons[1].y1, c.first_y + 60);
    EXPECT_EQ(gChoiceButtons.buttons[1].y2, c.first_y + 100);
    EXPECT_EQ(gChoiceButtons.buttons[1].x2, 600);
    EndChoice();
  }
}

TEST_F(ChoiceScreenTest, ThreeOptionsOfFortyWithGapTwentyAboutTwoHundred) {
  gConfig[192] = 200;
  gConfig[193] = 0;
  gConfig[194] = 20;
  gVarV[kV1] = 1;
  Open();
  ASSERT_EQ(gChoiceButtons.count, 3);
  // With V1 = 1 all three options show: half of 3 x 60 is 90, so the first button is at 200 - 90 =
  // 110.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(gChoiceButtons.buttons[i].y1, 110 + 60 * i);
  EXPECT_NE(gEffectRunning, 0) << "transition 2 started";
}

TEST_F(ChoiceScreenTest, TheHoverSoundPlaysOnlyWhenABecomesHovered) {
  stage_.AddEffect(0, "SSE04.ogg", 1000);
  gConfig[192] = 200;
  Open();
  std::vector<int> hovered, played;
  // On the second, still on it, off every button, on the first, on the second.
  for (int y : {210, 220, 300, 150, 230}) {
    PointAt(300, y);
    hovered.push_back(gChoiceButtons.hovered);
    played.push_back(SystemSoundsPlayed());
  }
  EXPECT_EQ(hovered, (std::vector<int>{2, 2, 0, 1, 2}));
  EXPECT_EQ(played, (std::vector<int>{1, 1, 1, 2, 3}));
}

TEST_F(ChoiceScreenTest, ALeftPressTakesTheHoveredBodyWithTheAcceptSound) {
  stage_.AddEffect(0, "SSE03.ogg", 1000);
  gConfig[192] = 200;
  Open();
  ConfirmChoice(1);  // nothing hovered
  EXPECT_EQ(gSceneMode, kSceneChoice);
  PointAt(300, 210);  // the second shown: C
  ConfirmChoice(1);
  EXPECT_EQ(SystemSoundsPlayed(), 1);
  EXPECT_EQ(gSceneMode, kSceneScript);
  EXPECT_EQ(gChoiceButtons.count, 0);
  RunToYield();
  // 39 is C's body mark 3 followed by the 9 after the block.
  EXPECT_EQ(Trace(), 39);
}

TEST_F(ChoiceScreenTest, ARightPressTakesCancelSilentlyOrDoesNothing) {
  stage_.AddEffect(0, "SSE03.ogg", 1000);
  for (bool cancel : {false, true}) {
    gVarD[0] = 0;
    Open(cancel);
    // CANCEL gets no button and B is hidden, so two buttons show.
    EXPECT_EQ(gChoiceButtons.count, 2) << "CANCEL has no button";
    PointAt(300, 210);
    ConfirmChoice(2);
    if (!cancel) {
      EXPECT_EQ(gSceneMode, kSceneChoice);
      EndChoice();
      continue;
    }
    EXPECT_EQ(gSceneMode, kSceneScript);
    EXPECT_EQ(gChoiceCancelTarget, 0);
    RunToYield();
    // CANCEL's body marks 4, then 9 follows the block.
    EXPECT_EQ(Trace(), 49);
  }
  // Neither right press plays the accept sound.
  EXPECT_EQ(SystemSoundsPlayed(), 0);
}

TEST_F(ChoiceScreenTest, SkippingStaysOnlyWithTheKeepSkipSetting) {
  gConfig[192] = 200;
  for (int keep : {0, 1}) {
    Open();
    // SettingKeepSkip decides whether choosing keeps skip mode and SysSkipCopy.
    gSettings[SettingKeepSkip] = keep;
    gSkipMode = 1;
    gSystemVariables[SysSkipCopy] = 1;
    PointAt(300, 150);
    ConfirmChoice(1);
    EXPECT_EQ(gSkipMode, keep);
    EXPECT_EQ(gSystemVariables[SysSkipCopy], keep);
  }
}

TEST_F(ChoiceScreenTest, MouseToButtonPutsThePointerOnTheFirstButton) {
  gSettings[SettingMouseToButton] = 1;
  gConfig[192] = 200;
  gScreenOriginX = 10;
  gScreenOriginY = 5;
  Open();
  int x = 0, y = 0;
  GetMousePoint(&x, &y);
  // The first button's x1 of 200 plus 1, shifted by the screen origin.
  EXPECT_EQ(x, 200 + 1 + 10);
  EXPECT_EQ(y, 140 + 1 + 5);
  gScreenOriginX = gScreenOriginY = 0;
}

TEST_F(ChoiceScreenTest, TheHoveredButtonDrawsInItsOwnPicture) {
  gConfig[192] = 200;
  Open();
  PointAt(300, 210);
  DrawChoices();
  // Row 145 lies in the first button and row 205 in the hovered second one.
  EXPECT_EQ(ScreenPixel(205, 145), kNormal);
  EXPECT_EQ(ScreenPixel(205, 205), kHovered);
}

TEST_F(ChoiceScreenTest, TheSceneInMemoryHasEveryButtonInItsNormalPicture) {
  gConfig[192] = 200;
  Open();
  PointAt(300, 210);
  gScreenCapture = MakeARGB8ColorSoftImage(800, 600);
  FillSoftImage(gScreenCapture, 0, 0, 0, 0);
  BlendChoiceImages();
  const uint32_t* pixels = GetSoftImagePixels(gScreenCapture, nullptr, nullptr);
  // Blended by the in-memory rule at alpha 255: each channel c becomes (255 x c) >> 8.
  EXPECT_EQ(pixels[145 * 800 + 205] & 0xFFFFFF, 0x0F1F2Fu);
  // 0x10, 0x20 and 0x30 become 0x0F, 0x1F and 0x2F on both buttons, even the hovered one; row 190,
  // between the buttons, stays 0.
  EXPECT_EQ(pixels[205 * 800 + 205] & 0xFFFFFF, 0x0F1F2Fu);
  EXPECT_EQ(pixels[190 * 800 + 205], 0u);
}

TEST_F(ChoiceScreenTest, OptionsAllHiddenGoOnAtTheBlockEnd) {
  ScriptAssembler s;
  s.Select(kNoVariable, 2);
  // A is hidden while V1 is 0 and CANCEL never gets a button, so no option can be shown.
  s.Option("A", Compare(kV1, kEq, 1));
  Mark(s, 1);
  s.Option("CANCEL");
  Mark(s, 4);
  s.EndChoice();
  Mark(s, 9);
  s.End();
  Install(s, kButtons);
  gSettings[SettingMouseToButton] = 1;
  SetMousePoint(7, 7);
  RunToYield();
  EXPECT_EQ(gSceneMode, kSceneScript);
  EXPECT_TRUE(Reported("選べる選択肢がない"));
  EXPECT_EQ(gChoiceCancelTarget, 0);
  int x = 0;
  GetMousePoint(&x, nullptr);
  EXPECT_EQ(x, 7) << "the pointer stays";
  RunToYield();
  EXPECT_EQ(Trace(), 9);
}

TEST_F(ChoiceScreenTest, WithoutAnyButtonPictureTheButtonsKeepTheFrameSize) {
  Install(MakeSelect(false).script, {});
  gConfig[192] = 200;
  gConfig[193] = 0;
  RunToYield();
  EXPECT_TRUE(Reported("sys_sel"));
  ASSERT_EQ(gSceneMode, kSceneChoice);
  // Without pictures each button takes the 500-wide frame, centred at (800 - 500) / 2 = 150.
  EXPECT_EQ(gChoiceButtons.buttons[0].x1, 150);
  EXPECT_EQ(gChoiceButtons.buttons[0].x2, 650);
  EXPECT_EQ(gChoiceButtons.buttons[0].y2 - gChoiceButtons.buttons[0].y1, 40);
}

// The CALL2 sub-script's SELECT resumes in the sub-script's slot; slot 0 keeps its place.
TEST_F(ChoiceScreenTest, AChoiceInACall2SubScriptResumesInItsSlot) {
  ScriptAssembler main;
  main.Call2("sub:l1");
  int32_t after_call2 = main.Here();
  Mark(main, 7);
  main.End();
  ScriptAssembler sub;
  sub.Label("L1");
  Select select = MakeSelect(false, std::move(sub));
  Install(main, kButtons, {}, {{"SUB", &select.script}});
  RunToYield();
  ASSERT_EQ(gSceneMode, kSceneChoice);
  PointAt(300, gChoiceButtons.buttons[0].y1);
  ConfirmChoice(1);
  // Choosing sets the CALL2 slot's pc to A's body, while slot 0 stays just after the CALL2.
  EXPECT_EQ(gScriptSlots[kCall2Slot].pc, select.bodies[0]);
  EXPECT_EQ(gScriptSlots[0].pc, after_call2);
  RunToYield();
  // A's 1, then the sub-script's 9, then main's 7.
  EXPECT_EQ(Trace(), 197);
}

}  // namespace
