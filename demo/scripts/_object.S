#RULE_ETC
// Emotion symbols over the standing characters, attached by @MANPU NAME,POSITION.
// WONDER: a question card above the head (frame 1, EMO_CARD), turned part-way about its upright
// axis (RY) and drawn a little see-through (F), held there (H).
:WONDER
TYPE:TOP
GRA:EMO_CARD
P1,Y20,RY40,F200,H
// HAPPY: a sheet of two cells, a note and a heart (cells 1 and 2). The note sits on the head and
// two sub-sprites cut from the sheet stand beside it: a note at the left that fades in and out
// and a heart at the right.
:HAPPY
TYPE:TOP
GRA_S:EMO_SHEET,2,1
P1,Y60
#0,1,-70,0,,1500,32
#1,2,70,0,200
H
// The hill battle's end: its win or lose symbol over the screen's top, holding the battle's end
// (DEVOTE) until it halts after its wait (W60).
:WIN
TYPE:TOP,DEVOTE
GRA:SYM_WIN
P1,W60,H
:LOSE
TYPE:TOP,DEVOTE
GRA:SYM_LOSE
P1,W60,H
