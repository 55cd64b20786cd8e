/*
 * Tests the nine-slice frame cut from the window parts picture and the start-up load of system
 * pictures. Frame tests fill gTextWindowImages.parts_image with a 3 x 3 grid of distinct colours
 * and compare every built pixel with FrameCell. Fixture tests load named flat pictures, run
 * LoadSystemParts and read the globals it fills, the missing-picture reports and which images stay
 * alive.
 */
#include "ui/window/system_parts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../message_window_fixture.h"
#include "common/sjis.h"
#include "platform/soft_image.h"
#include "ui/message/message_page.h"
#include "ui/window/nine_slice_frame.h"
#include "ui/window/text_window_kind.h"

namespace {

// The colour of every pixel of the grey parts box and of a choice button framed from it.
constexpr uint32_t kGreyParts = 0x80404040u;

// The colour of cell (column, row) of the 3 x 3 test parts picture.
uint32_t CellColour(int column, int row) {
  // Cells are numbered row by row from 1 and the number times 0x10 is the colour, so cell (2, 1)
  // is 0xFF000060.
  return 0xFF000000u | static_cast<uint32_t>(row * 3 + column + 1) * 0x10u;
}

// A parts picture of 3 x 3 cells of size x size pixels, each cell its own colour.
int MakeParts(int size) {
  const int image = MakeARGB8ColorSoftImage(3 * size, 3 * size);
  int width = 0;
  // Rows are indexed with the width returned here.
  uint32_t* pixels = GetSoftImagePixels(image, &width, nullptr);
  for (int y = 0; y < 3 * size; ++y) {
    for (int x = 0; x < 3 * size; ++x) pixels[y * width + x] = CellColour(x / size, y / size);
  }
  return image;
}

uint32_t Pixel(int image, int x, int y) {
  int width = 0;
  const uint32_t* pixels = GetSoftImagePixels(image, &width, nullptr);
  return pixels[y * width + x];
}

// Which cell of the parts a frame pixel shows: corners in the corners, edges along the sides
// and the middle inside; cells are `cell` pixels square. In a frame under two cells wide the
// right and bottom ones cover the others.
uint32_t FrameCell(int x, int y, int width, int height, int cell) {
  // Far-side checks run first, so in a 20-pixel frame with 16-pixel cells x 4..15 reads column 2.
  const int column = x >= width - cell ? 2 : (x < cell ? 0 : 1);
  const int row = y >= height - cell ? 2 : (y < cell ? 0 : 1);
  return CellColour(column, row);
}

TEST(NineSliceFrame, CornersEdgesAndTiles) {
  gTextWindowImages.parts_image = MakeParts(16);
  struct Size {
    int width, height;
  };
  // 500 x 40 tiles the edges along the width, 100 x 100 tiles the middle both ways, 20 x 20
  // overlaps the corners.
  for (Size size : std::vector<Size>{{500, 40}, {100, 100}, {20, 20}}) {
    const int frame = BuildNineSliceFrame(size.width, size.height);
    int width = 0;
    int height = 0;
    ASSERT_EQ(GetSoftImageSize(frame, &width, &height), 0);
    EXPECT_EQ(width, size.width);
    EXPECT_EQ(height, size.height);
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        wrong += Pixel(frame, x, y) != FrameCell(x, y, width, height, 16);
      }
    }
    EXPECT_EQ(wrong, 0) << size.width << " x " << size.height;
  }
}

TEST(NineSliceFrame, PartsTooSmallToCutLeaveTheFrameClear) {
  // A 2 x 2 picture cannot be cut into 3 x 3 cells, so the frame is all zero; with no parts
  // picture a frame is still made, but a zero width gives -1.
  gTextWindowImages.parts_image = MakeARGB8ColorSoftImage(2, 2);
  FillSoftImage(gTextWindowImages.parts_image, 255, 0, 0, 255);
  const int frame = BuildNineSliceFrame(500, 40);
  EXPECT_EQ(Pixel(frame, 0, 0), 0u);
  EXPECT_EQ(Pixel(frame, 250, 20), 0u);
  gTextWindowImages.parts_image = -1;
  EXPECT_NE(BuildNineSliceFrame(500, 40), -1);
  EXPECT_EQ(BuildNineSliceFrame(0, 40), -1);
}

class SystemPartsTest : public MessageWindowTest {
 protected:
  void Load(std::vector<FlatPicture> pictures) {
    pictures.push_back({"sys_tw", 300, 80, 0xFF0000FFu});
    StartWindow(pictures);
    gConfig[47] = 200;  // name canvas
    gConfig[48] = 30;
    // A page is set so a test can see that loading clears it.
    gPageLines = {"a page"};
    LoadSystemParts();
  }
};

TEST_F(SystemPartsTest, MissingPartsAreAGreyBoxAndTheChoiceButtonAFrameOfIt) {
  Load({{"sys_sel2", 500, 40, 0xFF00FF00u}});
  const int parts = gTextWindowImages.parts_image;
  int width = 0;
  int height = 0;
  ASSERT_EQ(GetSoftImageSize(parts, &width, &height), 0);
  // Without parts the loader makes a 48 x 48 grey box; the normal choice button is a frame of it
  // at sys_sel2's 500 x 40, the hovered one sys_sel2 itself.
  EXPECT_EQ(width, 48);
  EXPECT_EQ(height, 48);
  EXPECT_EQ(Pixel(parts, 47, 47), kGreyParts);
  const int choice = gChoiceButtonImages.normal.image;
  ASSERT_EQ(GetSoftImageSize(choice, &width, &height), 0);
  EXPECT_EQ(width, 500);
  EXPECT_EQ(height, 40);
  EXPECT_EQ(Pixel(choice, 0, 0), kGreyParts);
  EXPECT_EQ(Pixel(choice, 250, 20), kGreyParts);
  EXPECT_EQ(Pixel(choice, 499, 39), kGreyParts);
  EXPECT_EQ(FirstPixel(gChoiceButtonImages.hovered.image), 0xFF00FF00u);
}

