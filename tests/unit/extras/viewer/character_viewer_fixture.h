/*
 * Builds a small title with three character-viewer pages and opens one of them on an 800 × 600
 * screen. `Open` writes the script lines (an empty view 0, then views 4, 5 and 6, each followed by
 * the same character blocks) and installs the pictures from `Pictures`, minus any named in
 * `left_out`. It then binds the stage hooks, builds the message font, defines the sprites and the
 * standing-position x values, and opens the page. `Where` maps a control code to a point inside
 * that control. `Press` moves the pointer there, checks that the code is hovered, clicks, and
 * returns the edited slot's state as a `Row`. `TearDown` frees the font atlas that
 * `UseMessageFont` built.
 */
#pragma once

#include <stdlib.h>

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "../view/view_screen_fixture.h"
#include "core/config/registry_settings.h"
#include "core/config/sprite_sets.h"
#include "core/extras_calls.h"
#include "core/stage_calls.h"
#include "extras/title_hooks.h"
#include "extras/view/viewer_branches.h"
#include "extras/viewer/character_viewer.h"
#include "extras/viewer/character_viewer_state.h"
#include "platform/soft_image.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "stage/images/name_variant.h"
#include "stage/layers/layer_records.h"
#include "ui/font/font_atlas.h"
#include "ui/font/font_atlas_file.h"

// A character viewer on an 800 x 600 screen. View 4: three standing positions (AXIS_BTN) over
// ALICE (bodies B1 B2, faces F1 F2; "#A_2_B" missing), BOB (locked by flag 5) and CARL (one body)
// and the "なし" after them, two backgrounds, CHR_DARK, a text window. View 5: one slot with
// CHR_FIX. View 6: the tall panel, one character 1800 high, marked yellow at its top and white at
// its bottom.
class CharacterViewerTest : public ViewScreenTest {
 protected:
  // Each picture in `Pictures` is one solid colour, so a `ScreenPixel` check can tell which
  // picture lies under a point; `kArrow` and `kArrowOn` separate a plain arrow from a lit one.
  static constexpr uint32_t kBg1 = 0xFF203040u;
  static constexpr uint32_t kBg2 = 0xFF405060u;
  static constexpr uint32_t kBgPart = 0xFF60A060u;
  static constexpr uint32_t kAlice = 0xFFE04040u;
  static constexpr uint32_t kAlice2 = 0xFFE0A040u;
  static constexpr uint32_t kCarl = 0xFF4040E0u;
  static constexpr uint32_t kArrow = 0xFF00C000u;
  static constexpr uint32_t kArrowOn = 0xFFC0C000u;

