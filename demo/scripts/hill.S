// The hill: a row wipe up to the view over the town.
@BG BG_HILL,12
@SPR #AKI1N,#BEN1S,#CHI1N,2
>アキ
@CV V_AKI04
「町が[S 40]ちいさく[S 0]見えるよ！」
@JMP ending
