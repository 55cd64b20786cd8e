/*
 * Turns the pointer's presses and moves into battle actions between ticks: placing a blocker in
 * the field, sending one at the enemy, charging, guarding or starting a special, each chosen by
 * where the pointer lies. Blockers are taken from gBattlePlay.blockers by state, placing from the
 * highest ready index and attacking from the lowest. Every move of a blocker draws a new angle and
 * bumps the shared blocker counter, which in turn picks one of a paired voice when PLAYER is 2.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "common/routing.h"
#include "core/input/input_globals.h"
#include "extras/battle/battle_play.h"
#include "extras/battle/battle_sounds.h"
#include "extras/battle/battle_state.h"
#include "platform/date_time.h"
#include "stage/manpu/manpu_definition.h"

namespace {

// Both a bullet's size and a margin of the field: placing reaches 64 past spawn_x, and a burst
// hurts the enemy only beyond spawn_x - 64.
constexpr int32_t kBulletSize = 64;
constexpr int kPooledPlaced = 0;
constexpr int kPooledAttack = 1;
constexpr int kSoundBand = 4;
constexpr int kSoundBurst = 5;
// Voice slots; with PLAYER 2 the slot after each holds the other voice set's sound of the same
// kind.
constexpr int kVoiceGuard = 10;
constexpr int kVoiceCharge = 12;

// The voice slot, or with PLAYER 2 one of the pair after it by the blocker counter.
int PairedVoice(int slot) {
  // Example: slot 12 with counter 5 gives 13, and each Move changes the counter, so the two voices
  // take turns.
  return gBattleDefinition.player_voices == 2 ? slot + gBattlePlay.blocker_counter % 2 : slot;
}

double NewAngle() {
  // r lies in 0..104, so the angle spans -45 to 59 degrees: r 0 gives -45 and r 104 gives 59.
  const int r = NextRandom() % 105;
  return (r - 45) * std::numbers::pi / 180.0;
}

// The ready blocker, -1 when none.
int HighestReady() {
  for (int i = kBattleBlockers - 1; i >= 0; --i) {
    if (gBattlePlay.blockers[static_cast<size_t>(i)].state == kBlockerReady) return i;
  }
  return -1;
}
int LowestReady() {
  for (int i = 0; i < kBattleBlockers; ++i) {
    if (gBattlePlay.blockers[static_cast<size_t>(i)].state == kBlockerReady) return i;
  }
  return -1;
}

void Move(Blocker& k, int32_t state, int32_t x, int32_t y) {
  k.state = state;
  k.x = x;
  k.y = y;
  k.timer = 0;
  k.angle = NewAngle();
  ++gBattlePlay.blocker_counter;
}

void PlaceInField(int32_t mx, int32_t my) {
  const BattleDefinition& d = gBattleDefinition;
  // The field runs from line_x up to spawn_x + 64 and over every lane; a press outside it places
  // nothing.
  if (mx < d.line_x || mx >= d.spawn_x + kBulletSize) return;
  if (my < d.lane0_y || my >= d.lane0_y + kBattleLanes * d.lane_h) return;
  const int i = HighestReady();
  // With no ready blocker nothing happens here, not even a special's damage.
  if (i < 0) return;
  Blocker& k = gBattlePlay.blockers[static_cast<size_t>(i)];
  const int32_t power = gBattlePlay.special_power;
  switch (gBattlePlay.special_type) {
    case 0:
      Move(k, kBlockerPlaced, mx, my);
      PlayBattlePooledSound(kPooledPlaced);
      break;
    case 2:
      Move(k, kBlockerBand, mx, my);
      PlayBattleSound(kSoundBand);
      DamageBattleEnemy(power);
      break;
    case 3:
      Move(k, kBlockerBurst, mx, my);
      PlayBattleSound(kSoundBurst);
      if (mx > d.spawn_x - kBulletSize) DamageBattleEnemy(power);
      break;
    case 9:
      Move(k, kBlockerDouble, mx, my);
      PlayBattleSound(kSoundBurst);
      break;
    // Any other special type places a plain blocker with no sound.
    default:
      Move(k, kBlockerPlaced, mx, my);
      break;
  }
}

void AttackEnemy(int32_t mx, int32_t my) {
  if (!gBattleDefinition.enemy_rect.Holds(mx, my)) return;
  const int i = LowestReady();
  // The damage below is dealt even when no blocker is ready to send.
  if (i >= 0) {
    Move(gBattlePlay.blockers[static_cast<size_t>(i)], kBlockerSent, mx, my);
    PlayBattlePooledSound(kPooledAttack);
  }
  const int32_t type = gBattlePlay.special_type;
  const bool boosted = type == 2 || type == 3 || type == 9;
  DamageBattleEnemy(boosted ? gBattlePlay.special_power : gBattleDefinition.player_power);
}

void StartSpecial(int32_t hovered) {
  BattlePlay& play = gBattlePlay;
  // hovered is the button index + 1 (see HoverBattleButtons), so button 1 reads specials[0].
  const BattleSpecial& special = gBattleDefinition.specials[static_cast<size_t>(hovered) - 2];
  play.special_button = hovered - 1;
  play.special_type = special.type;
  play.special_ticks = special.duration;
  play.special_duration = special.duration;
  play.special_power = special.power;
  // cost is a percent of charge_max, multiplied in 64 bits: cost 30 of charge_max 1000 takes 300,
  // and the charge never drops below 0.
  const int64_t cost = int64_t{special.cost} * gBattleDefinition.charge_max / 100;
  play.charge = static_cast<int32_t>(std::max<int64_t>(play.charge - cost, 0));
  if (!special.animation.empty()) SetManpu(special.animation, 0, 0);
  if (hovered != kHoverFinisher) return;
  play.end = kBattleFinisherUsed;
  play.enemy_hp = 0;
}

}  // namespace

void ClickBattle(int buttons) {
  // Only the left button counts, and nothing happens while a battle animation holds.
  if ((buttons & 1) == 0 || gManpuHold != 0) return;
  const int32_t mx = gMouseX;
  const int32_t my = gMouseY;
  BattlePlay& play = gBattlePlay;
  // Every check below runs for the same press, so a point inside several areas acts in each.
  PlaceInField(mx, my);
  AttackEnemy(mx, my);
  if (gBattleDefinition.charge_rect.Holds(mx, my)) {
    play.charge_mode = kCharging;
    PlayBattleVoice(PairedVoice(kVoiceCharge));
  }
  // The button under the pointer now, not at the last move: the charge may have fallen since.
  HoverBattleButtons();
  if (play.hovered == kHoverGuard && play.charge != 0) {
    play.guard = 1;
    play.charge_mode = kGuarding;
    PlayBattleVoice(PairedVoice(kVoiceGuard));
  }
  if (play.hovered > kHoverGuard && play.hovered <= kHoverFinisher) StartSpecial(play.hovered);
}

void ReleaseBattleCharge() {
  gBattlePlay.charge_mode = kChargeNone;
  gBattlePlay.guard = 0;
}

void HoverBattleButtons() {
  BattlePlay& play = gBattlePlay;
  play.hovered = 0;
  // Only the first button under the pointer decides: an unusable one leaves hovered at 0 without
  // looking further.
  for (int i = 0; i < kBattleButtons; ++i) {
    if (!gBattleDefinition.buttons[static_cast<size_t>(i)].Holds(gMouseX, gMouseY)) continue;
    if (i == 0) {
      if (play.charge != 0) play.hovered = kHoverGuard;
    } else if (play.usable[static_cast<size_t>(i) - 1] != 0) {
      play.hovered = i + 1;
    }
    return;
  }
}

void WheelBattle() {}

void TickBattleHook() {}
