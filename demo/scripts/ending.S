// Evening: the end of the story and the staff roll, then back to the title screen. Ben wonders
// with a turning card over his head while Aki's notes and heart say she is happy.
@SEOFF 0
@MUSIC -2000
@BG BG_EVENING,2000
@SPR #AKI1S,#BEN1N,#CHI1S,2
@MANPU HAPPY,0
@MANPU WONDER,1
>アキ
@CV V_AKI03
「今日は楽しかったね。また明日！」
@GRA_ENTRY EV_EVENING_1
@GRA_ENTRY EV_EVENING_2
@MANPU ,0
@MANPU ,1
@CLRS 2
@WIN_CLOSE 500
@FLAGSET E,204,204,1
// The staff roll: the scene goes dark, then credits rise from the screen's lower part over the
// evening, which cross-fades into the night half-way. ROLLMODE 1 takes the lines' centre x, the
// time between two lines in milliseconds and the lines' height; each text line below is one
// credit ("\" at its end: no click waited for), each empty line a gap, @BG a background that fades
// in over the one before (a comment line in between counts as an empty line). SLEEP holds the
// lines where they are: the last one stops half-way up. Track 3 plays once under the roll and
// fades out when ROLLMODE 0 ends it; the lines and the background fade out with it before the
// title screen comes back.
@BG S000,1000
@ROLLMODE 1,640,1500,40
@MUSIC 3
@BG BG_EVENING
ＺＯＬＴ　サンプル　小さな物語\

～　登場人物　～\
アキ　　ベン　　チイ\

～　声　～\
espeak-ng\

@BG ROLL_NIGHT
～　絵と動画　～\
demo/maker　　ffmpeg\

～　音楽と効果音　～\
sox\

～　エンジン　～\
ZOLT\


遊んでくれてありがとう！\


@SLEEP 3000
@ROLLMODE 0
@JMP _start