  // `extra_header` is added to the shared header, so it reaches views 4, 5 and 6 alike. `left_out`
  // must be set before this call, because the pictures are filtered here.
  void Open(int view, std::initializer_list<std::string> extra_header = {}) {
    std::vector<std::string> header = {"TYPE:4",
                                       "SET:3",
                                       "GRA:SKY,BG1,SEA,BG2",
                                       "CHR_PANEL:580,80",
                                       "CHR_TXT_OFS:4",
                                       "SEL_Y:100,140,180,220,30",
                                       "SEL_X:600,630,760,30",
                                       "EXIT:600,500,650,530",
                                       "HIDE:660,500,710,530",
                                       "HELP:720,500,770,530"};
    header.insert(header.end(), extra_header);
    // One block per CHARA pair, in CHARA order, each closed by "}": the first gives two bodies and
    // two faces, the second carries CONDITION:5, and the third has one body.
    std::vector<std::string> blocks = {
        "BODY:B1,_1,B2,_2", "FACE:F1,_A,F2,_B", "}", "CONDITION:5", "BODY:B1,_1", "FACE:F1,_A", "}",
        "BODY:ONE,_1",      "FACE:F1,_A,F2,_B", "}"};
    std::vector<std::string> lines = {":VIEW_0", "{", "}"};
    // Each view is laid out as "{", the shared header, its own keys, the CHARA line and "}",
    // followed by the character blocks.
    for (int v : {4, 5, 6}) {
      lines.push_back(":VIEW_" + std::to_string(v));
      lines.push_back("{");
      lines.insert(lines.end(), header.begin(), header.end());
      if (v == 4) {
        lines.insert(lines.end(), {"AXIS_BTN:20,80,140,540,50,40", "CHR_DARK:0,0,0,128",
                                   "TEXTWIN:600,300,700,330"});
      }
      if (v == 5) lines.push_back("CHR_FIX:0,2,0,9");
      if (v == 6) lines.push_back("SCROLL:1");
      lines.push_back(v == 6 ? "CHARA:TALLONE,#T" : "CHARA:ALICE,#A,BOB,#B,CARL,#C");
      lines.push_back("}");
      lines.insert(lines.end(), blocks.begin(), blocks.end());
    }
    // Filtering happens before Install, so a left-out name never reaches the title and the page's
    // missing-picture reports can be checked.
    std::vector<FlatPicture> pictures = Pictures();
    std::erase_if(pictures,
                  [this](const FlatPicture& picture) { return left_out.contains(picture.name); });
    Install(lines, pictures);
    // The hooks and the sprite definitions are set before `OpenView`, so the first layout the page
    // makes already uses them.
    gStageCalls.ApplyNameVariant.Bind(ApplyNameVariant);
    gExtrasCalls.FilterTitleImageName.Bind(FilterTitleImageName);
    UseMessageFont();
    // A name starting with "#" is followed by its pictures. "#A_2_B" has no entry, which the face
    // selector must step past. In "#T_1_A", BOTMARK is offset to 0,1700; at 100 high it ends at
    // 1800, the bottom of TALL.
    gSpriteDefs = {"#A_1_A", "SPRA",   "#A_1_B", "SPRA",   "#A_2_A", "SPRA2",   "#C_1_A",
                   "SPRC",   "#C_1_B", "SPRC",   "#T_1_A", "TALL",   "TOPMARK", "BOTMARK,0,1700"};
    gConfig[CfgSpriteAnchorMode] = 1;
    // One position at 400; three at 200, 400 and 600.
    gSystemVariables[SysSpriteLayoutX] = 400;
    // Slots SysSpriteLayoutX + 3 to + 5 get 200, 400 and 600. `SpreadX` spreads the positions from
    // these values.
    for (int i = 0; i < 3; ++i) gSystemVariables[SysSpriteLayoutX + 3 + i] = 200 * (i + 1);
    // An ASSERT failure here only returns from `Open`; the calling test keeps running with the
    // view unopened.
    OpenView(view);
    ASSERT_EQ(gSceneMode, kSceneView);
  }

  // Pictures the next Open leaves out of the title.
  std::set<std::string> left_out;

  // Control pictures are named charview_*, and an "_on" variant is the lit form drawn under the
  // pointer.
  static std::vector<FlatPicture> Pictures() {
    std::vector<FlatPicture> pictures = {{"BG1", 800, 600, kBg1},
                                         {"BG2", 800, 600, kBg2},
                                         {"BGPART", 100, 100, kBgPart},
                                         {"SPRA", 100, 300, kAlice},
                                         {"SPRA2", 100, 300, kAlice2},
                                         {"SPRC", 100, 300, kCarl},
                                         {"TALL", 100, 1800, kCarl},
                                         {"TOPMARK", 100, 100, 0xFFF0F040u},
                                         {"BOTMARK", 100, 100, 0xFFF0F0F0u},
                                         {"charview_left", 30, 30, kArrow},
                                         {"charview_right", 30, 30, kArrow},
                                         {"charview_left_on", 30, 30, kArrowOn},
                                         {"charview_right_on", 30, 30, kArrowOn},
                                         {"charview_item", 120, 30, 0xFF505050u},
                                         {"charview_panel", 200, 400, 0xC0102040u},
                                         {"bigcv_panel", 200, 600, 0xC0402010u},
                                         {"charview_hide", 50, 30, 0xFF606000u},
                                         {"charview_back", 50, 30, 0xFF600060u},
                                         {"charview_help", 50, 30, 0xFF006060u},
                                         {"charview_hide_on", 50, 30, 0xFFA0A000u},
                                         {"charview_back_on", 50, 30, 0xFFA000A0u},
                                         {"charview_help_on", 50, 30, 0xFF00A0A0u},
                                         {"charview_ax_l", 50, 40, 0xFF303030u},
                                         {"charview_ax_c", 50, 40, 0xFF303030u},
                                         {"charview_ax_r", 50, 40, 0xFF303030u},
                                         {"charview_ax_l_on", 50, 40, 0xFFF0F0F0u},
                                         {"charview_ax_c_on", 50, 40, 0xFFF0F0F0u},
                                         {"charview_ax_r_on", 50, 40, 0xFFF0F0F0u},
                                         {"charview_text", 100, 30, 0xFF204020u},
                                         {"charview_text_on", 100, 30, 0xFF40A040u},
                                         {"charview_text_onm", 100, 30, 0xFF60F060u},
                                         {"charview_TW", 700, 140, 0xFF302020u},
                                         {"charview_TW2", 700, 140, 0x00000000u}};
    return pictures;
  }

