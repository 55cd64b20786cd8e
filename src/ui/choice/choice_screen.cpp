/*
 * Builds and shows the SELECT screen: a column with one button per shown option of the current
 * choice table. StartChoice sizes the buttons from the sys_sel picture, places them, writes each
 * option's text twice (normal and hover colour), and switches to the choice scene. DrawChoices and
 * BlendChoiceImages then read gChoiceButtons, and EndChoice frees what StartChoice made. The frame
 * pictures in gChoiceButtonImages keep their soft images across EndChoice, so their graphs can be
 * rebuilt for the next choice.
 */
#include "ui/choice/choice_screen.h"

#include <string>

#include "common/message_state.h"
#include "common/routing.h"
#include "common/screen_origin.h"
#include "common/script_error.h"
#include "common/sjis.h"
#include "core/config/game_config.h"
#include "core/config/registry_settings.h"
#include "platform/draw.h"
#include "platform/graph.h"
#include "platform/input_state.h"
#include "platform/soft_image.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "stage/images/screen_capture.h"
#include "stage/images/soft_image_blend.h"
#include "stage/transitions/screen_transition.h"
#include "ui/choice/choice_buttons.h"
#include "ui/font/text_drawing.h"
#include "ui/message/message_clear.h"
#include "ui/save/save_rings.h"
#include "ui/window/system_parts.h"
#include "ui/window/system_picture.h"

namespace {

constexpr int CfgWindowY = 24;
constexpr int CfgChoiceCentreY = 192;
constexpr int CfgChoiceX = 193;
constexpr int CfgChoiceGap = 194;
constexpr int CfgChoiceTextY = 200;
constexpr int kDefaultGap = 20;
// The size of the frame that stands in for "sys_sel"; the buttons keep it even when no picture
// could be made, so that a click can still end the choice.
constexpr int kFallbackWidth = 500;
constexpr int kFallbackHeight = 40;
constexpr int kTextPitchExtra = 4;

struct ButtonSize {
  int width = kFallbackWidth;
  int height = kFallbackHeight;
};

// The graphs are remade from the frames' soft images before the size is read, so buttons can be
// shown again after EndChoice deleted the graphs.
ButtonSize MakeButtonGraphs() {
  ChoiceButtonImages& images = gChoiceButtonImages;
  RemakeGraph(images.normal);
  RemakeGraph(images.hovered);
  ButtonSize size;
  if (GetSoftImageSize(images.normal.image, &size.width, &size.height) != 0) {
    ReportScriptError(1, Sjis("選択肢の画像がない: sys_sel"),
                      "the choice buttons' picture sys_sel is missing; the buttons have no size");
    // Resets to the 500 by 40 default, so the buttons still get a clickable rectangle when the
    // picture is missing.
    size = {};
  }
  return size;
}

// Cell 192 wins when set; otherwise the column centres on half of cell 24 while the message window
// is visible, and on half the screen height when it is not.
int32_t CentreY() {
  if (gConfig[CfgChoiceCentreY] != 0) return gConfig[CfgChoiceCentreY];
  if (gSystemVariables[SysWindowVisible] != 0) return gConfig[CfgWindowY] / 2;
  return gScreenHeight / 2;
}

// Cells 193 and 194 keep what they were given when 0.
void FillLayoutCells(int width) {
  // These are written back into gConfig, so the first choice's result stays for later ones: with a
  // screen 800 wide and a button 500 wide, cell 193 becomes 150 for good.
  if (gConfig[CfgChoiceX] == 0) gConfig[CfgChoiceX] = (gScreenWidth - width) / 2;
  if (gConfig[CfgChoiceGap] == 0) gConfig[CfgChoiceGap] = kDefaultGap;
}

void WriteText(ImagePair& pair, const std::string& text, ButtonSize size, int cell) {
  FreeImagePair(pair);
  // Each text gets its own transparent picture the size of a button, drawn over the frame at the
  // same place; its row is cell 200, its pitch the font cell width plus 4, and its colour the
  // system variable `cell`.
  pair.image = MakeARGB8ColorSoftImage(size.width, size.height);
  FillSoftImage(pair.image, 0, 0, 0, 0);
  DrawCenteredTextToSoftImage(text, gConfig[CfgChoiceTextY],
                              gFontMetrics.cell_width + kTextPitchExtra, pair.image,
                              static_cast<uint32_t>(gSystemVariables[cell]));
  RemakeGraph(pair);
}

void LayOutButtons(const ChoiceTable& table, ButtonSize size) {
  FillLayoutCells(size.width);
  const int32_t centre = CentreY();
  const int32_t x = gConfig[CfgChoiceX];
  const int32_t step = size.height + gConfig[CfgChoiceGap];
  ChoiceButtons& choice = gChoiceButtons;
  choice.count = table.shown;
  for (int i = 0; i < choice.count; ++i) {
    ChoiceButton& button = choice.buttons[static_cast<size_t>(i)];
    const std::string& text = table.texts[static_cast<size_t>(i)];
    WriteText(button.text, text, size, SysChoiceColour);
    WriteText(button.hover_text, text, size, SysChoiceHoverColour);
    // Buttons sit one step apart, shifted up by half the column: with centre 240, height 40 and
    // gap 20 (step 60) and three buttons, y1 is 150, 210 and 270.
    button.y1 = centre + step * i - choice.count * step / 2;
    button.y2 = button.y1 + size.height;
    button.x1 = x;
    button.x2 = x + size.width;
  }
}

}  // namespace

