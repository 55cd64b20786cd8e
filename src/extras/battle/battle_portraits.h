#pragma once

// The 1024 x 768 portrait picture: the enemy's current portrait through "bt_mask_r" and the
// player's through "bt_mask_l", each laid out as standing character 0 and moved by its offset.
// With redo_graph 1 its graph is made again. Standing character 0 is left holding the player's
// portrait.
void ComposeBattlePortraits(int redo_graph);
