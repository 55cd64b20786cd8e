// The crow won: it carries the lunch away (the JPEG frame animation), and the lunch is gone.
// The tree of choices shows this way on from now on.
@FLAGSET E,23,23,1
@CLRS 0
@ANIM LUNCH
@BG BG_HILL,2
@SPR #AKI1D,#BEN1D,#CHI1N,2
>チイ
@CV V_CHI03
「お弁当をとられてしもうたの……。」
@GRA_ENTRY EV_LUNCH_2
@FLAGSET E,203,203,1
@JMP ending
