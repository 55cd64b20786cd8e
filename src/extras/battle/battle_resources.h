#pragma once

#include "extras/battle/battle_state.h"

// The battle's pictures and sounds, loaded by their names (a missing one stays -1).

// The pictures, the sound effects, the pooled sounds, the voices by PLAYER and the enemy's first
// voice; the width of the right damage frame.
void LoadBattleResources();
// Every battle graph, soft image and sound handle deleted and set to -1.
void FreeBattleResources();
// (Re)creates the graphs of every battle picture from its soft image; the tick accumulator
// starts again at 0.
void BuildBattleGraphs();
// The graph of frame `number` (from 1) of an effect; -1 outside the frames it has.
int BattleEffectGraph(BattleEffect effect, int number);
