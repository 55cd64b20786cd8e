// The crow beaten off: it flies away over the hill (the movie as the background), the lunch is
// saved, and the view follows it up the sky (a picture scroll from the bottom).
// The tree of choices shows this way on from now on.
@FLAGSET E,22,22,1
@CLRS 0
@BG_ANIM CROWFLY,2
>ベン
@CV V_BEN04
「やった！　お弁当は無事だよ。」
@SCROLL BG_SKY_TALL,0,0
@FLAGSET E,202,202,1
@JMP ending
