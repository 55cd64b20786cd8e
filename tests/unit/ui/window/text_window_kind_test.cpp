/*
 * Tests SetTextWindowKind, which copies a kind's layout from the config cells into the twelve
 * system variables from SysWindowX on, mirrors pitch and line height into gTextWindowSize and
 * loads that kind's window pictures. ResetLayout writes a normal layout to config 17..28 and a
 * full-screen one to 29..40. LoadTextWindowImage then recolours or rebuilds the window picture.
 */
#include "ui/window/text_window_kind.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "../message_window_fixture.h"
#include "common/sjis.h"
#include "platform/graph.h"

namespace {

// S184..S195 in order.
using WindowCells = std::array<int32_t, 12>;

WindowCells Cells() {
  WindowCells cells{};
  for (size_t i = 0; i < cells.size(); ++i) cells[i] = gSystemVariables[SysWindowX + i];
  return cells;
}

class TextWindowKindTest : public MessageWindowTest {
 protected:
  void SetUp() override {
    StartWindow({{"sys_tw", 300, 80, 0x80FFFFFFu},
                 {"sys_tw2", 300, 80, 0xFF000001u},
                 {"sys_tw_face", 50, 50, 0xFF000002u},
                 {"MYWIN", 200, 60, 0xFF000003u}});
    ResetLayout();
  }

