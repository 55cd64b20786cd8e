// The title's extras: the extras pages (gallery, scene replay, music room, characters) or the
// tree of the story's choices; each comes back here, and the last option goes back to the title.
// The extras pages leave a blank background behind them, so the title's picture comes back first.
@BG BG_TITLE,2
@SELECT
{
<おまけ
@VIEWER 1
<選択の木
@SELTREE
<タイトルへ
@JMP _start
}
@JMP omake
