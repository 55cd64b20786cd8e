// The park: a wipe to the composite background, the cat, the wind and the choice of the way on.
@OBJ_DEL 1
@MUSIC 2
@BG #PARKDAYTREE,11
@SELOOP SE_WIND,0
@CHAR 0,CH_CAT,900,-190
@FACE FACE_AKI
>アキ
@CV V_AKI02
「見て、猫がいるよ！」
@GRA_ENTRY EV_CAT_1
@FACE
@MAKE_MASK 1
@SPR #AKI1S,#BEN1S,#CHI1S,16
>ベン
@CV V_BEN02
「本当だ。ひなたぼっこしているね。」
@GRA_ENTRY EV_CAT_2
@DEL_CHAR 0
@SPR #AKI1N,#BEN1N,#CHI1S,17
// The tree of choices (seltree) shows its first chapter and this choice from now on; E flags
// stay in the system data across games.
@FLAGSET E,1,1,1
@FLAGSET E,10,10,1
>チイ
@CV V_CHI02
「＄０さん、どちらへ行くかの？」
@SELECT
{
<池のほとりへ
@JMP pond
<丘の上へ
@JMP hill
}
