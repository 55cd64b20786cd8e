#RULE_ETC
// The tree of the story's choices, opened by @SELTREE from omake. The pictures and the places of
// their plates are demo/maker/tree_parts.cpp's.
// The exit button: drawn at (1080, 630), hit inside (1080, 630)-(1240, 680).
EXIT:1080,630,1240,680
// The page arrows beside the node's plate, then the ten page buttons: the first two under the
// plate, the eight the tree never needs off the screen, where the pointer never is.
PAGE:296,276,936,276,590,560,650,560,-100,-100,-100,-100,-100,-100,-100,-100,-100,-100,-100,-100,-100,-100,-100,-100
// Where a plate's text lines go (x, y and size a line, from the plate's corner), by level:
// chapters, the nodes of a page, the leaves of a node.
DESC1:30,14,24,30,46,36
DESC2:30,14,30,30,58,22
DESC3:200,24,30,200,74,22
// ● a chapter, ○ a node (a choice the story makes), ▲ a page break, ・ a leaf (a way the choice
// took, replayed by a click): the E flag that marks it as reached, its plate's place, its text
// (lines split at \N), the level picture it opens or the script it replays, and a leaf's
// thumbnail with its place. The flags are set by park.S, pond.S, hill.S, hill_won.S and
// hill_lost.S.
●1,360,260,第一章\N公園の一日,ST_CH1
○10,360,250,どちらへ行く？\N猫のいる公園で,ST_ND1
・20,360,180,池のほとりへ\N水がきらきら光る,POND,TH_POND,380,200
・21,360,380,丘の上へ\Nカラスがお弁当をねらう,HILL,TH_HILL,380,400
▲1
○11,360,250,カラスとの戦い\N丘の上で,ST_ND2
・22,360,180,勝った\Nお弁当は無事,HILL_WON,TH_WON,380,200
・23,360,380,負けた\Nお弁当をとられた,HILL_LOST,TH_LOST,380,400
