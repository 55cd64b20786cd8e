#RULE_MAP_OLD
// The title screen's menu: one area a line (left, top, right, bottom), in the order of the
// options of @CLICKMAP TITLE in _start; OMAKE is the extras' menu of omake, in the same places.
:TITLE
GRA:MAP_TITLE,MAP_TITLE_H
*,490,410,790,470
*,490,480,790,540
*,490,550,790,610
*,490,620,790,680
:OMAKE
GRA:MAP_OMAKE,MAP_OMAKE_H
*,490,410,790,470
*,490,480,790,540
*,490,550,790,610
