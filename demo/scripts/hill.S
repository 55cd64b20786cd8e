// The hill: a row wipe up to the view over the town, then a crow comes for the lunch. The
// battle sets V100 to 1 when it is won and to 2 when it is lost; each has its own way on.
@BG BG_HILL,12
@SPR #AKI1N,#BEN1S,#CHI1N,2
>アキ
@CV V_AKI04
「町が[S 40]ちいさく[S 0]見えるよ！」
// The tree of choices shows the hill and the battle from now on.
@FLAGSET E,21,21,1
@FLAGSET E,11,11,1
@GRA_ENTRY EV_LUNCH_1
// How the battle is won, before it starts: hold the left edge to charge, hit the crow, then the
// finisher.
>チイ
@CV V_CHI04
「カラスが来るぞ。左の端を押さえて力をため、カラスを叩いて弱らせたら『必殺』でとどめじゃ！」
!V100=0
@MAP CROW
@IF V100=1 @JMP hill_won
@JMP hill_lost
