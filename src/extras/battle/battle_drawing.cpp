/*
 * Draws one battle frame and, unless a manpu animation holds play, advances the battle. DrawBattle
 * paints the background, portraits, bars and buttons every frame; while gManpuHold is set it adds
 * only the bullets and the manpus. Otherwise it first settles any ending, then runs the pending
 * ticks: StepBattle, charge gain or drain, and usable specials. After that it draws the guard
 * effect, bullets, blockers, the charging overlay and the hit flashes. Positions are in battle
 * space and are moved by gScreenOriginX/Y when drawn.
 */
#include "extras/battle/battle_drawing.h"

#include <algorithm>
#include <cstdint>

#include "common/routing.h"
#include "common/screen_origin.h"
#include "core/loop/frame_clock.h"
#include "extras/battle/battle_play.h"
#include "extras/battle/battle_resources.h"
#include "extras/battle/battle_setup.h"
#include "extras/battle/battle_sounds.h"
#include "extras/battle/battle_state.h"
#include "platform/draw.h"
#include "script/variables.h"
#include "stage/manpu/manpu_definition.h"
#include "stage/manpu/manpu_drawing.h"

namespace {

constexpr int32_t kGaugeX = 19;
constexpr int32_t kGaugeBottom = 626;
constexpr int32_t kGaugeHeight = 411;
constexpr int32_t kGaugeWidth = 32;
constexpr int32_t kBarWidth = 357;
constexpr int32_t kBarHeight = 26;
constexpr int32_t kBarY = 24;
constexpr int32_t kPlayerBarX = 38;
constexpr int32_t kEnemyBarX = 629;
constexpr int32_t kPlateLeftX = 72;
constexpr int32_t kPlateRightX = 700;
constexpr int32_t kPlateY = 61;
constexpr int32_t kGuardX = 70;
constexpr int32_t kGuardY = 160;
constexpr int32_t kProgressWidth = 100;
constexpr uint16_t kResultCell = 100;
constexpr int kVoiceChargeFull = 14;

enum ButtonLook { kNormal = 0, kUnavailable = 1, kHovered = 2, kActive = 3 };

// The origin is added here, so callers pass battle coordinates. The background passes trans 0 to
// draw opaque.
void Draw(int32_t x, int32_t y, int graph, int trans = 1) {
  DrawGraph(x + gScreenOriginX, y + gScreenOriginY, graph, trans);
}

void DrawRect(int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w, int32_t h, int graph) {
  DrawRectGraph(x + gScreenOriginX, y + gScreenOriginY, sx, sy, w, h, graph, 1);
}

void Alpha(int32_t alpha) {
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, alpha);
}

// Bit 3 of the frame counter: on for 8 frames, off for 8.
bool BlinkOn() {
  return (gFrameCounter & 8) != 0;
}

// Multiplies in 64 bits before dividing: charge 50 of 100 on a 411-pixel gauge gives 205. Playable
// refuses the maxima of 0 or less that these divisions use.
int32_t Scaled(int64_t value, int64_t numerator, int64_t denominator) {
  return static_cast<int32_t>(value * numerator / denominator);
}

void DrawBase() {
  const BattleImages& images = gBattleImages;
  Draw(0, 0, images.background.graph, 0);
  Draw(0, 0, images.portraits.graph);
  Draw(0, 0, images.frame.graph);
  Draw(kPlateLeftX, kPlateY, images.plate_left.graph);
  Draw(kPlateRightX, kPlateY, images.plate_right.graph);
}

// The enemy HP at or under which the finisher can be used.
int64_t FinisherHp() {
  const BattleDefinition& d = gBattleDefinition;
  // The finisher's power is read as a percent of the enemy's maximum: 20 of 1000 gives 200.
  return int64_t{d.enemy_hp_max} * d.specials[kFinisherSpecial].power / 100;
}

void DrawBars() {
  const BattleDefinition& d = gBattleDefinition;
  const BattlePlay& play = gBattlePlay;
  const int32_t h = Scaled(play.charge, kGaugeHeight, d.charge_max);
  // The gauge fills from its bottom: with h 205, image rows 206 onward are drawn from y 421.
  DrawRect(kGaugeX, kGaugeBottom - h, 0, kGaugeHeight - h, kGaugeWidth, h,
           gBattleImages.gauge.graph);
  // The player bar blinks once HP is at or below an eighth of its maximum.
  if (play.player_hp > d.player_hp_max / 8 || BlinkOn()) {
    DrawRect(kPlayerBarX, kBarY, 0, 0, Scaled(play.player_hp, kBarWidth, d.player_hp_max),
             kBarHeight, gBattleImages.hp_left.graph);
  }
  int32_t w = Scaled(play.enemy_hp, kBarWidth, d.enemy_hp_max);
  // While any enemy HP remains, at least 2 pixels of the bar stay visible.
  if (play.enemy_hp != 0) w = std::max(w, 2);
  // The enemy bar blinks once its HP is within the finisher's reach.
  if (play.enemy_hp > FinisherHp() || BlinkOn()) {
    DrawRect(kEnemyBarX, kBarY, 0, 0, w, kBarHeight, gBattleImages.hp_right.graph);
  }
}

