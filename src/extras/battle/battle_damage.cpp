/*
 * Applies damage to the battle's player and enemy. It lowers HP within bounds and sets a hit
 * flash. When HP drops below the current portrait stage's percentage, the side moves to its next
 * stage, which swaps the portrait, the damage effect and the stage voices. Player damage plays a
 * hit voice only when no stage was passed and no voice is playing; enemy damage always plays the
 * enemy voice slot. All state is read from and written to gBattlePlay and gBattleDefinition.
 */
#include <algorithm>
#include <cstdint>
#include <string>

#include "extras/battle/battle_play.h"
#include "extras/battle/battle_portraits.h"
#include "extras/battle/battle_sounds.h"
#include "extras/battle/battle_state.h"
#include "stage/manpu/manpu_definition.h"

namespace {

constexpr int32_t kPlayerFlash = 10;
constexpr int32_t kLeastEnemyFlash = 5;
constexpr int kStageVoiceSlots = 4;

// Whether the side passes from `stage` to the next listed one at this HP.
bool PassesStage(const std::array<PortraitStage, kBattleStages>& stages, int32_t count,
                 int32_t stage, int32_t hp, int32_t maximum) {
  // The last listed stage never passes; count is what ReadStages filled, so with count 3 stage 2
  // stays.
  if (stage + 1 >= count) return false;
  // The threshold is computed in 64 bits and passing needs strictly less: percent 50 of maximum
  // 1000 passes at hp 499, not at 500.
  return hp < int64_t{stages[static_cast<size_t>(stage)].percent} * maximum / 100;
}

// A power below 0 heals: the HP stays within 32 bits.
int32_t HeldHp(int64_t hp, int32_t least) {
  // The caller subtracts in 64 bits, so a negative power raises HP only up to INT32_MAX and a
  // large power stops at `least`.
  return static_cast<int32_t>(std::clamp<int64_t>(hp, least, INT32_MAX));
}

void LoadStageVoices(int32_t stage) {
  // hit_count is raised before the stage check in DamageBattlePlayer, so this parity already
  // counts the hit that passed the stage.
  const bool odd = gBattlePlay.hit_count % 2 != 0;
  // Only voice sets 0 and 2 load stage voices; any other set keeps the slots PassPlayerStage just
  // emptied.
  switch (gBattleDefinition.player_voices) {
    case 0:
      if (stage == 1) {
        ReplaceBattleVoice("bSE0015", kPlayerVoiceSwapSlot);
        SetBattleVoice(0, "bSE0012");
        SetBattleVoice(1, "bSE0013");
      } else if (stage == 2) {
        ReplaceBattleVoice("bSE0016", kPlayerVoiceSwapSlot);
        SetBattleVoice(0, "bSE0014");
      }
      break;
    case 2:
      if (stage == 1) {
        ReplaceBattleVoice(odd ? "bSE0015" : "bSE0035", kPlayerVoiceSwapSlot);
        SetBattleVoice(0, "bSE0012");
        SetBattleVoice(1, "bSE0013");
        SetBattleVoice(2, "bSE0032");
        SetBattleVoice(3, "bSE0033");
      } else if (stage == 2) {
        ReplaceBattleVoice(odd ? "bSE0016" : "bSE0036", kPlayerVoiceSwapSlot);
        SetBattleVoice(0, "bSE0014");
        SetBattleVoice(1, "bSE0036");
      }
      break;
    default:
      break;
  }
}

// The hit voice of the stage, -1 for none.
int HitVoice(int32_t stage) {
  const int32_t hits = gBattlePlay.hit_count;
  switch (gBattleDefinition.player_voices) {
    case 0:
      // Set 0 alternates voices 0 and 1 on hit parity in stages 0 and 1. Stage 2 always uses 0.
      // Set 2 in stage 1 cycles 0..3, so hits 6 gives voice 2.
      if (stage == 0 || stage == 1) return hits % 2;
      return stage == 2 ? 0 : -1;
    case 2:
      if (stage == 0 || stage == 2) return hits % 2;
      return stage == 1 ? hits % 4 : -1;
    default:
      return -1;
  }
}

void PassPlayerStage() {
  BattlePlay& play = gBattlePlay;
  // The stage is raised before it is used. damage_effects is indexed by stage - 1, so passing into
  // stage 1 plays damage_effects[0].
  const int32_t stage = ++play.player_stage;
  play.player_portrait = gBattleDefinition.player_stages[static_cast<size_t>(stage)].image;
  ComposeBattlePortraits(1);
  // Empties every stage voice slot first so no voice of the previous stage survives into one that
  // sets fewer.
  for (int slot = 0; slot < kStageVoiceSlots; ++slot) SetBattleVoice(slot, "");
  SetManpu(gBattleDefinition.damage_effects[static_cast<size_t>(stage) - 1], 0, 0);
  LoadStageVoices(stage);
}

void PassEnemyStage() {
  BattlePlay& play = gBattlePlay;
  const size_t stage = static_cast<size_t>(++play.enemy_stage);
  play.enemy_portrait = gBattleDefinition.enemy_stages[stage].image;
  ComposeBattlePortraits(1);
  SetBattleVoice(kEnemyVoiceSlot, gBattleDefinition.enemy_voices[stage]);
}

}  // namespace

void DamageBattlePlayer(int n) {
  BattlePlay& play = gBattlePlay;
  // Player HP floors at 0.
  play.player_hp = HeldHp(int64_t{play.player_hp} - n, 0);
  play.player_flash = kPlayerFlash;
  // Counted before the stage check so LoadStageVoices and HitVoice see this hit in their parity.
  ++play.hit_count;
  if (PassesStage(gBattleDefinition.player_stages, gBattleDefinition.player_stage_count,
                  play.player_stage, play.player_hp, gBattleDefinition.player_hp_max)) {
    PassPlayerStage();
    // A passed stage replaces the hit voice with the stage change.
    return;
  }
  // A hit voice never cuts into one already playing.
  if (AnyBattleVoicePlaying()) return;
  const int voice = HitVoice(play.player_stage);
  if (voice >= 0) PlayBattleVoice(voice);
}

void DamageBattleEnemy(int n) {
  BattlePlay& play = gBattlePlay;
  // The floor is min(hp, 1): an enemy with any HP is left with at least 1, e.g. hp 30 hit by 50
  // becomes 1; only an enemy already at 0 can sit at 0.
  play.enemy_hp = HeldHp(int64_t{play.enemy_hp} - n, std::min(play.enemy_hp, 1));
  // The flash lasts n / 5 frames but never fewer than 5: n 100 gives 20, n 12 gives 5.
  play.enemy_flash = std::max(n / 5, kLeastEnemyFlash);
  if (PassesStage(gBattleDefinition.enemy_stages, gBattleDefinition.enemy_stage_count,
                  play.enemy_stage, play.enemy_hp, gBattleDefinition.enemy_hp_max)) {
    PassEnemyStage();
  }
  PlayBattleVoice(kEnemyVoiceSlot);
}
