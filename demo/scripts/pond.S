// The pond: a circle opens on the water. The tree of choices shows its leaf from now on.
@FLAGSET E,20,20,1
@BG BG_POND,17
@SPR #AKI1S,#BEN1N,#CHI1S,2
>ベン
@CV V_BEN03
「水が[C 8CF]きらきら[C FFF]光っているね。」
@GRA_ENTRY EV_POND_1
@GRA_ENTRY EV_POND_2
@FLAGSET E,201,201,1
@JMP ending