int ButtonLookOf(int i) {
  const BattlePlay& play = gBattlePlay;
  // While a special runs, only its button looks active and the rest look unavailable. The guard
  // needs charge, the others use usable[i - 1], and hovered counts from 1.
  if (play.special_button != 0) return play.special_button == i ? kActive : kUnavailable;
  if (i == 0 ? play.charge == 0 : play.usable[static_cast<size_t>(i) - 1] == 0) {
    return kUnavailable;
  }
  return play.hovered == i + 1 ? kHovered : kNormal;
}

void DrawButtons() {
  const BattlePlay& play = gBattlePlay;
  for (int i = 0; i < kBattleButtons; ++i) {
    const BattleRect& at = gBattleDefinition.buttons[static_cast<size_t>(i)];
    const auto& looks = gBattleImages.buttons[static_cast<size_t>(i)];
    const int look = ButtonLookOf(i);
    Draw(at.left, at.top, looks[static_cast<size_t>(look)].graph);
    if (look != kActive || play.special_ticks == 0 || play.special_duration == 0) continue;
    // Covers the top rows with the unavailable look while the special runs: ticks 30 of 120 cover
    // 75 rows.
    const int32_t p = 100 - Scaled(play.special_ticks, 100, play.special_duration);
    DrawRect(at.left, at.top, 0, 0, kProgressWidth, p, looks[kUnavailable].graph);
  }
}

// True when the battle ended or its win animation started: nothing more this frame.
bool EndStates() {
  // A used finisher turns into a win and starts the win animation. The win itself is settled on a
  // later frame that reaches this switch.
  BattlePlay& play = gBattlePlay;
  switch (play.end) {
    case kBattleFinisherUsed:
      play.end = kBattleWon;
      SetManpu(gBattleDefinition.win_animation, 0, 0);
      return true;
    case kBattleWon:
      // Result cell V[100]: 1 for a win, 2 for a loss.
      gVarV[kResultCell] = 1;
      EndBattle();
      return true;
    case kBattleLost:
      gVarV[kResultCell] = 2;
      EndBattle();
      return true;
    default:
      return false;
  }
}

void UpdateUsable() {
  const BattleDefinition& d = gBattleDefinition;
  BattlePlay& play = gBattlePlay;
  // Specials become usable by charge percent: charge 30 of 120 is 25, enough for a need of 25 or
  // less. The finisher also needs enemy HP at or under FinisherHp.
  const int64_t percent = int64_t{play.charge} * 100 / d.charge_max;
  for (size_t k = 0; k < kBattleSpecials; ++k) {
    play.usable[k] = percent >= d.specials[k].need;
  }
  if (play.enemy_hp > FinisherHp()) {
    play.usable[kFinisherSpecial] = 0;
  }
}

void RunTicks() {
  BattlePlay& play = gBattlePlay;
  // One tick per frame plus the frames that fell behind, so play keeps pace when frames drop.
  play.ticks += 1 + gFramesBehind;
  while (play.ticks > 0) {
    --play.ticks;
    StepBattle();
    if (play.charge_mode == kCharging) {
      play.charge = std::min(play.charge + 1, gBattleDefinition.charge_max);
    } else if (play.charge_mode == kGuarding) {
      --play.charge;
    }
    // A drain below zero clamps the charge and ends the guard.
    if (play.charge < 0) {
      play.charge = 0;
      play.guard = 0;
    }
    UpdateUsable();
    // The guard counts up while it is on, which picks the guard effect's frame (guard / 2) % 4 +
    // 1.
    if (play.guard != 0) ++play.guard;
  }
}

