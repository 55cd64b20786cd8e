#RULE_MAP_OLD
// The title screen's menu: one area a line (left, top, right, bottom), in the order of the
// options of @CLICKMAP TITLE in _start. The fourth place, from y 620, is free for one more.
:TITLE
GRA:MAP_TITLE,MAP_TITLE_H
*,490,410,790,470
*,490,480,790,540
*,490,550,790,610
