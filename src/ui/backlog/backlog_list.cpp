/*
 * Opens, draws and closes the backlog list screen. OpenBacklogList loads the backdrop and the part
 * sizes, makes the canvas and wraps gBacklog into gBacklogRows, then builds the graphs and renders
 * the page. RenderBacklogPage redraws the canvas for the current gBacklogPosition, fills
 * gBacklogRowVoices with the voices of the visible rows and places the scroll knob.
 * CloseBacklogList frees what opening made, clears the rows and voices and returns the menus to
 * normal play.
 */
#include "ui/backlog/backlog_list.h"

#include <algorithm>

#include "common/message_state.h"
#include "common/message_window.h"
#include "common/routing.h"
#include "core/config/game_config.h"
#include "platform/graph.h"
#include "platform/soft_image.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "sound/sound_channels.h"
#include "stage/images/soft_image_copy.h"
#include "ui/backlog/backlog.h"
#include "ui/backlog/backlog_rows.h"
#include "ui/definitions/system_definitions.h"
#include "ui/font/text_drawing.h"
#include "ui/screens/window_menu_states.h"
#include "ui/window/system_parts.h"
#include "ui/window/system_picture.h"

namespace {

constexpr int kOpenSound = 5;
constexpr int kCloseSound = 6;
constexpr int32_t kBattleSaveControl = 3;
constexpr int32_t kDefaultRowPitch = 40;
// Taken off the canvas height before it is divided by the row pitch.
constexpr int32_t kCanvasMargin = 20;
// The rule before a speaker row is copied this many pixels below the top of the previous row.
constexpr int32_t kRuleOffset = 16;
// The parts with a graph of their own; the rule is only copied into the canvas.
constexpr int kDrawnPartCount = kPartRule;

int32_t Cfg(int cell) {
  return gConfig[static_cast<size_t>(cell)];
}

PictureSize SizeOf(int image) {
  PictureSize size;
  GetSoftImageSize(image, &size.width, &size.height);
  return size;
}

// BLOG_DARK's colour needs no picture: it is drawn as a fill.
void MakeBackdrop(BacklogListState& list) {
  // An alpha of 0 means there is no BLOG_DARK colour, so the sys_bl_base picture serves as the
  // backdrop; otherwise no backdrop picture is kept.
  if (gSystemDefs.backlog_backdrop.alpha == 0) {
    LoadExpectedImagePair(list.backdrop, "sys_bl_base", false);
  } else {
    FreeImagePair(list.backdrop);
  }
}

void TakeSizes(BacklogListState& list) {
  // A non-zero button type takes the button size from the sys_bl_om overlay; type 0 takes it from
  // the up part's image.
  if (gSystemDefs.backlog_button_type != 0) {
    LoadExpectedImagePair(list.overlay, "sys_bl_om", false);
    list.button = SizeOf(list.overlay.image);
  } else {
    list.button = SizeOf(gBacklogParts[kPartUp].image);
  }
  list.knob = SizeOf(gBacklogParts[kPartKnob].image);
  list.voice_button = SizeOf(gBacklogParts[kPartVoice].image);
}

// The speaker row's name, and its voices on its own row and the rows below it.
void RenderSpeakerRow(const std::string& row, int32_t i, int32_t pitch) {
  const SpeakerRow speaker = ParseSpeakerRow(row);
  // The rows at i = 0 and 1 get no rule; with a pitch of 40, row 3's rule goes at y = 96.
  if (i > 1) {
    CopySoftImage(gBacklogList.canvas.image, 0, (i - 1) * pitch + kRuleOffset,
                  gBacklogParts[kPartRule].image);
  }
  if (!speaker.name.empty()) {
    DrawColoredTextToSoftImage(speaker.name, 0, i * pitch,
                               static_cast<uint32_t>(gSystemVariables[SysBacklogNameColour]),
                               gBacklogList.canvas.image, Cfg(CfgCharPitch));
  }
  // Voice k goes to row i + k, and voices past the end of gBacklogRowVoices are dropped.
  for (size_t k = 0; k < speaker.voices.size(); ++k) {
    const size_t row_index = static_cast<size_t>(i) + k;
    if (row_index >= gBacklogRowVoices.size()) break;
    gBacklogRowVoices[row_index] = speaker.voices[k];
  }
}

}  // namespace

