// The crow won: the lunch is gone.
@BG BG_HILL,2
@SPR #AKI1D,#BEN1D,#CHI1N,2
>チイ
@CV V_CHI03
「お弁当をとられてしもうたの……。」
@JMP ending
