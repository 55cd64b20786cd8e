// The crow beaten off: the lunch is saved.
@BG BG_HILL,2
@SPR #AKI1S,#BEN1S,#CHI1S,2
>ベン
@CV V_BEN04
「やった！　お弁当は無事だよ。」
@JMP ending
