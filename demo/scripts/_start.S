// The sample title's start script (UTF-8 here; demo/build.sh stores it as Shift-JIS).
!V1=1
@MUSIC 1
@CALL opening
@JMP ending
