#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/image_pair.h"

// The battle mini-game's state: the definition read from "mapctrl", the play values, the bullets
// and blockers, and the pictures and sounds loaded for one battle. Positions are game-screen
// pixels; speeds and sub-pixel positions are hundredths of a pixel.

inline constexpr int kBattleBullets = 20;
inline constexpr int kBattleBlockers = 10;
inline constexpr int kBattleStages = 10;
inline constexpr int kBattlePattern = 300;
inline constexpr int kBattlePhases = 10;
inline constexpr int kBattleSpecials = 4;
inline constexpr int kFinisherSpecial = 3;
inline constexpr int kBattleLanes = 7;
inline constexpr int kBattleSoundSlots = 20;
inline constexpr int kBattleVoiceSlots = 20;
inline constexpr int kBattlePoolKinds = 4;
inline constexpr int kBattlePoolCopies = 5;
inline constexpr int kBattleButtons = 5;  // guard, three attacks, finisher
inline constexpr int kBattleButtonStates = 4;
inline constexpr int kBattleWidth = 1024;
inline constexpr int kBattleHeight = 768;

struct BattleRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  bool Holds(int32_t x, int32_t y) const {
    return left <= x && x < right && top <= y && y < bottom;
  }
};

struct PortraitStage {
  std::string image;
  int32_t percent = 0;  // the next stage starts below this percentage of the maximum HP
};

struct PatternEntry {
  int32_t wait = 0;  // ms before the entry fires
  int32_t lane = 0;
  int32_t speed = 0;
  int32_t vy = 0;
  int32_t hits = 0;  // 0: a rest entry
  int32_t kind = 0;
  int32_t accel = 0;
};

struct BattleSpecial {
  int32_t type = 0;
  int32_t need = 0;  // charge percentage that makes the button usable
  int32_t cost = 0;  // percentage of the charge maximum spent
  int32_t power = 0;
  int32_t duration = 0;  // ticks
  std::string animation;
};

struct BattleDefinition {
  // The player section.
  int32_t player_hp_max = 0;
  int32_t charge_max = 0;
  int32_t line_x = 0;
  int32_t spawn_x = 0;
  int32_t lane0_y = 0;
  int32_t lane_h = 0;
  std::array<BattleRect, kBattleButtons> buttons{};
  int32_t blocker_x = 0;
  int32_t blocker_y = 0;
  int32_t blocker_count = 0;
  int32_t blocker_step = 0;
  int32_t recharge = 0;
  int32_t blocker_speed = 0;
  int32_t radius = 0;
  int32_t erase_charge = 0;
  int32_t player_power = 0;
  BattleRect enemy_rect;
  BattleRect charge_rect;
  // The battle's own section.
  std::string background;
  std::array<PortraitStage, kBattleStages> player_stages{};
  std::array<PortraitStage, kBattleStages> enemy_stages{};
  int32_t player_stage_count = 0;
  int32_t enemy_stage_count = 0;
  std::string start_animation;
  std::string win_animation;
  std::string lose_animation;
  std::array<std::string, kBattleStages> damage_effects{};
  std::array<std::string, kBattleStages> enemy_voices{};
  int32_t enemy_hp_max = 0;
  int32_t enemy_power = 0;
  std::string name;   // right plate
  std::string name2;  // left plate
  int32_t player_voices = 0;
  int32_t player_offset_x = 0;
  int32_t player_offset_y = 0;
  int32_t enemy_offset_x = 0;
  int32_t enemy_offset_y = 0;
  int32_t finish = 0;
  int32_t start_delay = 0;
  std::array<PatternEntry, kBattlePattern> pattern{};
  int32_t pattern_count = 0;
  int32_t loop_entry = 0;
  // Phase k starts with BERSERK line k; phase_first[phase_count] closes the last one.
  std::array<int32_t, kBattlePhases + 1> phase_first{};
  std::array<int32_t, kBattlePhases> phase_threshold{};
  std::array<std::string, kBattlePhases> phase_animation{};
  int32_t phase_count = 0;
  std::array<BattleSpecial, kBattleSpecials> specials{};
  int32_t special_count = 0;
};

enum BulletState : int32_t {
  kBulletFree = 0,
  kBulletComing = 1,
  kBulletFlying = 2,
  kBulletErased = 3,
  kBulletHit = 4,
};

