// Evening: the end of the story, then back to the title screen.
@SEOFF 0
@MUSIC -2000
@BG BG_EVENING,2000
@SPR #AKI1S,2
>アキ
@CV V_AKI03
「今日は楽しかったね。また明日！」
@CLRS 2
@WIN_CLOSE 500
@JMP _start
