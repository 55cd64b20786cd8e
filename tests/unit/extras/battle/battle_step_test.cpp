/*
 * Tests the tick-by-tick play of a started battle: when pattern entries fire and how they loop,
 * the 20 bullet slots, berserk phases, blockers recharging and catching bullets, each bullet
 * movement kind, the guard, the charge strip, specials and the two ways a battle ends. Cases call
 * StepBattle directly, or DrawBattle, which also runs ticks. Before stepping, they put bullets and
 * blockers into chosen states through the fixture's Flying and Place. Clicks go through ClickAt,
 * or through ClickBattle after HoverBattleButtons, because the hovered button is picked at the
 * move.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "battle_fixture.h"
#include "platform/sound_handles.h"

namespace {

// The pointer moved onto the first attack button, usable with the charge full.
void HoverFirstAttackWithFullCharge() {
  // Drawing with the charge full refreshes the usable flags before the move. The point (150, 660)
  // lies inside the first attack button, x 140 to 240 and y 650 to 710.
  gBattlePlay.charge = 100;
  DrawBattle();
  gMouseX = 150;
  gMouseY = 660;
  HoverBattleButtons();
}

// Ticks of the game and the lanes of the bullets that started coming in at each.
std::vector<std::pair<int, int>> FiredLanes(int ticks) {
  std::vector<std::pair<int, int>> fired;
  for (int tick = 1; tick <= ticks; ++tick) {
    StepBattle();
    for (const Bullet& b : gBattlePlay.bullets) {
      // Lanes start at y 200 and are 60 pixels apart, so y 380 gives lane (380 - 200) / 60 = 3.
      if (b.state == kBulletComing && b.alpha == 16) fired.emplace_back(tick, (b.y - 200) / 60);
    }
  }
  return fired;
}

std::vector<int> Lanes(const std::vector<std::pair<int, int>>& fired) {
  std::vector<int> lanes;
  for (const auto& [tick, lane] : fired) lanes.push_back(lane);
  return lanes;
}

// Every entry uses 16 for its first field; the clock advances 16 each tick (48 after three ticks),
// so with START,0 one entry fires per tick. LOOP is put before the third entry when asked.
std::vector<std::string> PatternOf(const std::vector<int>& lanes, bool loop_after_two) {
  std::vector<std::string> lines = {"START,0"};
  for (size_t i = 0; i < lanes.size(); ++i) {
    if (loop_after_two && i == 2) lines.push_back("LOOP");
    lines.push_back("ATK,16," + std::to_string(lanes[i]) + ",0,0,1,0,0");
  }
  return lines;
}

TEST_F(BattleTest, APatternRepeatsWholeOrFromItsLoopLine) {
  Start(PatternOf({0, 1, 2, 3}, false));
  EXPECT_EQ(Lanes(FiredLanes(8)), (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3}));
  Start(PatternOf({0, 1, 2, 3}, true));
  // After the last entry, play goes back to the entry after LOOP, so lanes 2 and 3 repeat.
  EXPECT_EQ(Lanes(FiredLanes(8)), (std::vector<int>{0, 1, 2, 3, 2, 3, 2, 3}));
}

TEST_F(BattleTest, ARestEntryTakesItsTimeWithoutABullet) {
  // The middle entry has 0 in the field the others set to 1. It fires no bullet, so lane 1 never
  // appears, yet its time still passes before lane 2 fires.
  Start({"START,0", "ATK,50,0,0,0,1,0,0", "ATK,100,1,0,0,0,0,0", "ATK,100,2,0,0,1,0,0"});
  EXPECT_EQ(FiredLanes(17), (std::vector<std::pair<int, int>>{{1, 0}, {14, 2}, {17, 0}}));
}

// Entries due while all 20 bullets fly wait, in order, for a free slot.
TEST_F(BattleTest, TwentyBusyBulletsDelayTheNextEntry) {
  std::vector<std::string> lines = {"START,0"};
  for (int lane = 0; lane < 7; ++lane)
    lines.push_back("ATK,16," + std::to_string(lane) + ",0,0,1,0,0");
  Start(lines);
  // Lanes 0 to 6 fire in turn, 20 of them in 20 ticks, which fills every slot. The next due entry
  // is 20 mod 7 = 6, and it waits for a free slot.
  EXPECT_EQ(FiredLanes(20).size(), 20u);
  EXPECT_TRUE(FiredLanes(5).empty());
  EXPECT_EQ(Play().position, 6);
  // Freeing slot 3 lets the waiting lane-6 bullet into that slot, at y 200 + 6 * 60 = 560.
  BulletAt(3) = {};
  EXPECT_EQ(FiredLanes(1), (std::vector<std::pair<int, int>>{{1, 6}}));
  EXPECT_EQ(BulletAt(3).y, 200 + 6 * 60);
}

TEST_F(BattleTest, ABerserkPhaseStartsBelowItsHpWithItsAnimation) {
  Start({"START,0", "ATK,16,0,0,0,1,0,0", "ATK,16,1,0,0,1,0,0", "BERSERK,100,RAGE",
         "ATK,16,5,0,0,1,0,0", "ATK,16,6,0,0,1,0,0"});
  EXPECT_EQ(Lanes(FiredLanes(3)), (std::vector<int>{0, 1, 0}));
  // 99 is below the 100 of the BERSERK line, so play switches to the entries after it.
  Play().enemy_hp = 99;
  EXPECT_EQ(Lanes(FiredLanes(4)), (std::vector<int>{5, 6, 5, 6}));
  EXPECT_EQ(symbols.back(), "RAGE@0");
}

TEST_F(BattleTest, ThreeBlockersRechargeOneAfterAnotherInOrder) {
  Start({});
  struct Row {
    int tick;
    std::vector<int> states;  // blockers 0..3
    int timer;                // of the blocker recharging
  };
  int tick = 0;
  // Only one blocker recharges at a time. Its timer rises 64 a tick, and at 256, four ticks later,
  // it turns ready and the next one starts. The fourth slot lies past the section's three blockers
  // and never moves.
  for (const Row& row : std::vector<Row>{{1, {0, 0, 0, 0}, 64},
                                         {4, {1, 0, 0, 0}, 256},
                                         {5, {1, 0, 0, 0}, 64},
                                         {8, {1, 1, 0, 0}, 256},
                                         {12, {1, 1, 1, 0}, 256},
                                         {40, {1, 1, 1, 0}, 256}}) {
    Steps(row.tick - tick);
    tick = row.tick;
    std::vector<int> states;
    for (int i = 0; i < 4; ++i) states.push_back(BlockerAt(i).state);
    EXPECT_EQ(states, row.states) << "tick " << tick;
    // At tick t the one recharging is blocker (t - 1) / 4, held at 2 once all three are done.
    EXPECT_EQ(BlockerAt(std::min((tick - 1) / 4, 2)).timer, row.timer) << "tick " << tick;
  }
  EXPECT_EQ(BlockerAt(3).timer, 0);
  // A blocker placed in the field wears out (16 a tick) and then recharges before the others.
  ClickAt(500, 300);
  EXPECT_EQ(BlockerAt(2).state, kBlockerPlaced) << "the highest ready one is placed";
  // A placed blocker loses 16 a tick, so 16 ticks use up 256, and four more ticks at 64 make it
  // ready again.
  Steps(16);
  EXPECT_EQ(BlockerAt(2).state, kBlockerEmpty);
  Steps(4);
  EXPECT_EQ(BlockerAt(2).state, kBlockerReady);
}

// Specials 4 and 5 let three more blockers recharge, twice as fast, but never past the tenth;
// those beyond the stock are emptied when the special ends.
TEST_F(BattleTest, TheExtraBlockersOfASpecialStayWithinTheTenSlots) {
  Start({});
  // With nine blockers all ready, the three extra recharges could only use the tenth slot, index
  // 9.
  gBattleDefinition.blocker_count = 9;
  for (int i = 0; i < 9; ++i) BlockerAt(i).state = kBlockerReady;
  Play().special_button = 1;
  Play().special_type = 5;
  Play().special_ticks = 3;
  Play().special_power = 5;
  StepBattle();
  // 128 is twice the usual 64 a tick. The enemy loses the special's power of 5 once, and the type
  // is then cleared.
  EXPECT_EQ(BlockerAt(9).timer, 128);
  EXPECT_EQ(Play().enemy_hp, 195) << "the type acted";
  EXPECT_EQ(Play().special_type, 0);
  StepBattle();
  EXPECT_EQ(BlockerAt(9).timer, 128) << "back within the stock";
  StepBattle();
  // After the special's three ticks, blocker 9 lies past the stock of nine and is emptied.
  EXPECT_EQ(Play().special_button, 0);
  EXPECT_EQ(BlockerAt(9).timer, 0);
}

TEST_F(BattleTest, ABulletOfThreeHitsBreaksTwoBlockersAndTheThirdErasesIt) {
  Start({});
  Place(0, kBlockerPlaced, 700, 232);
  Place(1, kBlockerPlaced, 600, 232);
  Place(2, kBlockerPlaced, 500, 232);
  // The bullet moves 20 pixels a tick. With its 64-pixel picture its centre sits at x + 32 and y +
  // 32 = 232, the blockers' row.
  Bullet& b = Flying(0, 720, 200, 3, 2000);
  std::vector<std::string> events;
  std::vector<int> seen = {kBlockerPlaced, kBlockerPlaced, kBlockerPlaced};
  for (int tick = 1; tick <= 100 && b.state == kBulletFlying; ++tick) {
    StepBattle();
    for (int i = 0; i < 3; ++i) {
      if (BlockerAt(i).state == seen[static_cast<size_t>(i)]) continue;
      seen[static_cast<size_t>(i)] = BlockerAt(i).state;
      if (seen[static_cast<size_t>(i)] == kBlockerBroken) {
        events.push_back("broke " + std::to_string(i) + " hits " + std::to_string(b.hits));
      }
    }
  }
  // Each broken blocker takes one hit. The third blocker meets a bullet with one hit left and
  // erases it without breaking.
  EXPECT_EQ(events, (std::vector<std::string>{"broke 0 hits 2", "broke 1 hits 1"}));
  EXPECT_EQ(b.state, kBulletErased);
  EXPECT_EQ(BlockerAt(2).state, kBlockerPlaced);
  // The catch happens within the 40 pixels of the BLOCKER line around the third blocker's x of
  // 500. The erase adds the CHG_ERASE charge of 10.
  EXPECT_GT(b.x + 32, 500 - 40);
  EXPECT_LT(b.x + 32, 500 + 40);
  EXPECT_EQ(Play().charge, 10);
  EXPECT_EQ(Play().player_hp, 100);
}

// y after n ticks of a bullet starting at lane 0 (y 200).
TEST_F(BattleTest, EachMovementKindMovesOverItsCycle) {
  Start({});
  struct Case {
    int kind;
    int wave;
    int vy;
    std::vector<std::pair<int, int>> ys;  // tick, y
  };
  // Kind 0 with vy 3000 moves 30 pixels a tick: 200 + 12 * 30 = 560 at tick 12, and then it turns
  // back. Kind 5 ignores vy and stays at 200.
  for (const Case& c :
       std::vector<Case>{{0, 0, 3000, {{12, 560}, {13, 530}, {24, 200}, {25, 170}, {26, 200}}},
                         {1, 6, 0, {{1, 206}, {6, 221}, {7, 221}, {13, 200}, {27, 193}, {55, 193}}},
                         {2, 10, 0, {{10, 255}, {21, 200}, {43, 189}, {87, 189}}},
                         {5, 0, 3000, {{1, 200}, {20, 200}}}}) {
    // With speed 0 the bullet stays at x 900, so only y changes.
    Bullet& b = Flying(0, 900, 200, 1, 0, c.kind);
    b.wave = c.wave;
    b.vy = c.vy;
    int tick = 0;
    for (const auto& [at, y] : c.ys) {
      Steps(at - tick);
      tick = at;
      EXPECT_EQ(b.y, y) << "kind " << c.kind << " tick " << at;
    }
  }
}

// Kinds 3 and 4 pass through blockers in the last `wave` ticks of their cycle; wave comes from
// the entry's accel.
TEST_F(BattleTest, CyclingBulletsAreIntangibleAtTheEndOfTheirCycle) {
  struct Case {
    int kind;
    const char* accel;
    int wave;
    int cycle;
  };
  for (const Case& c :
       std::vector<Case>{{3, "0", 10, 30}, {3, "1", 2, 30}, {4, "5", 5, 60}, {4, "0.5", 10, 60}}) {
    Start({"START,0", std::string("ATK,1000,0,0,0,1,") + std::to_string(c.kind) + "," + c.accel});
    Steps(1);
    Bullet& b = BulletAt(0);
    ASSERT_EQ(b.state, kBulletComing);
    EXPECT_EQ(b.wave, c.wave) << c.accel;
    EXPECT_EQ(b.cycle, c.cycle);
    EXPECT_EQ(b.accel, 0);
    // Setting the phase to cycle - wave puts the bullet at the start of its intangible ticks, with
    // a blocker right on its centre.
    b.state = kBulletFlying;
    b.phase = c.cycle - c.wave;
    Place(0, kBlockerPlaced, b.x + 32, b.y + 32);
    int survived = 0;
    while (b.state == kBulletFlying && survived < 100) {
      StepBattle();
      survived += b.state == kBulletFlying;
    }
    // The bullet passes through for exactly wave ticks, and the blocker catches it as the cycle
    // starts again at phase 0.
    EXPECT_EQ(survived, c.wave) << "kind " << c.kind << " accel " << c.accel;
    EXPECT_EQ(b.phase, 0) << "caught at the cycle's start";
  }
}

TEST_F(BattleTest, TheGuardErasesBulletsAtThePlayerLine) {
  Start({});
  struct Case {
    int guard;
    int state;
    int hp;
  };
  // Without a guard, the hit costs the enemy's POW of 10, so 100 falls to 90. With a guard, the
  // bullet is erased and no HP is lost.
  for (const Case& c : std::vector<Case>{{0, kBulletHit, 90}, {5, kBulletErased, 100}}) {
    Play().player_hp = 100;
    Play().guard = c.guard;
    // At 20 pixels a tick, x 110 becomes 90, which crosses the player line at x 100.
    Bullet& b = Flying(0, 110, 200, 1, 2000);
    StepBattle();
    EXPECT_EQ(b.x, 90);
    EXPECT_EQ(b.state, c.state);
    EXPECT_EQ(Play().player_hp, c.hp);
  }
}

TEST_F(BattleTest, TheLastHpLosesTheBattleWithTheLoseAnimation) {
  Start({});
  Play().player_hp = 10;
  Flying(0, 110, 200, 1, 2000);
  // One hit of 10 takes the last 10 HP. V100 is set to 2 at once, and the next DrawBattle returns
  // to the script scene.
  StepBattle();
  EXPECT_EQ(Play().player_hp, 0);
  EXPECT_EQ(Play().end, kBattleLost);
  EXPECT_EQ(gVarV[100], 2);
  EXPECT_EQ(symbols.back(), "BATTLE_LOSE@0");
  DrawBattle();
  EXPECT_EQ(gSceneMode, kSceneScript);
  EXPECT_EQ(gVarV[100], 2);
}

// The enemy is held at 1 HP; the finisher, unusable above its percentage even with a full
// charge, wins.
TEST_F(BattleTest, OnlyTheFinisherWinsAndOnlyBelowItsPercentage) {
  Start({});
  Play().charge = 100;
  DrawBattle();
  // (550, 680) lies inside the BTN_SP button (x 500 to 600, y 650 to 710). With 200 HP the
  // finisher needs fewer than 20 % of it, 40.
  EXPECT_EQ(Play().usable[3], 0);
  ClickAt(550, 680);
  EXPECT_EQ(Play().end, kBattlePlaying);
  // Ordinary damage stops at 1 HP, whatever its size.
  DamageBattleEnemy(1000);
  EXPECT_EQ(Play().enemy_hp, 1);
  DamageBattleEnemy(5);
  EXPECT_EQ(Play().enemy_hp, 1);
  DrawBattle();
  EXPECT_EQ(Play().usable[3], 1);
  ClickAt(550, 680);
  EXPECT_EQ(Play().end, kBattleFinisherUsed);
  EXPECT_EQ(Play().enemy_hp, 0);
  EXPECT_EQ(Play().charge, 0);
  // The first frame after the finisher plays BATTLE_WIN and stays in the battle. Only the second
  // frame sets V100 to 1 and returns to the script.
  DrawBattle();
  EXPECT_EQ(symbols.back(), "BATTLE_WIN@0");
  EXPECT_EQ(gSceneMode, kSceneBattle);
  DrawBattle();
  EXPECT_EQ(gVarV[100], 1);
  EXPECT_EQ(gSceneMode, kSceneScript);
}

TEST_F(BattleTest, AnEnemyClickDamagesWithOrWithoutAReadyBlocker) {
  AddSound("bSE0058");
  Start({});
  // With no blocker ready, a click on the enemy rect still deals the player's POW of 5 but plays
  // no sound from pool 1.
  ClickAt(800, 100);
  EXPECT_EQ(Play().enemy_hp, 195);
  EXPECT_EQ(Play().enemy_flash, 5);
  for (int32_t copy : gBattleSounds.pool[1]) EXPECT_EQ(CheckSoundMem(copy), 0);
  EXPECT_EQ(Play().blocker_counter, 0);
  BlockerAt(0).state = kBlockerReady;
  BlockerAt(1).state = kBlockerReady;
  ClickAt(800, 100);
  EXPECT_EQ(Play().enemy_hp, 190);
  // With two blockers ready, the lowest-numbered one is sent and the pool sound plays.
  EXPECT_EQ(BlockerAt(0).state, kBlockerSent) << "the lowest ready one is sent";
  EXPECT_EQ(BlockerAt(1).state, kBlockerReady);
  EXPECT_EQ(CheckSoundMem(gBattleSounds.pool[1][0]), 1);
}

TEST_F(BattleTest, AFrameRunsOneTickAndOneMoreForEachFrameBehind) {
  Start({});
  Play().charge_mode = kCharging;
  gFramesBehind = 2;
  // Two frames behind make three ticks: clock 3 * 16 = 48, and charging adds 1 a tick, so the
  // charge is 3.
  DrawBattle();
  EXPECT_EQ(Play().clock, 48);
  EXPECT_EQ(Play().charge, 3);
  gFramesBehind = 0;
  DrawBattle();
  EXPECT_EQ(Play().clock, 64);
}

TEST_F(BattleTest, AHoldingAnimationPausesTheGame) {
  Start({});
  gManpuHold = 1;
  DrawBattle();
  ClickAt(800, 100);
  EXPECT_EQ(Play().clock, 0);
  EXPECT_EQ(Play().enemy_hp, 200);
  // SetUp does not clear the hold, so it is cleared here for later cases.
  gManpuHold = 0;
}

// A special's type acts once; every special counts its ticks down and ends.
TEST_F(BattleTest, ASpecialActsOnceAndEndsAfterItsDuration) {
  Start({});
  HoverFirstAttackWithFullCharge();
  ClickBattle(1);
  EXPECT_EQ(Play().special_button, 1);
  // The first special costs 30 of the 100 charge. Its one action takes 20 HP from the enemy, and
  // it runs 10 ticks in all: 9 are left after the first tick and 0 after nine more.
  EXPECT_EQ(Play().charge, 70);
  Steps(1);
  EXPECT_EQ(Play().enemy_hp, 180);
  EXPECT_EQ(Play().special_type, 0);
  EXPECT_EQ(Play().special_ticks, 9);
  Steps(8);
  EXPECT_EQ(Play().special_button, 1);
  Steps(1);
  EXPECT_EQ(Play().special_button, 0);
  EXPECT_EQ(Play().enemy_hp, 180);
}

// The button hovered at the last move is tested again at the click: a charge that fell since
// starts nothing and never goes below 0.
TEST_F(BattleTest, AClickAfterTheChargeFellStartsNoSpecial) {
  Start({});
  HoverFirstAttackWithFullCharge();
  ASSERT_EQ(Play().hovered, 2);
  Play().charge = 10;
  // Drawing with the charge at 10 refreshes the usable flags, so the click on the hovered button
  // starts nothing and takes no charge.
  DrawBattle();
  ClickBattle(1);
  EXPECT_EQ(Play().special_button, 0);
  EXPECT_EQ(Play().charge, 10);
  Play().charge = 20;
  Play().usable[2] = 1;
  // The pointer moves to x 380, inside the third attack button, without a hover call. Forcing
  // usable[2] lets that special start with only 20 charge, and the charge stops at 0.
  gMouseX = 380;
  ClickBattle(1);
  EXPECT_EQ(Play().special_button, 3);
  EXPECT_EQ(Play().charge, 0);
}

TEST_F(BattleTest, ChargingGuardingAndReleasing) {
  Start({});
  // (30, 300) lies in the CHG_RECT strip (x 0 to 60, y 200 to 600). Each frame while charging adds
  // 1.
  ClickAt(30, 300);
  EXPECT_EQ(Play().charge_mode, kCharging);
  for (int i = 0; i < 5; ++i) DrawBattle();
  EXPECT_EQ(Play().charge, 5);
  ReleaseBattleCharge();
  gMouseX = 30;
  // (30, 660) lies in the guard button (x 20 to 120, y 650 to 710). Guarding then uses up the
  // charge of 5 within the seven frames.
  gMouseY = 660;
  HoverBattleButtons();
  ClickBattle(1);
  EXPECT_EQ(Play().charge_mode, kGuarding);
  EXPECT_EQ(Play().guard, 1);
  for (int i = 0; i < 7; ++i) DrawBattle();
  EXPECT_EQ(Play().charge, 0);
  EXPECT_EQ(Play().guard, 0) << "the guard ends with the charge";
}

}  // namespace
