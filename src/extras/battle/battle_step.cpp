/*
 * Advances the battle by one 16 ms tick, all state living in gBattlePlay and gBattleDefinition.
 * StepBattle runs the enemy's pattern to fire bullets, moves each bullet and tests it against the
 * blockers and the player's line, recharges and wears the blockers, lets a running special act and
 * count down, then advances the clock and checks for defeat. RunPattern compares the clock with
 * the waits before the tick's 16 ms is added, so an entry fires on the tick after its wait is
 * covered.
 */
#include <algorithm>
#include <cstdint>

#include "core/config/screen_extent.h"
#include "extras/battle/battle_play.h"
#include "extras/battle/battle_sounds.h"
#include "extras/battle/battle_state.h"
#include "script/variables.h"
#include "stage/manpu/manpu_definition.h"

namespace {

constexpr int32_t kTickMs = 16;
// Added to a bullet's x and y before it is compared with a blocker's position.
constexpr int32_t kBulletHalf = 32;
constexpr int32_t kBandHalf = 80;
// A timer reaching this level makes an empty blocker ready or wears a used one out.
constexpr int32_t kTimerFull = 255;
constexpr int32_t kWearStep = 16;
constexpr int32_t kExtraBlockers = 3;
constexpr int kPooledErased = 2;
constexpr int kPooledIncoming = 3;
constexpr int kSoundBroken = 8;
constexpr int kSoundHit = 9;
// On defeat, kResultLost is written to this cell of gVarV.
constexpr uint16_t kResultCell = 100;
constexpr int16_t kResultLost = 2;

// Returns -1 when all 20 bullets are busy, which makes RunPattern hold the entry.
int FreeBulletSlot() {
  for (int i = 0; i < kBattleBullets; ++i) {
    if (gBattlePlay.bullets[static_cast<size_t>(i)].state == kBulletFree) return i;
  }
  return -1;
}

// Special types 4 and 5 open three more blocker slots and double the recharge in ChargeBlockers.
bool ExtraBlockerSpecial() {
  return gBattlePlay.special_type == 4 || gBattlePlay.special_type == 5;
}

// Starts at most one phase per call, once the enemy's HP is below that phase's threshold. Example:
// threshold 500 and HP 499 move the position to phase_first[0] and make phase 1.
void StartDuePhase() {
  BattlePlay& play = gBattlePlay;
  if (play.phase >= gBattleDefinition.phase_count) return;
  const size_t k = static_cast<size_t>(play.phase);
  if (play.enemy_hp >= gBattleDefinition.phase_threshold[k]) return;
  if (!gBattleDefinition.phase_animation[k].empty())
    SetManpu(gBattleDefinition.phase_animation[k], 0, 0);
  play.position = gBattleDefinition.phase_first[k];
  ++play.phase;
}

// At the end of the running phase: back to the loop entry, or to the latest phase's first entry.
void WrapPosition() {
  BattlePlay& play = gBattlePlay;
  // phase_first[phase] is the first line past the running phase. Example: phase_first {40, 60},
  // phase 1: position 60 goes back to 40; with phase 0, position 40 goes to loop_entry.
  if (play.position < gBattleDefinition.phase_first[static_cast<size_t>(play.phase)]) return;
  play.position = play.phase == 0
                      ? gBattleDefinition.loop_entry
                      : gBattleDefinition.phase_first[static_cast<size_t>(play.phase) - 1];
}

// An entry outside the pattern has no wait, so whatever follows it is due at once.
int32_t WaitOf(int32_t entry) {
  return entry >= 0 && entry < gBattleDefinition.pattern_count
             ? gBattleDefinition.pattern[static_cast<size_t>(entry)].wait
             : 0;
}

// Resets the bullet and places it at the lane's y, with the sub-pixel values 100 times the pixel
// ones.
void Fire(Bullet& b, const PatternEntry& e) {
  const BattleDefinition& d = gBattleDefinition;
  b = {};
  b.state = kBulletComing;
  b.hits = e.hits;
  b.x = d.spawn_x;
  b.y = HoldToScreen(d.lane0_y + int64_t{e.lane} * d.lane_h);
  b.xh = b.x * 100;
  b.yh = b.y * 100;
  b.speed = e.speed;
  b.vy = e.vy;
  b.accel = e.accel;
  b.kind = e.kind;
  PlayBattlePooledSound(kPooledIncoming);
  switch (b.kind) {
    case 1:
      b.wave = 6;
      break;
    case 2:
      b.wave = 10;
      break;
    case 3:
    case 4:
      // For kinds 3 and 4, accel holds the intangible ticks per cycle and is then cleared so the
      // speed stays fixed. Examples: accel 450 gives 4; 0 to 99 give 10; 100 to 199 or a negative
      // value give 2.
      b.wave = b.accel / 100;
      if (b.wave == 0) {
        b.wave = 10;
      } else if (b.wave < 2) {
        b.wave = 2;
      }
      b.accel = 0;
      b.cycle = b.kind == 3 ? 30 : 60;
      break;
    default:
      break;
  }
}

// The entries due by the clock. An entry that finds every bullet busy waits, with the clock and
// the position, until a slot is free.
void RunPattern() {
  BattlePlay& play = gBattlePlay;
  // Each pass spends the current delay from the clock, so a surplus carries over to the next
  // entry.
  while (play.clock >= play.delay) {
    StartDuePhase();
    WrapPosition();
    if (play.position < 0 || play.position >= gBattleDefinition.pattern_count) return;
    const PatternEntry& e = gBattleDefinition.pattern[static_cast<size_t>(play.position)];
    const int slot = e.hits != 0 ? FreeBulletSlot() : -1;
    // Only a firing entry needs a free bullet; it stays pending, with clock and position
    // untouched, until one frees.
    if (e.hits != 0 && slot < 0) return;
    play.clock -= play.delay;
    const int32_t entry = play.position++;
    // After the last entry the next wait is the loop entry's, matching WrapPosition's jump.
    play.delay = entry + 1 < gBattleDefinition.pattern_count ? WaitOf(entry + 1)
                                                             : WaitOf(gBattleDefinition.loop_entry);
    // A rest entry ends the tick's run, so at most one rest passes per tick.
    if (e.hits == 0) return;
    Fire(play.bullets[static_cast<size_t>(slot)], e);
  }
}

void Erase(Bullet& b) {
  b.state = kBulletErased;
  // alpha restarts at 0 for the fade that MoveBullets runs.
  b.alpha = 0;
}

// Below 0 the charge is put back to 0 after the tick.
void GainCharge(int32_t n) {
  // Summed in 64 bits so a large gain cannot overflow before the upper clamp at charge_max.
  gBattlePlay.charge = static_cast<int32_t>(std::clamp<int64_t>(
      int64_t{gBattlePlay.charge} + n, INT32_MIN, gBattleDefinition.charge_max));
}

// The step shrinks by one each tick until it passes -limit, then grows until it passes limit; with
// limit 6 it swings between -7 and 7 pixels a tick.
void Wave(Bullet& b, int32_t limit) {
  b.yh += b.wave * 100;
  if (b.phase == 0) {
    if (--b.wave < -limit) b.phase = 1;
  } else if (++b.wave > limit) {
    b.phase = 0;
  }
}

void MoveVertically(Bullet& b) {
  const BattleDefinition& d = gBattleDefinition;
  if (b.kind == 3 || b.kind == 4) {
    if (++b.phase > b.cycle) b.phase = 0;
  }
  switch (b.kind) {
    case 0:
    case 3:
    case 4: {
      b.yh = HoldToScreen(int64_t{b.yh} + b.vy, 100);
      const int32_t t = b.yh / 100;
      // vy is turned only while it points further out, so a bullet past the band's edge heads back
      // instead of flipping every tick. The band runs from lane0_y to lane 6's y.
      if (t < d.lane0_y && b.vy < 0) {
        b.vy = -b.vy;
      } else if (t >= d.lane0_y + 6 * d.lane_h && b.vy > 0) {
        b.vy = -b.vy;
      }
      break;
    }
    case 1:
      Wave(b, 6);
      break;
    case 2:
      Wave(b, 10);
      break;
    default:
      break;
  }
  b.y = b.yh / 100;
}

bool Intangible(const Bullet& b) {
  // True for the last wave ticks of each cycle. Example: cycle 30 and wave 4 give phases 27 to 30.
  return (b.kind == 3 || b.kind == 4) && b.phase > b.cycle - b.wave;
}

bool Within(int32_t v, int32_t half) {
  return -half < v && v < half;
}

// The bullet against one blocker.
void Block(Bullet& b, Blocker& k) {
  // Placed blockers erase a bullet with fewer than 2 hits and add erase_charge; a tougher bullet
  // loses one hit and breaks the blocker. The band tests only dy, the burst a square of twice the
  // radius, the double twice the radius in y alone.
  const int32_t dx = b.x + kBulletHalf - k.x;
  const int32_t dy = b.y + kBulletHalf - k.y;
  const int32_t r = gBattleDefinition.radius;
  switch (k.state) {
    case kBlockerPlaced:
      if (!Within(dx, r) || !Within(dy, r)) return;
      if (b.hits < 2) {
        Erase(b);
        GainCharge(gBattleDefinition.erase_charge);
        PlayBattlePooledSound(kPooledErased);
      } else {
        --b.hits;
        k.state = kBlockerBroken;
        PlayBattleSound(kSoundBroken);
      }
      break;
    case kBlockerBand:
      if (-kBandHalf <= dy && dy < kBandHalf) Erase(b);
      break;
    case kBlockerBurst:
      if (!Within(dx, 2 * r) || !Within(dy, 2 * r)) return;
      Erase(b);
      PlayBattlePooledSound(kPooledErased);
      break;
    case kBlockerDouble:
      if (!Within(dx, r) || !Within(dy, 2 * r)) return;
      Erase(b);
      PlayBattlePooledSound(kPooledErased);
      break;
    default:
      break;
  }
}

// An erased bullet meets nothing more.
void Fly(Bullet& b) {
  // speed moves the bullet left and accel changes speed, both in hundredths of a pixel.
  b.xh = HoldToScreen(int64_t{b.xh} - b.speed, 100);
  b.speed = HoldToScreen(int64_t{b.speed} + b.accel, 100);
  b.x = b.xh / 100;
  MoveVertically(b);
  if (Intangible(b)) return;
  const int32_t count = std::clamp(gBattleDefinition.blocker_count, 0, kBattleBlockers);
  // The loop stops at the first blocker that erases the bullet.
  for (int i = 0; i < count && b.state == kBulletFlying; ++i) {
    Block(b, gBattlePlay.blockers[static_cast<size_t>(i)]);
  }
  // Past line_x a guard erases the bullet; otherwise it hits and the enemy's power damages the
  // player.
  if (b.state != kBulletFlying || b.x >= gBattleDefinition.line_x) return;
  if (gBattlePlay.guard != 0) {
    Erase(b);
    return;
  }
  b.state = kBulletHit;
  b.alpha = 0;
  PlayBattleSound(kSoundHit);
  DamageBattlePlayer(gBattleDefinition.enemy_power);
}

void MoveBullets() {
  for (Bullet& b : gBattlePlay.bullets) {
    switch (b.state) {
      case kBulletComing:
        // Fading in takes 16 ticks, and the fade-out after erasing or hitting takes 8 before the
        // bullet resets to free.
        b.alpha += 16;
        if (b.alpha > 255) {
          b.alpha = 255;
          b.state = kBulletFlying;
        }
        break;
      case kBulletFlying:
        Fly(b);
        break;
      case kBulletErased:
      case kBulletHit:
        b.alpha += 32;
        if (b.alpha > 255) b = {};
        break;
      default:
        break;
    }
  }
}

void Wear(Blocker& k, int32_t step) {
  // The timer drops back to 0 on wearing out, so the next recharge starts from empty. From 0, step
  // 16 lasts 16 ticks.
  k.timer = HoldToScreen(int64_t{k.timer} + step);
  if (k.timer < kTimerFull) return;
  k.timer = 0;
  k.state = kBlockerEmpty;
}

// Only the lowest-numbered empty blocker within the limit recharges.
void ChargeBlockers() {
  const bool extra = ExtraBlockerSpecial();
  const int32_t limit =
      std::min(gBattleDefinition.blocker_count + (extra ? kExtraBlockers : 0), kBattleBlockers);
  bool recharged = false;
  for (int i = 0; i < kBattleBlockers; ++i) {
    Blocker& k = gBattlePlay.blockers[static_cast<size_t>(i)];
    switch (k.state) {
      case kBlockerEmpty:
        if (recharged || i >= limit) break;
        recharged = true;
        // The timer is not reset on becoming ready.
        k.timer = HoldToScreen(k.timer + int64_t{gBattleDefinition.recharge} * (extra ? 2 : 1));
        if (k.timer > kTimerFull) k.state = kBlockerReady;
        break;
      case kBlockerPlaced:
      case kBlockerBroken:
      case kBlockerSent:
        Wear(k, gBattleDefinition.blocker_speed);
        break;
      case kBlockerBand:
      case kBlockerBurst:
      case kBlockerDouble:
        Wear(k, kWearStep);
        break;
      default:
        break;
    }
  }
}

void ActSpecial() {
  BattlePlay& play = gBattlePlay;
  // Each handled type clears special_type after acting, so it acts once per special; an unhandled
  // type returns without clearing and is tried each tick until RunSpecial ends it. Types 4, 8 and
  // 10 set the enemy's HP to 0 after the damage.
  switch (play.special_type) {
    case 1:
    case 5:
      DamageBattleEnemy(play.special_power);
      break;
    case 6:
    case 7:
      for (Bullet& b : play.bullets) {
        if (b.state == kBulletFlying) Erase(b);
      }
      DamageBattleEnemy(play.special_power);
      break;
    case 4:
    case 8:
    case 10:
      DamageBattleEnemy(play.special_power);
      play.enemy_hp = 0;
      break;
    default:
      return;
  }
  play.special_type = 0;
}

// Every special in progress counts down, whether or not its type has already acted.
void RunSpecial() {
  BattlePlay& play = gBattlePlay;
  if (play.special_button == 0) return;
  if (play.special_type != 0) ActSpecial();
  if (play.special_ticks > 1) {
    --play.special_ticks;
    return;
  }
  play.special_button = 0;
  play.special_type = 0;
  play.special_ticks = 0;
  // Slots past blocker_count, the extra ones that special types 4 and 5 open, are cleared when the
  // special ends.
  for (int i = std::max(gBattleDefinition.blocker_count, 0); i < kBattleBlockers; ++i) {
    play.blockers[static_cast<size_t>(i)] = {};
  }
}

}  // namespace

void StepBattle() {
  RunPattern();
  MoveBullets();
  ChargeBlockers();
  RunSpecial();
  BattlePlay& play = gBattlePlay;
  play.clock += kTickMs;
  // After the tick, HP at or below 0 is set to 0 and ends the battle as lost with the lose
  // animation.
  if (play.player_hp > 0) return;
  play.player_hp = 0;
  gVarV[kResultCell] = kResultLost;
  play.end = kBattleLost;
  SetManpu(gBattleDefinition.lose_animation, 0, 0);
}
