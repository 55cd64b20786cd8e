#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "character_viewer_fixture.h"
#include "common/sjis.h"
#include "core/config/text_speed.h"
#include "golden_frame.h"

namespace {

std::string CompareFrame(const std::string& name) {
  return CompareWithGolden(GoldenPath(name), GetBackBufferView());
}

// The centre character in front of the dark layer; the positions beside it show "なし".
TEST_F(CharacterViewerTest, AxisLayoutAtOpening) {
  Open(4);
  DrawView();
  EXPECT_EQ(CompareFrame("charview_axis_opening"), "");
}

// Three characters; hiding the controls fades them out and spreads the positions from half their
// x to their x over five frames.
TEST_F(CharacterViewerTest, SpreadOverFiveFramesWhenHidden) {
  Open(4);
  Press(128);
  Press(121);  // ALICE on the left
  Press(130);
  Press(120);  // CARL on the right
  Press(129);
  DrawView();
  EXPECT_EQ(CompareFrame("charview_spread_0"), "");
  PointAt(665, 505);
  HandleViewClick(1);  // HIDE
  for (int frame = 1; frame <= 5; ++frame) {
    DrawView();
    EXPECT_EQ(gCharacterViewer.controls_fade, 20 * frame);
    EXPECT_EQ(CompareFrame("charview_spread_" + std::to_string(frame)), "") << frame;
  }
}

TEST_F(CharacterViewerTest, TallPanelAtTopBottomAndMidDrag) {
  Open(6);
  DrawView();
  EXPECT_EQ(CompareFrame("charview_tall_top"), "");
  Press(135);
  DrawView();
  EXPECT_EQ(CompareFrame("charview_tall_bottom"), "");
  Press(136);
  PointAt(300, 400);
  DrawView();
  EXPECT_EQ(gCharacterViewer.panel_offset, -399);  // 200 / 600 of the way, in thousandths
  EXPECT_EQ(CompareFrame("charview_tall_drag"), "");
}

// The message file's speaker in the viewer's name box and its text in the window.
TEST_F(CharacterViewerTest, TextWindowWithTheFilesSpeaker) {
  auto path = stage_.Path() / "メッセージ.txt";
  std::string text = Sjis("ミナ\r\nアイウエオ\r\nカキクケコ\r\n");
  stage_.AddFile("メッセージ.txt", std::vector<uint8_t>(text.begin(), text.end()));
  gConfig[CfgTextAreaWidth] = 300;
  gConfig[CfgNameImageHeight] = 40;
  gConfig[CfgSeparateNameBox] = 1;
  gConfig[CfgNameOffsetX] = 20;
  gConfig[CfgNameOffsetY] = 10;
  gSettings[SettingWindowAlpha] = 200;
  gSystemVariables[SysWindowX] = 50;
  gSystemVariables[SysWindowY] = 380;
  gSystemVariables[SysTextOffsetX] = 20;
  gSystemVariables[SysTextOffsetY] = 50;
  gSystemVariables[SysCharsPerLine] = 20;
  gSystemVariables[SysTextLines] = 3;
  gSystemVariables[SysCharPitch] = 24;
  gSystemVariables[SysLineHeight] = 30;
  gSystemVariables[SysWindowVisible] = 1;
  gSystemVariables[SysMessageColour] = -1;
  gTextSpeed = 255;
  Open(4);
  Press(131);
  DrawView();
  EXPECT_EQ(CompareFrame("charview_text_window"), "");
}

}  // namespace
