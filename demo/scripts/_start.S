// The sample title's start: the title screen and its menu, then the story, the quick save, the
// player's name, which the story's text shows where it says ＄０ (UTF-8 here; demo/build.sh
// stores it as Shift-JIS), or the extras.
// No game is in play on the title screen.
!S1=0
@MUSIC 1
@BG BG_TITLE,1000
@CLICKMAP TITLE
{
<はじめから
@JMP room
<つづきから
@LOAD 55
<なまえ
// The question is a picture (">" and its name): it says that only full-width letters are taken
// (the dialog empties the field when a name has a half-width one) and shows where the name goes.
@SETNAME >SYS_NAME_Q,0
@JMP _start
<おまけ
@JMP omake
}
// Nothing quick-saved yet: the story starts.
@JMP room
