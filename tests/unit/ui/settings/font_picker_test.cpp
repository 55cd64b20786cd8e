/*
 * Tests the font-face picker popup on an 800 x 600 screen. It checks how the number of faces sets
 * the popup's columns, rows, pages and position, and which hover code each point of the popup
 * gives. It also checks how the chosen and hovered faces are coloured, and what cancel, a rebuild
 * of the settings graphs and apply do to the font settings. Each test opens the popup with
 * OpenWith or OpenFontPicker, moves the mouse with HoverAt (which calls HoverFontPicker) and
 * clicks with ClickFontPicker. Results are read from gConfigScreen.picker, from the popup's pixels
 * and from the registry. The picker state is global, so TearDown cancels any popup left open
 * before the base fixture tears down.
 */
#include "ui/settings/font_picker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../message_font_fixture.h"
#include "common/sjis.h"
#include "core/config/game_config.h"
#include "core/input/input_globals.h"
#include "core/pictures/debug_font.h"
#include "core/startup/message_font_setup.h"
#include "platform/registry.h"
#include "platform/soft_image.h"
#include "ui/settings/config_screen.h"

namespace {

// The popup's background colour; Holds with `other` counts any pixel but this one as drawn.
constexpr uint32_t kFill = 0xD0404040;
// Green marks the chosen face and the bold toggle when it is on, yellow the hovered face.
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kYellow = 0xFFFFFF00;

// An 800 x 600 screen with n made-up faces "F0", "F1", ... (the debug font draws any name).
class FontPickerTest : public MessageFontTest {
 protected:
  void SetUp() override {
    MessageFontTest::SetUp();
    BuildDebugFontAtlas();
    gScreenWidth = 800;
    gScreenHeight = 600;
    // Settings are saved under this registry key and section, which Registry reads back.
    gRegistryKey = "ZoltPicker";
    gRegistrySection = "Game";
  }
  void TearDown() override {
    // Cancel puts back the font settings the picker changed, so no test leaks a bold face or an
    // open popup into the next.
    CancelFontPicker();
    MessageFontTest::TearDown();
  }

  static void OpenWith(int n) {
    gFontList.clear();
    for (int i = 0; i < n; ++i) gFontList.push_back("F" + std::to_string(i));
    OpenFontPicker();
  }
  static const FontPickerState& Picker() { return gConfigScreen.picker; }
  // The mouse at a point of the popup.
  static void HoverAt(int dx, int dy) {
    gMouseX = Picker().x + dx;
    gMouseY = Picker().y + dy;
    HoverFontPicker();
  }
  // Whether any pixel of the popup's rectangle has the colour (or, with `other`, any colour but
  // the fill).
  static bool Holds(int x1, int y1, int x2, int y2, uint32_t colour, bool other = false) {
    int width = 0;
    int height = 0;
    const uint32_t* pixels = GetSoftImagePixels(Picker().popup.image, &width, &height);
    // The bounds are clipped to the image's size, so a rectangle past the popup's edge finds
    // nothing there.
    for (int y = y1; y < std::min(y2, height); ++y) {
      for (int x = x1; x < std::min(x2, width); ++x) {
        const uint32_t pixel = pixels[y * width + x];
        if (other ? pixel != kFill : pixel == colour) return true;
      }
    }
    return false;
  }
  static int32_t Registry(const char* name) {
    // Gives -1 when the value was never written.
    return RegIniFile(gRegistryKey).ReadInteger(gRegistrySection, name, -1);
  }
};

struct LayoutCase {
  int faces;
  int32_t columns, rows, pages, x, y;
  bool arrows;
};

TEST_F(FontPickerTest, ColumnsRowsPagesAndArrowsFollowTheNumberOfFaces) {
  // A page shows at most 16 rows in two or three columns, so 48 faces fill one page, 49 open a
  // second with arrows, and 100 need 3. The popup is columns * 200 wide and rows * 20 + 32 high,
  // centred vertically and 8 left of centre: 10 faces give 400 x 232, x = (800 - 400) / 2 - 8 =
  // 192, y = (600 - 232) / 2 = 184.
  const std::vector<LayoutCase> cases = {
      {10, 2, 10, 1, 192, 184, false}, {16, 2, 16, 1, 192, 124, false},
      {17, 2, 16, 1, 192, 124, false}, {40, 3, 16, 1, 92, 124, false},
      {48, 3, 16, 1, 92, 124, false},  {49, 3, 16, 2, 92, 124, true},
      {100, 3, 16, 3, 92, 124, true},  {0, 2, 0, 1, 192, 284, false},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.faces);
    OpenWith(c.faces);
    const FontPickerState& picker = Picker();
    EXPECT_EQ(picker.columns, c.columns);
    EXPECT_EQ(picker.rows, c.rows);
    EXPECT_EQ(picker.pages, c.pages);
    EXPECT_EQ(picker.x, c.x);
    EXPECT_EQ(picker.y, c.y);
    int width = 0;
    int height = 0;
    ASSERT_EQ(GetSoftImageSize(picker.popup.image, &width, &height), 0);
    EXPECT_EQ(width, c.columns * 200);
    EXPECT_EQ(height, c.rows * 20 + 32);
    // In the header strip the arrows show only with more than one page, while the bold toggle
    // always shows.
    EXPECT_EQ(Holds(356, 4, 390, 20, 0, true), c.arrows);
    EXPECT_TRUE(Holds(250, 4, 280, 20, 0, true)) << "bold";
    // Face cells start 8 in and 32 down and are 20 high; the third column starts at 400, so face
    // 33 shows only past 32 faces.
    EXPECT_EQ(Holds(8, 32, 190, 52, 0, true), c.faces > 0) << "the first face";
    EXPECT_EQ(Holds(8, 32 + 15 * 20, 190, 32 + 16 * 20, 0, true), c.faces >= 16) << "face 16";
    EXPECT_EQ(Holds(408, 32, 590, 52, 0, true), c.faces > 32) << "face 33";
    // Cancel frees the popup before the next case reopens it.
    CancelFontPicker();
  }
}

