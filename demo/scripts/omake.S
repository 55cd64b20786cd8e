// The title's extras: the extras pages (gallery, scene replay, music room, characters) or the
// tree of the story's choices; each comes back here, and the last option goes back to the title.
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
