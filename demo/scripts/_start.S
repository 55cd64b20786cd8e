// The sample title's start: the title screen and its menu, then the story or the quick save
// (UTF-8 here; demo/build.sh stores it as Shift-JIS).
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
}
// Nothing quick-saved yet: the story starts.
@JMP room
