#pragma once

// The battle itself: one 16-ms tick of the game, the damage to either side, and the scene's
// input handlers. The game advances only inside DrawBattle, so the handlers act between ticks.

// One tick: the pattern fires its due entries, the bullets move and meet the blockers and the
// player line, the blockers recharge and wear, the special in progress acts and counts down;
// the battle is lost when the player's HP reaches 0.
void StepBattle();

// The player loses n HP (not below 0) and may pass to the next portrait stage, with its
// animation and voices.
void DamageBattlePlayer(int n);
// The enemy loses n HP but keeps at least 1 (an HP already 0 stays 0) and may pass to the next
// portrait stage with its voice; its damage voice plays.
void DamageBattleEnemy(int n);

// Left press: places or sends a blocker, attacks the enemy, starts charging, guarding or a
// special, each by where the pointer is; nothing while a battle animation holds.
void ClickBattle(int buttons);
// Release: charging and guarding stop.
void ReleaseBattleCharge();
// Move: the button under the pointer, when it can be used.
void HoverBattleButtons();
void WheelBattle();
void TickBattleHook();
