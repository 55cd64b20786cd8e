/*
 * Loads the system pictures in a fixed order. First come the quick buttons, the window parts
 * picture with a grey fallback, the click-wait strip and the name plate. Then come the eleven
 * backlog parts without graphs, the choice buttons, and a blank name canvas. Finally the window is
 * switched to the normal kind and the message is cleared.
 */
#include "ui/window/system_parts.h"

#include <array>
#include <string_view>

#include "common/message_window.h"
#include "core/config/game_config.h"
#include "core/pictures/graphic_lookup.h"
#include "platform/soft_image.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "ui/message/message_clear.h"
#include "ui/window/nine_slice_frame.h"
#include "ui/window/quick_buttons.h"
#include "ui/window/system_picture.h"
#include "ui/window/text_window_kind.h"

namespace {

constexpr int CfgNameCanvasWidth = 47;
constexpr int CfgNameCanvasHeight = 48;
constexpr int CfgClickWaitFrames = 86;
constexpr int kPlainPartsSize = 48;
constexpr int kChoiceFrameWidth = 500;
constexpr int kChoiceFrameHeight = 40;

constexpr std::array<std::string_view, kBacklogPartCount> kBacklogPartNames = {
    "sys_bl_bar", "sys_bl_cur", "sys_bl_up1",  "sys_bl_up2",  "sys_bl_down1", "sys_bl_down2",
    "sys_bl_vr1", "sys_bl_vr2", "sys_bl_end1", "sys_bl_end2", "sys_bl_line"};

// A grey box stands in for a missing parts picture, and for one too small to cut into thirds.
void LoadWindowParts() {
  int& parts = gTextWindowImages.parts_image;
  DeleteSoftImage(parts);
  parts = LoadGraphicFlagged("win_parts");
  int width = 0;
  int height = 0;
  // The picture is kept only when its size reads (0 returned) and both sides are at least 3, so it
  // can be cut into thirds.
  if (GetSoftImageSize(parts, &width, &height) == 0 && width >= 3 && height >= 3) return;
  DeleteSoftImage(parts);
  parts = MakeARGB8ColorSoftImage(kPlainPartsSize, kPlainPartsSize);
  // The fallback is a 48 by 48 box filled with 64, 64, 64, 128.
  FillSoftImage(parts, 64, 64, 64, 128);
}

void LoadClickWaitStrip() {
  TextWindowImages& images = gTextWindowImages;
  FreeImagePair(images.click_wait);
  images.click_wait_frame_width = 0;
  images.click_wait_frame_height = 0;
  const int32_t frames = gConfig[CfgClickWaitFrames];
  // With no frame count configured the strip is not loaded, and its frame size stays 0.
  if (frames == 0) return;
  LoadExpectedImagePair(images.click_wait, "sys_clickw", true);
  int width = 0;
  int height = 0;
  if (GetSoftImageSize(images.click_wait.image, &width, &height) != 0) return;
  // Frames lie side by side: a 240-wide strip of 8 frames gives frames 30 wide.
  images.click_wait_frame_width = width / frames;
  images.click_wait_frame_height = height;
}

void LoadChoiceButtons() {
  ChoiceButtonImages& choice = gChoiceButtonImages;
  if (!LoadImagePair(choice.normal, "sys_sel", false)) {
    // Without sys_sel a 500 by 40 frame is built; its graph is left for the choice screen.
    choice.normal.image = BuildNineSliceFrame(kChoiceFrameWidth, kChoiceFrameHeight);
  }
  LoadImagePair(choice.hovered, "sys_sel2", false);
}

void MakeNameCanvas() {
  ImagePair& canvas = gTextWindowImages.name_canvas;
  FreeImagePair(canvas);
  // The canvas is sized from config cells 47 and 48 and filled with zeros before its graph is
  // made.
  canvas.image = MakeARGB8ColorSoftImage(gConfig[CfgNameCanvasWidth], gConfig[CfgNameCanvasHeight]);
  FillSoftImage(canvas.image, 0, 0, 0, 0);
  RemakeGraph(canvas);
}

}  // namespace

void LoadSystemParts() {
  LoadQuickButtons();
  LoadWindowParts();
  LoadClickWaitStrip();
  LoadImagePair(gTextWindowImages.name_plate, "sys_np", true);
  for (size_t i = 0; i < kBacklogPartCount; ++i) {
    LoadImagePair(gBacklogParts[i], kBacklogPartNames[i], false);
  }
  LoadChoiceButtons();
  MakeNameCanvas();
  // SetTextWindowKind returns early when the kind is unchanged, so writing -1 first makes the next
  // call load the normal window even if it was already recorded.
  gSystemVariables[SysSaveWindowKind] = -1;
  SetTextWindowKind(kNormalWindow);
  ClearMessage();
}
