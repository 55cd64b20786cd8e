/*
 * Runs the page-back overlay. EnterBacklogPageBack stores the interrupted scene in gPageBackState,
 * hides the face and shows the newest stored page. Each page shown from gBacklog redraws the
 * message text, the background with its zoom, the standing characters and the name plate, and
 * plays the page's first voice. The wheel and clicks move gBacklogPosition; LeaveBacklogPageBack
 * puts the stored scene back through ShowBacklogPage(kShowCurrentPage), clears skipping and
 * returns the menus to normal play.
 */
#include "ui/backlog/page_back.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "common/message_state.h"
#include "common/routing.h"
#include "core/config/param_text.h"
#include "core/input/input_globals.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "sound/sound_channels.h"
#include "stage/layers/background_layer.h"
#include "stage/layers/face_layer.h"
#include "stage/layers/layer_names.h"
#include "stage/layers/layer_records.h"
#include "stage/layers/standing_sprites.h"
#include "ui/backlog/backlog.h"
#include "ui/message/message_layout.h"
#include "ui/message/message_page.h"
#include "ui/message/message_reveal.h"
#include "ui/message/speaker_name.h"
#include "ui/screens/window_menu_states.h"

namespace {

// Passed to every LoadBackground and ShowSprites call here.
constexpr int kShownAtOnce = 4;
constexpr int kFaceTransition = 0;
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
constexpr int32_t kZoomArmed = 1;
constexpr int32_t kZoomToClear = 3;

int32_t& S(int cell) {
  return gSystemVariables[static_cast<size_t>(cell)];
}

uint32_t PageBackColour() {
  return static_cast<uint32_t>(S(SysBacklogPageColour));
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  for (size_t line_feed = text.find('\n'); line_feed != std::string_view::npos;
       line_feed = text.find('\n')) {
    lines.emplace_back(text.substr(0, line_feed));
    text.remove_prefix(line_feed + 1);
  }
  // A trailing line feed adds no empty last line: "a\n" gives {"a"}, while "a\n\nb" keeps the
  // empty middle line.
  if (!text.empty()) lines.emplace_back(text);
  return lines;
}

void ShowStoredBackground(const std::string& background) {
  // The stored background's fields are 0 the name, 1 the zoom, and 2 and 3 the centre. A zoom on
  // an unzoomed screen arms the zoom mode, while a mode already set is kept. No zoom with a mode
  // set asks for the mode to be cleared.
  if (GetParamNumber(background, 1) != 0) {
    if (S(SysBackgroundMode) == 0) S(SysBackgroundMode) = kZoomArmed;
    S(SysBackgroundZoom) = GetParamNumber(background, 1);
    S(SysBackgroundCentreX) = GetParamNumber(background, 2);
    S(SysBackgroundCentreY) = GetParamNumber(background, 3);
  } else if (S(SysBackgroundMode) != 0) {
    S(SysBackgroundMode) = kZoomToClear;
  }
  LoadBackground(GetParam(background, 0), kShownAtOnce);
}

void ShowCurrentBackground(const PageBackState& saved) {
  S(SysBackgroundZoom) = saved.zoom;
  S(SysBackgroundCentreX) = saved.centre_x;
  S(SysBackgroundCentreY) = saved.centre_y;
  // The mode changes only when its on or off state differs from the saved one.
  if (S(SysBackgroundMode) != 0 && saved.zoom_mode == 0) {
    S(SysBackgroundMode) = kZoomToClear;
  } else if (S(SysBackgroundMode) == 0 && saved.zoom_mode != 0) {
    S(SysBackgroundMode) = kZoomArmed;
  }
  LoadBackground(gBackgroundName, kShownAtOnce);
}

// Names go to the first five positions, later ones are left out; an item starting with a digit
// is the SPR line.
void ShowStoredCharacters(const std::string& characters) {
  // The leading comma makes the first item field 1: "A,3,B" reads A as a name, 3 as the SPR line
  // and B as the next name.
  const std::string items = characters.empty() ? characters : "," + characters;
  int32_t names = 0;
  // All five names are cleared first, so a page with fewer characters leaves the remaining slots
  // empty.
  for (size_t slot = 0; slot < kPageBackCharacters; ++slot) gCharacterNames[slot].clear();
  for (int n = 1;; ++n) {
    const std::string item = GetParamOrEol(items, n);
    if (item == "_EOL_") break;
    if (!item.empty() && item.front() >= '0' && item.front() <= '9') {
      gLastSprLine = ParseNumber(item);
    } else if (names < kPageBackCharacters) {
      gCharacterNames[static_cast<size_t>(names++)] = item;
    }
  }
  gSpriteCount = names;
  ShowSprites(kShownAtOnce);
}

void RestoreCharacters(const PageBackState& saved) {
  std::copy(saved.characters.begin(), saved.characters.end(), gCharacterNames.begin());
  gSpriteCount = saved.sprite_count;
}

// Laying out the positions would clear freely placed characters: those get their slots back.
void ShowCurrentCharacters(const PageBackState& saved) {
  RestoreCharacters(saved);
  if (saved.sprite_count != kFreePlacement) return ShowSprites(kShownAtOnce);
  std::copy(saved.slots.begin(), saved.slots.end(), gSpriteSlots.begin());
  ResolveSpriteSet();
}

void ShowStoredSpeaker(const std::string& speaker) {
  // Field 0 of the stored speaker is the name and field 1 is the first voice; only that voice is
  // played.
  const std::string first_voice = GetParam(speaker, 1);
  if (!first_voice.empty()) PlayVoice(first_voice);
  ShowSpeakerName(GetParam(speaker, 0), PageBackColour());
}

void ShowStoredPage(const BacklogPage& page) {
  RelayoutLinesInstant(PageBackColour(), SplitLines(page.text));
  ShowStoredBackground(page.background);
  ShowStoredCharacters(page.characters);
  ShowStoredSpeaker(page.speaker);
}

void ShowCurrentPage(const PageBackState& saved) {
  // The current page is laid out again in the colour saved on entry, not in the page-back colour.
  RelayoutLinesInstant(saved.text_colour, gPageLines);
  ShowCurrentBackground(saved);
  ShowCurrentCharacters(saved);
  ShowSpeakerName(saved.speaker_name, saved.text_colour);
  gSpeakerName = saved.speaker_name;
}

void SaveScene(PageBackState& saved) {
  saved.sprite_count = gSpriteCount;
  saved.background_name = gBackgroundName;
  saved.speaker_name = gSpeakerName;
  saved.face_name = gLayerNames.face;
  std::copy_n(gCharacterNames.begin(), kPageBackCharacters, saved.characters.begin());
  std::copy_n(gSpriteSlots.begin(), kPageBackCharacters, saved.slots.begin());
}

void StepNewer() {
  if (gBacklogPosition <= 1) return LeaveBacklogPageBack();
  --gBacklogPosition;
  ShowBacklogPage(kShowStoredPage);
}

}  // namespace