TEST_F(SystemPartsTest, PartsUnderThreePixelsOnASideCountAsMissing) {
  // Either side under 3 counts as missing; at 3 x 3 the picture is used.
  for (FlatPicture small : {FlatPicture{"win_parts", 2, 2, 0xFFFF0000u},
                            FlatPicture{"win_parts", 90, 2, 0xFFFF0000u}}) {
    Load({small});
    EXPECT_EQ(FirstPixel(gTextWindowImages.parts_image), kGreyParts) << small.width;
    EXPECT_EQ(Pixel(gChoiceButtonImages.normal.image, 250, 20), kGreyParts);
  }
  Load({{"win_parts", 3, 3, 0xFFFF0000u}});
  EXPECT_EQ(FirstPixel(gTextWindowImages.parts_image), 0xFFFF0000u);
}

TEST_F(SystemPartsTest, WindowPartsNameCanvasAndTheNormalWindow) {
  gConfig[86] = 4;
  gSystemVariables[SysSaveWindowKind] = kNormalWindow;  // the load switches again regardless
  Load({{"sys_clickw", 64, 16, 0xFF00FF00u},
        {"sys_np", 120, 30, 0xFF0000FFu},
        {"sys_bl_bar", 8, 100, 0xFF010101u},
        {"sys_bl_line", 400, 2, 0xFF020202u}});
  const TextWindowImages& images = gTextWindowImages;
  // Four frames split the 64-pixel strip into 16-pixel frames; backlog part 1 has no picture and
  // stays -1.
  EXPECT_EQ(images.click_wait_frame_width, 16);
  EXPECT_EQ(images.click_wait_frame_height, 16);
  EXPECT_NE(images.click_wait.graph, -1);
  EXPECT_NE(images.name_plate.graph, -1);
  int width = 0;
  int height = 0;
  ASSERT_EQ(GetSoftImageSize(images.name_canvas.image, &width, &height), 0);
  EXPECT_EQ(width, 200);
  EXPECT_EQ(height, 30);
  EXPECT_NE(images.name_canvas.graph, -1);
  EXPECT_EQ(FirstPixel(gBacklogParts[0].image), 0xFF010101u);
  EXPECT_EQ(gBacklogParts[1].image, -1);
  EXPECT_EQ(FirstPixel(gBacklogParts[10].image), 0xFF020202u);
  EXPECT_EQ(gSystemVariables[SysSaveWindowKind], kNormalWindow);
  EXPECT_EQ(gTextWindowSize.width, 300);
  EXPECT_NE(images.window.graph, -1);
  EXPECT_TRUE(gPageLines.empty());  // the page was cleared
}

TEST_F(SystemPartsTest, WithoutClickWaitFramesTheStripIsNotLoaded) {
  gConfig[86] = 0;
  Load({{"sys_clickw", 64, 16, 0xFF00FF00u}});
  EXPECT_EQ(gTextWindowImages.click_wait.image, -1);
  EXPECT_EQ(gTextWindowImages.click_wait_frame_width, 0);
}

// The start-up parts a title may do without load unreported; those its own settings ask for are
// reported when missing: the click-wait strip of a frame count, the hover picture of a quick
// button the title has, and the overlays of the overlay style (the second only with button 2).
TEST_F(SystemPartsTest, OnlyThePartsTheTitleAsksForAreReportedMissing) {
  // reports is cleared before each load, so it holds only that load's reports in order; button 2's
  // missing hover picture comes before the click-wait strip.
  const std::string missing = " " + Sjis("がない");
  const struct {
    int32_t frames;
    int32_t type;
    const char* button;
    std::vector<std::string> reported;
  } cases[] = {
      {0, 0, nullptr, {}},
      {4, 0, "SYS_QB02A", {"1 GRA:SYS_QB02B" + missing, "1 GRA:sys_clickw" + missing}},
      {0, 1, "SYS_QB03A", {"1 GRA:SYS_QB_ON" + missing}},
      {0, 1, "SYS_QB02A", {"1 GRA:SYS_QB_ON" + missing, "1 GRA:SYS_QB_ON2" + missing}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button ? c.button : "none");
    gConfig[86] = c.frames;
    gQuickButtonType = c.type;
    std::vector<FlatPicture> pictures;
    if (c.button) pictures.push_back({c.button, 10, 10, 0xFF0000FFu});
    reports.clear();
    Load(pictures);
    EXPECT_EQ(reports, c.reported);
  }
  // The type is a global, so it is put back to 0 for later tests.
  gQuickButtonType = 0;
}

TEST_F(SystemPartsTest, LoadingAgainFreesWhatWasLoaded) {
  Load({{"sys_np", 120, 30, 0xFF0000FFu}, {"SYS_QB01A", 10, 10, 0xFF0000FFu}});
  const int plate = gTextWindowImages.name_plate.image;
  const int button = QuickButtonAt(1).pictures[kQuickButtonNormal].image;
  const int parts = gTextWindowImages.parts_image;
  // Loading again frees the first load's plate, button and parts images and loads live ones in
  // their place.
  LoadSystemParts();
  EXPECT_FALSE(Alive(plate));
  EXPECT_FALSE(Alive(button));
  EXPECT_FALSE(Alive(parts));
  EXPECT_TRUE(Alive(gTextWindowImages.name_plate.image));
  EXPECT_TRUE(Alive(QuickButtonAt(1).pictures[kQuickButtonNormal].image));
}

}  // namespace