void OpenBacklogList() {
  // Returns before any state changes when SysSaveControl is 3.
  if (gSystemVariables[SysSaveControl] == kBattleSaveControl) return;
  UpdateMenuItemStates(kMenuModal);
  PlaySystemSound(kOpenSound);
  gOverlayScreen = kOverlayBacklogList;
  // Position 1 shows the newest rows at the bottom.
  gBacklogPosition = 1;
  BacklogListState& list = gBacklogList;
  list.hover = kBacklogHoverNone;
  list.dragging = false;
  MakeBackdrop(list);
  // The canvas is freed and made again at the configured size each time the list opens.
  FreeImagePair(list.canvas);
  list.canvas.image =
      MakeARGB8ColorSoftImage(Cfg(CfgBacklogCanvasWidth), Cfg(CfgBacklogCanvasHeight));
  TakeSizes(list);
  // A pitch of 0 in the config becomes 40, which also keeps the division below from being by zero.
  if (Cfg(CfgBacklogRowPitch) == 0) gConfig[CfgBacklogRowPitch] = kDefaultRowPitch;
  // For example, a canvas height of 500 and a pitch of 40 give (500 - 20) / 40 = 12 rows, capped
  // so that each visible row has a voice slot.
  list.visible_rows =
      std::clamp((Cfg(CfgBacklogCanvasHeight) - kCanvasMargin) / Cfg(CfgBacklogRowPitch), 0,
                 kBacklogRowVoiceCount);
  // The rows are wrapped again from the whole backlog on each opening.
  gBacklogRows =
      BuildBacklogRows(gBacklog, BacklogRowWidth(Cfg(CfgBacklogCanvasWidth), gTextWindowSize.pitch),
                       Cfg(CfgBacklogBlankRows));
  // RenderBacklogPage replaces the canvas graph made here once it has drawn the rows.
  BuildBacklogListGraphs();
  RenderBacklogPage();
}

void CloseBacklogList() {
  PlaySystemSound(kCloseSound);
  BacklogListState& list = gBacklogList;
  FreeImagePair(list.backdrop);
  FreeImagePair(list.canvas);
  FreeImagePair(list.overlay);
  // Only the parts before the rule have graphs to delete; their soft images stay loaded.
  for (int part = 0; part < kDrawnPartCount; ++part) {
    ImagePair& pair = gBacklogParts[static_cast<size_t>(part)];
    DeleteGraph(pair.graph);
    pair.graph = -1;
  }
  list.dragging = false;
  list.hover = kBacklogHoverNone;
  // Closing the list also stops skip mode.
  gSkipMode = 0;
  gOverlayScreen = kOverlayNone;
  UpdateMenuItemStates(kMenuNormalPlay);
  gBacklogRows.clear();
  gBacklogRows.shrink_to_fit();
  gBacklogRowVoices.fill({});
}

void RenderBacklogPage() {
  BacklogListState& list = gBacklogList;
  // The graph is made again below: let it go first, so that clearing the canvas does not copy it.
  DeleteGraph(list.canvas.graph);
  list.canvas.graph = -1;
  FillSoftImage(list.canvas.image, 0, 0, 0, 0);
  const int32_t count = static_cast<int32_t>(gBacklogRows.size());
  const int32_t visible = list.visible_rows;
  // The index of the top visible row: with 100 rows and 12 visible, position 1 gives 88 (rows
  // 88..99), and position 89 or more gives 0.
  const int32_t first = std::max(count + 1 - visible - gBacklogPosition, 0);
  const int32_t pitch = Cfg(CfgBacklogRowPitch);
  gBacklogRowVoices.fill({});
  // With fewer rows than fit, the rest of the canvas stays cleared.
  for (int32_t i = 0; i < visible && first + i < count; ++i) {
    const std::string& row = gBacklogRows[static_cast<size_t>(first + i)];
    if (!row.empty() && row.front() == kSpeakerRowMark) {
      RenderSpeakerRow(row, i, pitch);
    } else {
      DrawColoredTextToSoftImage(row, 0, i * pitch,
                                 static_cast<uint32_t>(gSystemVariables[SysBacklogNameColour]),
                                 list.canvas.image, Cfg(CfgCharPitch));
    }
  }
  RemakeGraph(list.canvas);
  // The knob scales first over the scrollable range onto the track: a track of 300 with 100 rows,
  // 12 visible and first at 44 gives 300 x 44 / 88 = 150; the product is taken in 64 bits.
  const int32_t track = Cfg(CfgBacklogTrackEnd) - Cfg(CfgBacklogTrackTop);
  list.knob_offset =
      count > visible ? static_cast<int32_t>(int64_t{track} * first / (count - visible)) : 0;
}

void BuildBacklogListGraphs() {
  BacklogListState& list = gBacklogList;
  // The overlay is only loaded when the button type is non-zero, so only then does it get a graph.
  if (gSystemDefs.backlog_button_type != 0) RemakeGraph(list.overlay);
  for (int part = 0; part < kDrawnPartCount; ++part) {
    RemakeGraph(gBacklogParts[static_cast<size_t>(part)]);
  }
  RemakeGraph(list.backdrop);
  RemakeGraph(list.canvas);
}