void DrawBlocker(const Blocker& k) {
  const int32_t x = k.x + gScreenOriginX;
  const int32_t y = k.y + gScreenOriginY;
  // Effect frames count from 1: a timer of 40 picks frame 3.
  const int turning = BattleEffectGraph(BattleEffect::k201, k.timer / 17 + 1);
  switch (k.state) {
    case kBlockerPlaced:
    case kBlockerBroken:
    case kBlockerSent:
      DrawRotaGraph(x, y, 1.0, k.angle, turning, 1);
      break;
    case kBlockerBand:
      // Draw adds the origin itself, so these take k.x and k.y, not the x and y already moved for
      // DrawRotaGraph.
      Draw(100, k.y - 150, BattleEffectGraph(BattleEffect::k206, k.timer / 17 + 1));
      break;
    case kBlockerBurst:
      Draw(k.x - 96, k.y - 96, BattleEffectGraph(BattleEffect::k207, k.timer / 16 + 1));
      break;
    case kBlockerDouble:
      DrawRotaGraph(x, y - 50, 1.0, k.angle, turning, 1);
      DrawRotaGraph(x, y + 50, 1.0, k.angle, turning, 1);
      break;
    default:
      break;
  }
}

// charge_full is cleared whenever charge drops below the maximum, so the full voice plays once per
// time it is reached. Voice set 2 alternates voices 14 and 15 by blocker_counter.
void NoteChargeFull() {
  BattlePlay& play = gBattlePlay;
  if (play.charge < gBattleDefinition.charge_max) play.charge_full = 0;
  if (play.charge != gBattleDefinition.charge_max || play.charge_full != 0) return;
  play.charge_full = 1;
  PlayBattleVoice(gBattleDefinition.player_voices == 2 ? kVoiceChargeFull + play.blocker_counter % 2
                                                       : kVoiceChargeFull);
}

// Alpha is counter × 32, capped at 255, and the counter drops by one per drawn frame: a player
// flash of 10 stays at 255 for three frames, then fades.
void DrawFlash(int32_t& counter, int32_t x, int graph) {
  if (counter == 0) return;
  Alpha(static_cast<int32_t>(std::min<int64_t>(255, int64_t{counter} * 32)));
  Draw(x, 0, graph);
  --counter;
}

// Kinds 3 and 4 fade out and back in over the intangible end of their cycle.
int32_t BulletAlpha(const Bullet& b) {
  const int32_t c = b.cycle - b.wave;
  const int32_t a = b.phase;
  if ((b.kind != 3 && b.kind != 4) || a <= c) return 255;
  const int32_t g = std::max(b.wave / 2, 1);
  const int32_t alpha = a - c < g ? (g + c - a) * 255 / g : (a - c - g) * 255 / g;
  return std::clamp(alpha, 0, 255);
}

}  // namespace

void DrawBattleBullets() {
  Alpha(255);
  for (const Bullet& b : gBattlePlay.bullets) {
    // Fewer than two hits picks the single look, otherwise the double.
    const bool single = b.hits < 2;
    switch (b.state) {
      case kBulletComing:
        Draw(b.x, b.y,
             BattleEffectGraph(single ? BattleEffect::k250 : BattleEffect::k251, b.alpha / 42 + 1));
        break;
      case kBulletFlying:
        Alpha(BulletAlpha(b));
        Draw(b.x, b.y, gBattleImages.bullets[single ? 0 : 1].graph);
        Alpha(255);
        break;
      case kBulletErased:
        Draw(b.x, b.y, BattleEffectGraph(BattleEffect::k260, b.alpha / 32 + 1));
        break;
      case kBulletHit:
        Draw(b.x - 96, b.y - 96, BattleEffectGraph(BattleEffect::k211, b.alpha / 32 + 1));
        break;
      default:
        break;
    }
  }
}

void DrawBattle() {
  BattlePlay& play = gBattlePlay;
  DrawBase();
  DrawBars();
  DrawButtons();
  // While a manpu holds play, nothing advances: no ending is settled, no tick runs, and bullets
  // stay where they are.
  if (gManpuHold != 0) {
    DrawBattleBullets();
    DrawManpus(0);
    DrawManpus(1);
    Alpha(255);
    return;
  }
  if (EndStates()) return;
  RunTicks();
  if (play.guard != 0) {
    Draw(kGuardX, kGuardY, BattleEffectGraph(BattleEffect::kDefence, (play.guard / 2) % 4 + 1));
  }
  DrawBattleBullets();
  Alpha(255);
  for (const Blocker& k : play.blockers) DrawBlocker(k);
  NoteChargeFull();
  // The charging overlay shows while charging or guarding until a full charge has been noted.
  if (play.charge_mode != kChargeNone && play.charge_full == 0) {
    Draw(0, 0, gBattleImages.charging.graph);
  }
  // The enemy's flash image is right-aligned to the battle width.
  DrawFlash(play.enemy_flash, kBattleWidth - gBattleImages.damage_right_width,
            gBattleImages.damage_right.graph);
  DrawFlash(play.player_flash, 0, gBattleImages.damage_left.graph);
  Alpha(255);
}