void StartChoice() {
  ChoiceTable* table = CurrentChoiceTable();
  if (!table || table->shown <= 0 || table->shown > kMaxChoiceOptions) {
    PassOverEmptyChoice("SELECT");
    return;
  }
  // The speaker's name is cleared unless the name plate state is 1.
  if (gNamePlateState != 1) gSpeakerName.clear();
  StartTransition(2);
  LayOutButtons(*table, MakeButtonGraphs());
  gChoiceButtons.hovered = 0;
  if (gSettings[SettingMouseToButton] != 0) {
    const ChoiceButton& first = gChoiceButtons.buttons[0];
    // Buttons are kept in stage coordinates, so the screen origin is added; the extra 1 puts the
    // pointer inside the first button rather than on its edge.
    SetMousePoint(first.x1 + 1 + gScreenOriginX, first.y1 + 1 + gScreenOriginY);
  }
  gSceneMode = kSceneChoice;
  AutoSaveAtChoice();
}

void EndChoice() {
  ChoiceButtonImages& images = gChoiceButtonImages;
  DeleteGraph(images.normal.graph);
  DeleteGraph(images.hovered.graph);
  // Only the graphs go; the soft images stay for MakeButtonGraphs to remake, and -1 tells
  // DrawChoices the hover frame has no graph.
  images.normal.graph = images.hovered.graph = -1;
  ChoiceButtons& choice = gChoiceButtons;
  // Every button is freed, not only the first `count`, so no text is left over from an earlier,
  // longer choice.
  for (ChoiceButton& button : choice.buttons) {
    FreeImagePair(button.text);
    FreeImagePair(button.hover_text);
  }
  choice.count = 0;
  choice.hovered = 0;
  gChoiceCancelTarget = 0;
  if (gSettings[SettingKeepSkip] == 0) {
    gSkipMode = 0;
    gSystemVariables[SysSkipCopy] = 0;
  }
  ClearMessage();
}

void DrawChoices() {
  const ChoiceButtonImages& images = gChoiceButtonImages;
  const ChoiceButtons& choice = gChoiceButtons;
  for (int i = 0; i < choice.count; ++i) {
    const ChoiceButton& button = choice.buttons[static_cast<size_t>(i)];
    const bool hovered = choice.hovered == i + 1;
    const int frame =
        hovered && images.hovered.graph != -1 ? images.hovered.graph : images.normal.graph;
    const int x = button.x1 + gScreenOriginX;
    const int y = button.y1 + gScreenOriginY;
    DrawGraph(x, y, frame, 1);
    DrawGraph(x, y, hovered ? button.hover_text.graph : button.text.graph, 1);
  }
}

void BuildChoiceGraphs() {
  RemakeGraph(gChoiceButtonImages.normal);
  RemakeGraph(gChoiceButtonImages.hovered);
  for (int i = 0; i < gChoiceButtons.count; ++i) {
    ChoiceButton& button = gChoiceButtons.buttons[static_cast<size_t>(i)];
    RemakeGraph(button.text);
    RemakeGraph(button.hover_text);
  }
}

void BlendChoiceImages() {
  for (int i = 0; i < gChoiceButtons.count; ++i) {
    const ChoiceButton& button = gChoiceButtons.buttons[static_cast<size_t>(i)];
    // The capture is drawn without hover and without the screen origin, so each button is blended
    // at its stage coordinates.
    BlendSoftImage(gScreenCapture, button.x1, button.y1, gChoiceButtonImages.normal.image);
    BlendSoftImage(gScreenCapture, button.x1, button.y1, button.text.image);
  }
}
