/*
 * Plays a numbered JPG sequence over the game screen. StartFrameAnimation upper-cases the name and
 * drops ".MPG". It then probes how wide the frame numbers are, loads frame 1, plays the sound of
 * that name and records the start time. On each drawing, StepFrameAnimation works out the frame
 * due from the elapsed milliseconds and gAnimRate, loads it when it changed and draws it
 * stretched. When a frame is missing, EndFrameAnimation sets gAnimRate to 0 and puts the menu
 * items back.
 */
#include "stage/movies/frame_animation.h"

#include <cstdint>
#include <cstdio>

#include "common/moving_pictures.h"
#include "common/screen_origin.h"
#include "common/script_error.h"
#include "common/sjis.h"
#include "core/config/game_config.h"
#include "core/ui_calls.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/graph.h"
#include "sound/sound_channels.h"
#include "stage/layers/effect_hold.h"
#include "stage/movies/anim_state.h"

namespace {

constexpr int kMaxDigits = 5;
constexpr int kMenuWhileAnimating = 3;

// Frame `number` of the sequence at the given width: unpadded for width 1, else zero-padded.
std::string FramePath(const std::string& base, int digits, int64_t number) {
  char text[32];
  // Example: digits 3 and number 7 give "007.JPG"; digits 1 gives "7.JPG".
  std::snprintf(text, sizeof text, "%0*lld.JPG", digits, static_cast<long long>(number));
  return "zt_jpg\\" + base + text;
}

// The width whose frame 10^(width-1), unpadded, exists: 1 for "1", 2 for "10" and so on.
int ProbeDigits(const std::string& base) {
  int64_t number = 1;
  // Probes 1, 10, 100, 1000 and 10000 unpadded: if "100.JPG" is the first found, the width is 3,
  // so frame 1 is "001.JPG".
  for (int digits = 1; digits <= kMaxDigits; ++digits, number *= 10) {
    int graph = LoadGraph(FramePath(base, 1, number));
    if (graph != -1) {
      DeleteGraph(graph);
      return digits;
    }
  }
  return 0;
}

void EndFrameAnimation() {
  gAnimRate = 0;
  SettleEffectRunning();
  gUiCalls.UpdateMenuItemStates(0);
}

// Loads frame index `frame` into the frame graph; false when it is missing.
bool LoadFrame(int32_t frame) {
  FrameAnimation& anim = gFrameAnimation;
  DeleteGraph(anim.frame_graph);
  // Frame index 0 is file number 1.
  anim.frame_graph = LoadGraph(FramePath(anim.base, anim.digits, int64_t{frame} + 1));
  return anim.frame_graph != -1;
}

int DrawFrame() {
  return DrawExtendGraph(gScreenOriginX, gScreenOriginY, gScreenOriginX + gScreenWidth,
                         gScreenOriginY + gScreenHeight, gFrameAnimation.frame_graph, 0);
}

}  // namespace

void StartFrameAnimation(const std::string& name) {
  if (gStartFrameAnimationTestHook) return gStartFrameAnimationTestHook(name);
  std::string n = ToUpperAscii(name);
  size_t extension = n.find(".MPG");
  if (extension != std::string::npos) n.erase(extension, 4);
  FrameAnimation& anim = gFrameAnimation;
  anim.base = n;
  // An empty name stops the animation; with a rate of 0 only the base name is stored.
  if (n.empty()) gAnimRate = 0;
  if (gAnimRate == 0) return;
  anim.digits = ProbeDigits(n);
  if (anim.digits == 0) {
    ReportScriptError(1, "ANIM:" + name + Sjis(" がない"),
                      "no first frame " + FramePath(n, 1, 1) + " (nor " + FramePath(n, 1, 10) +
                          ", ...) in zt_jpg.zlk");
    // Width 1 is put back so later paths still format.
    anim.digits = 1;
    gAnimRate = 0;
    return;
  }
  anim.frame = 0;
  if (!LoadFrame(0)) {
    gAnimRate = 0;
    return;
  }
  PlaySoundEffect(anim.base);
  SettleEffectRunning();
  gUiCalls.UpdateMenuItemStates(kMenuWhileAnimating);
  anim.start = static_cast<uint32_t>(GetNowCount());
}

bool StepFrameAnimation() {
  if (gStepFrameAnimationTestHook) return gStepFrameAnimationTestHook();
  FrameAnimation& anim = gFrameAnimation;
  // Unsigned subtraction keeps elapsed right across a wrap of the clock. Example: rate 15 and 2000
  // ms elapsed make frame index 30 (file 31) due.
  uint32_t elapsed = static_cast<uint32_t>(GetNowCount()) - anim.start;
  int64_t due = int64_t{elapsed} * gAnimRate / 1000;
  if (due != anim.frame) {
    anim.frame = static_cast<int32_t>(due);
    if (!LoadFrame(anim.frame)) {
      EndFrameAnimation();
      return false;
    }
  }
  // A rebuild of the graphs took the frame's graph: it is loaded again.
  if (DrawFrame() == -1) {
    if (!LoadFrame(anim.frame)) {
      EndFrameAnimation();
      return false;
    }
    DrawFrame();
  }
  return true;
}

void DeleteAnimFrameGraph() {
  DeleteGraph(gFrameAnimation.frame_graph);
  gFrameAnimation.frame_graph = -1;
}