struct HoverCase {
  int dx, dy;
  int32_t code;
};

TEST_F(FontPickerTest, HoverCodesChangeAtTheHeadersBoundariesAndStopAtTheLastFace) {
  OpenWith(100);
  // In the 32-pixel header, 110 is the bold toggle at 250..289, 111 apply at 290..355, 112 the
  // previous arrow at 356..373 and 113 the next arrow at 374..399; 0 is outside anything. Below
  // the header a face cell gives column * 16 + row + 1 on the page, so (200, 32) is column 1, row
  // 0, code 17, and (599, 351) is the last cell, 48.
  const std::vector<HoverCase> cases = {
      {249, 10, 0},   {250, 10, 110}, {289, 31, 110}, {290, 10, 111}, {355, 10, 111},
      {356, 10, 112}, {373, 10, 112}, {374, 10, 113}, {399, 10, 113}, {400, 10, 0},
      {-1, 40, 0},    {0, 32, 1},     {199, 51, 1},   {0, 52, 2},     {200, 32, 17},
      {599, 351, 48}, {600, 40, 0},   {10, 352, 0},
  };
  for (const HoverCase& c : cases) {
    HoverAt(c.dx, c.dy);
    EXPECT_EQ(Picker().hovered, c.code) << c.dx << "," << c.dy;
  }
  // Two clicks on the next arrow go from page 0 to page 2.
  HoverAt(374, 10);
  ClickFontPicker(1);
  ClickFontPicker(1);
  EXPECT_EQ(Picker().page, 2);
  // The last page holds faces 96..99: cell 5 and the other columns are empty.
  const std::vector<HoverCase> last = {{0, 32 + 3 * 20, 4}, {0, 32 + 4 * 20, 0}, {200, 32, 0}};
  for (const HoverCase& c : last) {
    HoverAt(c.dx, c.dy);
    EXPECT_EQ(Picker().hovered, c.code) << c.dx << "," << c.dy;
  }
  // Paging wraps both ways.
  HoverAt(374, 10);
  ClickFontPicker(1);
  EXPECT_EQ(Picker().page, 0) << "from the last to the first";
  HoverAt(356, 10);
  ClickFontPicker(1);
  EXPECT_EQ(Picker().page, 2) << "from the first to the last";

  OpenWith(40);
  HoverAt(360, 10);
  // With one page the arrow area gives 0.
  EXPECT_EQ(Picker().hovered, 0) << "one page: no arrows";
  OpenWith(10);
  HoverAt(200, 32);
  EXPECT_EQ(Picker().hovered, 0) << "the second column is empty";
  HoverAt(10, 32 + 9 * 20);
  EXPECT_EQ(Picker().hovered, 10);
}

