// The sample title's start: the title screen, then the story (UTF-8 here; demo/build.sh stores
// it as Shift-JIS).
@MUSIC 1
@BG BG_TITLE,1000
@CLICK
@JMP room
