#RULE_VIEWER
// The extras pages that omake.S opens with @VIEWER 1; the pictures are demo/maker/extras_*.cpp's.
// Rectangles are left, top, right, bottom on the 1280 × 720 screen.
// What every page shares: the tabs of the four views along the top.
:VIEW_0
{
M1:560,24,720,68
M2:732,24,892,68
M3:904,24,1064,68
M4:1076,24,1236,68
}
// The gallery: the story's event pictures. The header's GRA makes each entry's first field its
// thumbnail (grey on the page until something of it is seen) and the rest its variants, which
// the story marks seen with @GRA_ENTRY. ◎ is a picture to zoom into with the wheel, ↑ a tall
// one the pointer pans over from its bottom.
:VIEW_1
{
TYPE:0
GRA:EX_GAL,EX_GAL_H
SET:1
MUSIC:1
THM_SIZE:320,180
1:200,110
2:760,110
3:200,380
4:760,380
EXIT:1096,640,1236,690
CAPTION:380,648,0,0
CAP_FONTSIZE:0
PER_NUM:EX_DIGITS
PER_POS:200,640
SABUN_TYPE:2
SABUN_POS:320,192
PLATE:EX_LOCK
PLATE2:EX_PART
}
0:EX_THM_CAT,EV_CAT_1,EV_CAT_2
0:EX_THM_POND,EV_POND_1,EV_POND_2◎
0:EX_THM_LUNCH,EV_LUNCH_1,EV_LUNCH_2
0:EX_THM_EVENING,EV_EVENING_1,EV_EVENING_2↑
}
// Scene replay: flag, script, caption, thumbnail. The story sets each E flag where the scene
// plays; a replay ends at the scene's jump onwards and comes back to this page.
:VIEW_2
{
TYPE:1
GRA:EX_REP,EX_REP_H
SET:1
THM_SIZE:320,180
1:200,110
2:760,110
3:200,380
4:760,380
EXIT:1096,640,1236,690
CAPTION:380,648,0,0
PER_NUM:EX_DIGITS
PER_POS:200,640
PLATE:EX_LOCK
}
0:201,POND,池のほとりで　ベンと水面をながめる,EX_THM_POND
0:202,HILL_WON,お弁当を守った　カラスは空へ,EX_THM_LUNCH
0:203,HILL_LOST,お弁当をとられた　しょんぼりの丘,EX_THM_CROW
0:204,ENDING,また明日　夕暮れの帰り道,EX_THM_EVENING
}
// The music room: entry n plays track n from its beginning; previous, play, pause, stop and
// next below them.
:VIEW_3
{
TYPE:3
GRA:EX_MUS,EX_MUS_H
THM_SIZE:800,80
1:240,150
2:240,250
PREV:240,560,360,620
PLAY:380,560,500,620
PAUSE:520,560,640,620
STOP:660,560,780,620
NEXT:800,560,920,620
EXIT:1096,640,1236,690
}
// The characters: the three friends on three standing positions over the story's places, each
// with their faces, and a text window showing the lines of "メッセージ.txt" in the title's folder.
:VIEW_4
{
TYPE:4
SET:3
GRA:部屋,BG_ROOM,公園,#PARKDAYTREE,池,BG_POND,丘,BG_HILL,夕暮れ,BG_EVENING
AXIS_BTN:920,1020,1120,352,90,44
CHARA:アキ,#AKI,ベン,#BEN,チイ,#CHI
CHR_PANEL:900,90
CHR_TXT_OFS:3
CHR_DARK:0,0,0,96
SEL_Y:120,180,240,300,46
SEL_X:910,965,1160,46
TEXTWIN:920,404,1210,442
HIDE:920,452,1060,492
EXIT:1070,452,1210,492
}
BODY:いつもの服,1
FACE:ふつう,N,えがお,S,しょんぼり,D
}
BODY:いつもの服,1
FACE:ふつう,N,えがお,S,しょんぼり,D
}
BODY:いつもの服,1
FACE:ふつう,N,えがお,S,しょんぼり,D
}
