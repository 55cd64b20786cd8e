// Morning in the room: the three friends meet. A new game starts here.
@GAMEINIT
!S1=1
// Saving is allowed: this also turns on the window menu's save and load items.
@SAVECTRL 0
@MASK RULE_SWIRL
@BG BG_ROOM,5
>ナレーター
@CV V_NAR01
[~あさ]朝の[~ひかり]光が、小さな[~へや]部屋に差し込んでいる。
@SE SE_KNOCK
@SHAKE 0,8,300
……[W 400]誰か来たようだ。
@SPR #AKI1N,2
>アキ
@CV V_AKI01
「おはよう、＄０さん！　今日は[C FA0]いい天気[C FFF]だね。」
@SPR #AKI1S,#BEN1N,2
>ベン
@CV V_BEN01
「[F 1]おはよう！[F 0]　公園に行こうよ。」
@SPR #AKI1S,#BEN1S,#CHI1N,2
@OBJ_SET 1,OBJ_STAR,1040,90,0
>チイ
@CV V_CHI01
「わしも行こうかの。[SE SE_STAR]星が[S 60]きらきら[S 0]と呼んでおる。」
@JMP park