TEST_F(FontPickerTest, TheChosenFaceIsGreenTheHoveredOneYellow) {
  gFontSettings.name = "F3";
  OpenWith(10);
  // selected uses the hover codes' numbering, the face's index plus one, so F3 gives 4.
  EXPECT_EQ(Picker().selected, 4);
  EXPECT_TRUE(Holds(8, 32 + 3 * 20, 190, 32 + 4 * 20, kGreen));
  HoverAt(10, 32 + 5 * 20);
  EXPECT_TRUE(Holds(8, 32 + 5 * 20, 190, 32 + 6 * 20, kYellow));
  // Clicking a face selects it without closing the popup.
  ClickFontPicker(1);
  EXPECT_EQ(Picker().selected, 6);
  // The popup is redrawn on hover, so this move is what shows the new green row.
  HoverAt(10, 32 + 20);
  EXPECT_TRUE(Holds(8, 32 + 5 * 20, 190, 32 + 6 * 20, kGreen)) << "at the next redraw";
  EXPECT_FALSE(Holds(8, 32 + 3 * 20, 190, 32 + 4 * 20, kGreen));
}

TEST_F(FontPickerTest, CancelPutsTheBoldSizeAndOffsetBack) {
  // Button code 2 cancels at once, and 1 cancels when nothing is hovered.
  for (const int buttons : {2, 1}) {
    gFontSettings.bold = 0;
    gFontSettings.adjust = 2;
    gFontSettings.y_adjust = -1;
    OpenWith(10);
    HoverAt(260, 10);
    // The bold toggle takes effect in gFontSettings at once.
    ClickFontPicker(1);
    EXPECT_EQ(gFontSettings.bold, 1);
    HoverAt(-10, -10);  // a left click with nothing hovered cancels too
    EXPECT_TRUE(Holds(250, 4, 290, 20, kGreen)) << "bold on";
    // Although changed while the popup is open, these still go back to their values at opening.
    gFontSettings.adjust = 5;
    gFontSettings.y_adjust = 4;
    ClickFontPicker(buttons);
    EXPECT_EQ(Picker().open, 0);
    // -1 marks the popup image as freed.
    EXPECT_EQ(Picker().popup.image, -1);
    EXPECT_EQ(gFontSettings.bold, 0) << buttons;
    EXPECT_EQ(gFontSettings.adjust, 2) << buttons;
    EXPECT_EQ(gFontSettings.y_adjust, -1) << buttons;
  }
}

TEST_F(FontPickerTest, ARebuildOfTheSettingsGraphsCancelsThePicker) {
  OpenWith(10);
  HoverAt(260, 10);
  ClickFontPicker(1);
  ASSERT_EQ(gFontSettings.bold, 1);
  // Rebuilding the settings screen's graphs cancels an open picker, which undoes the bold toggle.
  BuildConfigScreenGraphs();
  EXPECT_EQ(Picker().open, 0);
  EXPECT_EQ(gFontSettings.bold, 0);
}

TEST_F(FontPickerTest, ApplyTakesTheChosenFaceOrKeepsTheCurrentOneAndRebuildsTheAtlas) {
  const std::string gothic = Sjis("IPAゴシック");
  const std::string mincho = Sjis("IPA明朝");
  gFontSettings.name = Sjis("ＭＳ ゴシック");  // not in the list
  gFontList = {gothic, mincho};
  OpenFontPicker();
  // A current face that is not in the list selects nothing, 0.
  EXPECT_EQ(Picker().selected, 0);
  HoverAt(260, 10);
  ClickFontPicker(1);
  // (300, 10) is the apply area.
  HoverAt(300, 10);
  ClickFontPicker(1);
  EXPECT_EQ(Picker().open, 0);
  EXPECT_EQ(gFontSettings.name, Sjis("ＭＳ ゴシック"));
  // Apply with nothing selected keeps the name but still saves bold.
  EXPECT_EQ(Registry("FONT_BOLD"), 1) << "the atlas was rebuilt with bold";
  gFontList = {gothic, mincho};
  OpenFontPicker();
  // (10, 52) is the second face's cell, mincho.
  HoverAt(10, 52);
  ClickFontPicker(1);
  HoverAt(300, 10);
  ClickFontPicker(1);
  EXPECT_EQ(gFontSettings.name, mincho);
  EXPECT_EQ(RegIniFile(gRegistryKey).ReadString(gRegistrySection, "FONT_NAME", ""), mincho);
  // Apply closes without the cancel path, so the toggled bold stays.
  EXPECT_EQ(gFontSettings.bold, 1) << "no restore after apply";
}

TEST_F(FontPickerTest, WithoutFacesOnlyTheHeaderShowsAndApplyKeepsTheFace) {
  gFontSettings.name = "KEPT";
  OpenWith(0);
  HoverAt(10, 10);
  EXPECT_EQ(Picker().hovered, 0);
  HoverAt(10, 40);
  // With no faces the popup is only the 32-pixel header, so y 40 lies outside it.
  EXPECT_EQ(Picker().hovered, 0) << "below the header is outside";
  HoverAt(300, 10);
  ClickFontPicker(1);
  EXPECT_EQ(gFontSettings.name, "KEPT");
}

}  // namespace