void EnterBacklogPageBack() {
  if (gSceneMode < kSceneScript || gSceneMode > kSceneClickMap) return;
  PageBackState& saved = gPageBackState;
  saved.text_colour = gTextColour;
  saved.last_spr_line = gLastSprLine;
  // The scene is saved before LoadFace clears the face, so face_name still holds it; the zoom
  // cells are saved before the first stored page can change them.
  UpdateMenuItemStates(kMenuModal);
  CompleteMessageReveal();
  gOverlayScreen = kOverlayBacklogPageBack;
  SaveScene(saved);
  LoadFace("", -1);
  gBacklogPosition = 1;
  S(SysWindowVisible) = 1;
  saved.zoom_mode = S(SysBackgroundMode);
  saved.zoom = S(SysBackgroundZoom);
  saved.centre_x = S(SysBackgroundCentreX);
  saved.centre_y = S(SysBackgroundCentreY);
  ShowBacklogPage(kShowStoredPage);
}

void ShowBacklogPage(int mode) {
  // Position 1 is the last entry of gBacklog: with 5 pages, position 1 is index 4 and position 5
  // is index 0. The range check covers both modes, so with an empty backlog the current page is
  // not shown either.
  const int64_t index = static_cast<int64_t>(gBacklog.size()) - gBacklogPosition;
  if (index < 0 || index >= static_cast<int64_t>(gBacklog.size())) return;
  if (mode == kShowStoredPage) {
    ShowStoredPage(gBacklog[static_cast<size_t>(index)]);
  } else {
    ShowCurrentPage(gPageBackState);
  }
}

void LeaveBacklogPageBack() {
  const PageBackState& saved = gPageBackState;
  RestoreCharacters(saved);
  // gBackgroundName is restored before ShowCurrentPage, which loads the background by that name;
  // the face is reloaded only if one was showing.
  gBackgroundName = saved.background_name;
  if (!saved.face_name.empty()) LoadFace(saved.face_name, kFaceTransition);
  ShowBacklogPage(kShowCurrentPage);
  gOverlayScreen = kOverlayNone;
  gSkipMode = 0;
  S(SysSkipCopy) = 0;
  UpdateMenuItemStates(kMenuNormalPlay);
  gLastSprLine = saved.last_spr_line;
  gTextColour = saved.text_colour;
}

void WheelBacklogPageBack() {
  if (gWheelDelta > 0) {
    // Stepping older stops at the oldest page: with 5 pages, position 5 stays.
    if (static_cast<int64_t>(gBacklog.size()) - gBacklogPosition <= 0) return;
    ++gBacklogPosition;
    ShowBacklogPage(kShowStoredPage);
  } else if (gWheelDelta < 0) {
    StepNewer();
  }
}

void ClickBacklogPageBack(int buttons) {
  // The right button wins over the left in the same mask.
  if (buttons & kRightButton) return LeaveBacklogPageBack();
  if (buttons & kLeftButton) StepNewer();
}