struct Bullet {
  int32_t state = kBulletFree;
  int32_t x = 0;
  int32_t y = 0;
  int32_t xh = 0;
  int32_t yh = 0;
  int32_t speed = 0;  // leftward
  int32_t vy = 0;     // downward
  int32_t accel = 0;
  int32_t hits = 0;   // blocks still survived; 1: the next block erases it
  int32_t alpha = 0;  // the frame counter of states 1, 3 and 4
  int32_t kind = 0;
  int32_t phase = 0;  // kinds 1, 2: wave direction; kinds 3, 4: tick of the cycle
  int32_t wave = 0;   // kinds 1, 2: vertical step; kinds 3, 4: intangible ticks of the cycle
  int32_t cycle = 0;
};

enum BlockerState : int32_t {
  kBlockerEmpty = 0,
  kBlockerReady = 1,
  kBlockerPlaced = 2,
  kBlockerBroken = 4,
  kBlockerSent = 5,
  kBlockerBand = 6,
  kBlockerBurst = 7,
  kBlockerDouble = 8,
};

struct Blocker {
  int32_t state = kBlockerEmpty;
  int32_t timer = 0;
  int32_t x = 0;
  int32_t y = 0;
  double angle = 0.0;
};

enum BattleEnd : int32_t {
  kBattlePlaying = 0,
  kBattleFinisherUsed = 1,
  kBattleWon = 2,
  kBattleLost = 3,
};

enum ChargeMode : int32_t { kChargeNone = 0, kCharging = 1, kGuarding = 2 };

// Hovered button: 0 none, 1 guard, 2..4 attacks, 5 finisher.
inline constexpr int32_t kHoverGuard = 1;
inline constexpr int32_t kHoverFinisher = 5;

struct BattlePlay {
  int32_t player_hp = 0;
  int32_t enemy_hp = 0;
  int32_t charge = 0;
  int32_t player_stage = 0;
  int32_t enemy_stage = 0;
  std::string player_portrait;
  std::string enemy_portrait;
  int32_t hit_count = 0;
  int32_t blocker_counter = 0;  // placed and sent; picks the voice pair with PLAYER 2
  int64_t clock = 0;            // ms; pattern waits below 0 make it run ahead
  int32_t position = 0;
  int32_t delay = 0;
  int32_t phase = 0;  // BERSERK phases started
  int32_t special_button = 0;
  int32_t special_type = 0;
  int32_t special_power = 0;
  int32_t special_ticks = 0;
  int32_t special_duration = 0;
  int32_t end = kBattlePlaying;
  int32_t charge_mode = kChargeNone;
  int32_t guard = 0;  // 0 off, else a tick counter
  int32_t hovered = 0;
  int32_t charge_full = 0;
  int32_t enemy_flash = 0;
  int32_t player_flash = 0;
  int32_t ticks = 0;
  std::array<int32_t, kBattleSpecials> usable{};
  std::array<Bullet, kBattleBullets> bullets{};
  std::array<Blocker, kBattleBlockers> blockers{};
};

// The effect sequences, numbered from 1 within each; their frames lie one after another.
enum class BattleEffect { k201, k206, k207, k211, k212, k250, k251, k260, kDefence };
inline constexpr int kBattleEffectFrames = 91;

// What the portraits read of a mask picture: the blue byte of each pixel, rows of width.
struct BattleMask {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> weights;
};

struct BattleImages {
  ImagePair background;
  ImagePair frame;
  ImagePair hp_left;
  ImagePair hp_right;
  ImagePair gauge;
  ImagePair charging;
  ImagePair damage_left;
  ImagePair damage_right;
  int32_t damage_right_width = 0;
  ImagePair plate_left;
  ImagePair plate_right;
  ImagePair portraits;
  BattleMask mask_left;
  BattleMask mask_right;
  std::array<std::array<ImagePair, kBattleButtonStates>, kBattleButtons> buttons{};
  std::array<ImagePair, 2> bullets{};  // single-hit, multi-hit
  std::array<ImagePair, kBattleEffectFrames> effects{};
};

// Sound handles, -1 for none.
struct BattleSounds {
  BattleSounds() {
    effects.fill(-1);
    for (auto& copies : pool) copies.fill(-1);
    voices.fill(-1);
  }
  std::array<int32_t, kBattleSoundSlots> effects{};
  std::array<std::array<int32_t, kBattlePoolCopies>, kBattlePoolKinds> pool{};
  std::array<int32_t, kBattleVoiceSlots> voices{};
};

inline BattleDefinition gBattleDefinition;
inline BattlePlay gBattlePlay;
inline BattleImages gBattleImages;
inline BattleSounds gBattleSounds;
