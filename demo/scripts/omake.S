// The title's extras: the extras pages (gallery, scene replay, music room, characters) or the
// tree of the story's choices; each comes back here, and the last option goes back to the title.
// The extras pages leave a blank background behind them, so the title's picture comes back first;
// the menu is a click map below the title's name, like the title menu's.
@BG BG_TITLE,2
@CLICKMAP OMAKE
{
<おまけ
@VIEWER 1
<選択の木
@SELTREE
<タイトルへ
@JMP _start
}
@JMP omake
