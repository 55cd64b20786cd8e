#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "common/routing.h"
#include "common/window_menu_names.h"
#include "core/config/game_config.h"
#include "core/loop/frame_loop.h"
#include "extras/staff_roll/staff_roll.h"
#include "extras/staff_roll/staff_roll_state.h"
#include "platform/graph.h"
#include "platform/soft_image.h"
#include "platform/window_menu.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "sound/music.h"
#include "stage/images/cached_image_holds.h"
#include "stage/images/image_cache.h"
#include "ui/font/text_drawing.h"
#include "ui/screens/window_menu_states.h"

namespace {

// The compiler writes 40 for a height of 0, but only the low byte of the source's number: a
// multiple of 256 or a hand-made record still brings 0, which would divide by zero.
constexpr int kDefaultLineHeight = 40;
// Lines start on this line whatever the screen's height.
constexpr int kLineStartY = 600;
constexpr int kLineMargin = 20;
constexpr int kPitchInset = 2;
constexpr int kMusicFadeRate = 4;

void EnableMaximise(bool enable) {
  SetMenuItemEnable_Name(WindowMenuItemNames().maximise, enable);
}

int LineWidth(const std::string& text) {
  int64_t width = static_cast<int64_t>(text.size()) * gConfig[CfgCharPitch] / 2 + kLineMargin;
  return static_cast<int>(std::min<int64_t>(width, std::numeric_limits<int>::max()));
}

void MakeLine(StaffRollLine& line, const std::string& text) {
  int width = LineWidth(text);
  line.image = MakeARGB8ColorSoftImage(width, gStaffRoll.line_height);
  FillSoftImage(line.image, 0, 0, 0, 0);
  DrawTextToSoftImage(text, 0, 0, line.image, gConfig[CfgCharPitch] - kPitchInset);
  line.graph = CreateGraphFromSoftImage(line.image);
  line.x = gStaffRoll.x - width / 2;
  line.y = kLineStartY;
  line.alpha = 1;
}

}  // namespace

void StartStaffRoll(int x, int interval, int line_height) {
  DeleteStaffRollPictures();
  StaffRoll& roll = gStaffRoll;
  gSystemVariables[SysWindowVisible] = 0;
  roll.x = x;
  roll.interval = interval * 10;
  roll.line_height = line_height == 0 ? kDefaultLineHeight : line_height;
  gStaffRollNeedsLine = 1;
  roll.position = 0;
  roll.active = 0;
  roll.timer = 0;
  roll.ring_size = std::min(StaffRoll::kMaxLines, gScreenHeight / roll.line_height + 10);
  gSceneMode = kSceneStaffRoll;
  gSystemVariables[SysBgmOnce] = 1;
  roll.fast = 0;
  roll.closing = 0;
  roll.frozen = 0;
  EnableMaximise(false);
  RefreshMenuItemStates();
}

void AddStaffRollLine(const std::string& text) {
  StaffRoll& roll = gStaffRoll;
  gStaffRollNeedsLine = 0;
  if (roll.closing != 0) return;
  roll.position = (roll.position + 1) % roll.ring_size;
  StaffRollLine& line = roll.ring[roll.position];
  DeleteStaffRollLine(line);
  if (!text.empty()) MakeLine(line, text);
}

void SetStaffRollBackground(const std::string& name) {
  StaffRoll& roll = gStaffRoll;
  roll.active = 1 - roll.active;
  StaffRollLayer& layer = roll.layers[roll.active];
  int image = LoadImageCached(name, nullptr, nullptr);
  // Held before the old one is let go: the same picture may come back.
  HoldCachedImage(image);
  ReleaseCachedImage(layer.image);
  layer.image = image;
  DeleteGraph(layer.graph);
  layer.graph = CreateGraphFromSoftImage(image);
  layer.alpha = 0;
}

void FreezeStaffRoll() {
  gStaffRoll.frozen = 1;
}

// The lines' pictures and the backgrounds stay until the fade has ended, so that a rebuild
// during the fade can make their graphs again.
void EndStaffRoll() {
  gStaffRoll.closing = 1;
  StartBgmFadeOut(kMusicFadeRate);
  EnableMaximise(true);
}
