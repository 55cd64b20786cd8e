// Evening: the end of the story, then back to the title screen. Ben wonders with a turning card
// over his head while Aki's notes and heart say she is happy.
@SEOFF 0
@MUSIC -2000
@BG BG_EVENING,2000
@SPR #AKI1S,#BEN1N,#CHI1S,2
@MANPU HAPPY,0
@MANPU WONDER,1
>アキ
@CV V_AKI03
「今日は楽しかったね。また明日！」
@MANPU ,0
@MANPU ,1
@CLRS 2
@WIN_CLOSE 500
@JMP _start