  // The state of the edited slot and the names shown, after a click on a code.
  struct Row {
    // The code that was clicked; `character`, `body` and `face` are read from the edited slot,
    // while `background` belongs to the whole page.
    int code;
    int32_t character, body, face, background;
    // A position that shows no sprite holds "", so a locked or "なし" choice is seen as an empty
    // name.
    std::vector<std::string> names;  // gCharacterNames of the positions shown
    // The defaulted `==` lets whole vectors of rows be compared in one EXPECT_EQ, and `PrintTo`
    // prints a row that differs field by field.
    bool operator==(const Row&) const = default;
  };
  friend void PrintTo(const Row& r, std::ostream* out) {
    *out << "code " << r.code << ": character " << r.character << " body " << r.body << " face "
         << r.face << " background " << r.background << " names";
    for (const std::string& name : r.names) *out << " [" << name << "]";
  }

  // The slot is `axis`, the standing position being edited.
  static Row State(int code) {
    const CharacterViewer& v = gCharacterViewer;
    size_t slot = static_cast<size_t>(v.axis);
    // `std::max` keeps a negative `gSpriteCount` from building the vector out of a reversed range.
    std::vector<std::string> names(gCharacterNames.begin(),
                                   gCharacterNames.begin() + std::max(gSpriteCount, 0));
    return {code, v.character[slot], v.body[slot], v.face[slot], v.background, names};
  }
  // A left click on the code's place, as the pointer finds it.
  static Row Press(int code) {
    // Checking `hovered` before the click catches a wrong `Where` point or a control that is not
    // shown. Such a press still clicks, and its row shows that nothing changed.
    PointAt(Where(code).first, Where(code).second);
    EXPECT_EQ(gViewScreen.hovered, code);
    HandleViewClick(1);
    return State(code);
  }
  static std::pair<int, int> Where(int code) {
    // Codes 120–127 are the four selector rows from SEL_Y and SEL_X, two codes per row: even codes
    // are the left arrow at x 605, odd codes the right arrow at x 765. Example: 125 gives k = 2
    // and an odd code, so (765, 185), the face row's right arrow.
    if (code >= 120 && code <= 127) {
      int k = (code - 120) / 2;
      return {code % 2 == 0 ? 605 : 765, 105 + 40 * k};
    }
    // 128–130 are the AXIS_BTN buttons at x 20, 80 and 140, 50 wide; each point sits 5 pixels
    // inside its button.
    if (code >= 128 && code <= 130) return {25 + 60 * (code - 128), 545};
    // 131 is the text-window switch inside TEXTWIN 600,300–700,330; 132 and 135 are the top and
    // bottom of the tall panel. Any other code, such as 136, falls to the panel's middle.
    if (code == 131) return {650, 310};
    if (code == 132) return {300, 50};
    if (code == 135) return {300, 550};
    return {300, 300};
  }

  // Whether the label holds any ink.
  static bool LabelInked(int row) {
    // Any pixel with a non-zero top (alpha) byte counts as ink.
    int width = 0;
    int height = 0;
    const uint32_t* pixels = GetSoftImagePixels(
        gCharacterViewer.labels[static_cast<size_t>(row)].image, &width, &height);
    for (int i = 0; i < width * height; ++i) {
      if (pixels[i] >> 24) return true;
    }
    return false;
  }

  // The message font, as the message window's tests set it up.
  void UseMessageFont() {
    // XDG_CONFIG_HOME is pointed into the stage folder before the atlas is built.
    setenv("XDG_CONFIG_HOME", (stage_.Path() / "config").c_str(), 1);
    gFontSettings = {};
    gFontSettings.name = Sjis("ＭＳ ゴシック");
    gFontMetrics.base_size = 20;
    gFontMetrics.cell_width = 32;
    gFontMetrics.cell_height = 42;
    // Two bytes for each of the 32 × 42 cell pixels, 2688 in all.
    gFontMetrics.slot_bytes = gFontMetrics.cell_width * gFontMetrics.cell_height * 2;
    BuildFontAtlas();
  }
  void TearDown() override {
    // The atlas is freed before the base fixture tears the stage down.
    gFontAtlas.Free();
    ViewScreenTest::TearDown();
  }
};