  static void ResetLayout() {
    // Normal layout: pitch, line height, per line, lines, w, h, x, y, area w/h, offset x/y.
    const std::array<int32_t, 12> normal = {20, 22, 17, 3, 0, 0, 40, 300, 400, 90, 16, 12};
    // full uses the same order as normal.
    const std::array<int32_t, 12> full = {30, 40, 18, 9, 0, 0, 0, 0, 600, 410, 50, 60};
    for (size_t i = 0; i < 12; ++i) {
      gConfig[17 + i] = normal[i];
      gConfig[29 + i] = full[i];
    }
    gConfig[45] = 5;  // name plate x, y
    gConfig[46] = -30;
    // -1 matches no kind, so the next SetTextWindowKind call is not skipped as a repeat.
    gSystemVariables[SysSaveWindowKind] = -1;
  }
};

TEST_F(TextWindowKindTest, EachKindTakesItsCells) {
  struct Case {
    int kind;
    int auto_layout;
    WindowCells cells;
  };
  const WindowCells script_set = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  // The config order is rearranged into x, y, offset, area, per line, lines, pitch, line height,
  // plate. Auto layout sets per line to area width / pitch - 1, 400 / 20 - 1 = 19, and lines to
  // (area height - 10) / line height, (410 - 10) / 40 = 10. Full screen keeps the script's plate
  // cells; custom keeps the first eight and takes the normal pitch and line height.
  const std::vector<Case> cases = {
      {kNormalWindow, 0, {40, 300, 16, 12, 400, 90, 17, 3, 20, 22, 5, -30}},
      {kNormalWindow, 1, {40, 300, 16, 12, 400, 90, 19, 3, 20, 22, 5, -30}},
      {kFullScreenText, 0, {0, 0, 50, 60, 600, 410, 18, 9, 30, 40, 11, 12}},
      {kFullScreenText, 1, {0, 0, 50, 60, 600, 410, 19, 10, 30, 40, 11, 12}},
      {kCustomWindow, 0, {1, 2, 3, 4, 5, 6, 7, 8, 20, 22, 11, 12}},
  };
  for (const Case& c : cases) {
    ResetLayout();
    gConfig[92] = c.auto_layout;
    for (size_t i = 0; i < script_set.size(); ++i) gSystemVariables[SysWindowX + i] = script_set[i];
    SetTextWindowKind(c.kind);
    EXPECT_EQ(gSystemVariables[SysSaveWindowKind], c.kind);
    EXPECT_EQ(Cells(), c.cells) << "kind " << c.kind << " auto " << c.auto_layout;
    EXPECT_EQ(gTextWindowSize.pitch, c.cells[8]);
    EXPECT_EQ(gTextWindowSize.line_height, c.cells[9]);
  }
}

TEST_F(TextWindowKindTest, WindowPicturesAndSizeFollowTheKind) {
  gCustomWindowImage = "MYWIN";
  SetTextWindowKind(kNormalWindow);
  TextWindowImages& images = gTextWindowImages;
  EXPECT_EQ(gTextWindowSize.width, 300);
  EXPECT_EQ(gTextWindowSize.height, 80);
  EXPECT_NE(images.window.graph, -1);
  EXPECT_NE(images.window_over.graph, -1);
  const int face_frame = images.face_frame.image;
  EXPECT_NE(face_frame, -1);

  SetTextWindowKind(kCustomWindow);
  EXPECT_EQ(gTextWindowSize.width, 200);
  EXPECT_EQ(gTextWindowSize.height, 60);
  EXPECT_EQ(FirstPixel(images.window.image), 0xFF000003u);
  EXPECT_NE(images.window.graph, -1);

  SetTextWindowKind(kNormalWindow);  // the face frame is loaded again, the old one freed
  EXPECT_FALSE(Alive(face_frame));
  EXPECT_TRUE(Alive(images.face_frame.image));
  EXPECT_EQ(FirstPixel(images.window.image), 0x80FFFFFFu);
}

TEST_F(TextWindowKindTest, TheSameKindAgainDoesNothing) {
  SetTextWindowKind(kNormalWindow);
  const int window = gTextWindowImages.window.image;
  gSystemVariables[SysWindowX] = 77;
  // A repeat leaves a changed cell and the loaded picture untouched.
  SetTextWindowKind(kNormalWindow);
  EXPECT_EQ(gSystemVariables[SysWindowX], 77);
  EXPECT_EQ(gTextWindowImages.window.image, window);
}

TEST_F(TextWindowKindTest, ACustomKindWithAMissingPictureHasNoWindowAndReportsIt) {
  SetTextWindowKind(kNormalWindow);
  gCustomWindowImage = "NO_SUCH_WINDOW";
  // A missing custom picture leaves no window, zero width and one report.
  SetTextWindowKind(kCustomWindow);
  EXPECT_EQ(gTextWindowImages.window.image, -1);
  EXPECT_EQ(gTextWindowImages.window.graph, -1);
  EXPECT_EQ(gTextWindowSize.width, 0);
  EXPECT_EQ(reports, std::vector<std::string>{"1 GRA:NO_SUCH_WINDOW " + Sjis("がない")});
}

TEST_F(TextWindowKindTest, FullScreenTextLoadsNoPicture) {
  SetTextWindowKind(kNormalWindow);
  const ImagePair window = gTextWindowImages.window;
  SetTextWindowKind(kFullScreenText);
  // Full screen loads nothing, keeping the previous window's image and graph.
  EXPECT_EQ(gTextWindowImages.window.image, window.image);
  EXPECT_EQ(gTextWindowImages.window.graph, window.graph);
}

TEST_F(TextWindowKindTest, AZeroPitchOrLineHeightKeepsTheRecordsCounts) {
  gConfig[92] = 1;
  gConfig[17] = 0;
  gConfig[30] = 0;
  // A zero pitch keeps normal per line at 17 and a zero full line height keeps 9 lines, while the
  // other counts are still worked out.
  SetTextWindowKind(kNormalWindow);
  EXPECT_EQ(gConfig[19], 17);
  EXPECT_EQ(gConfig[20], (90 - 10) / 22);
  EXPECT_EQ(gConfig[31], 600 / 30 - 1);
  EXPECT_EQ(gConfig[32], 9);
}

TEST_F(TextWindowKindTest, TheWindowColourReplacesColoursAndKeepsAlpha) {
  gSettings[SettingWindowColourBlue] = 10;
  gSettings[SettingWindowColourGreen] = 20;
  gSettings[SettingWindowColourRed] = 300;  // held to a byte
  gSettings[SettingWindowColourOn] = 1;
  SetTextWindowKind(kNormalWindow);
  // Blue 10, green 20 and red 300 held to 255 give 0x0A, 0x14 and 0xFF, and sys_tw's alpha 0x80
  // stays.
  EXPECT_EQ(FirstPixel(gTextWindowImages.window.image), 0x80FF140Au);
  gSettings[SettingWindowColourRed] = 30;
  const int graph = gTextWindowImages.window.graph;
  // false recolours with red 30 (0x1E) and keeps the graph; true makes a new graph.
  LoadTextWindowImage(false);
  EXPECT_EQ(FirstPixel(gTextWindowImages.window.image), 0x801E140Au);
  EXPECT_EQ(gTextWindowImages.window.graph, graph);
  LoadTextWindowImage(true);
  EXPECT_NE(gTextWindowImages.window.graph, graph);
  EXPECT_NE(gTextWindowImages.window.graph, -1);
}

}  // namespace
