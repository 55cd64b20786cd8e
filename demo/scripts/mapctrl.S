#RULE_ETC
// The battles of @MAP. ORVANE holds what every battle shares: the player's HP, the charge that
// the finisher needs (full after three quarters of a second held), the bullets, the buttons
// (guard, the three attacks, the finisher), the blockers, the power of a click on the enemy, the
// enemy's rectangle and the charging strip at the screen's left edge.
:ORVANE
HP,100
CHG_MAX,45
BULLET,100,900,200,60
BTN_GD,20,640,100,60
BTN_ATK,100,60,640,140,260,380
BTN_SP,500,640,100,60
BLOCKER,60,700,3,40
BLOCKER_CHARGE,32,8,40,0,0
CHG_ERASE,5
POW,50
ENEMY_RECT,660,60,960,360
CHG_RECT,0,200,60,600
// CROW: the crow that wants the lunch on the hill. Aki stands at the left, the crow at the
// right; SYM_WIN or SYM_LOSE of "_object" holds the screen at the end. The crow has 150 HP (three
// clicks), its bullets take 25, and it shoots from its three places in turn, one bullet a second
// after a second and a half, each crossing the field in about two and a half: a player who does
// nothing loses after four hits, in about seven and a half seconds, while one who follows Chi's
// hint at a click every half second wins in about four.
:CROW
BG,BG_HILL
CHR_L,CH_AKI_BATTLE,0
CHR_R,CH_CROW,0
CHR_OFS_L,-300,400
CHR_OFS_R,180,0
BTL_CALL,,WIN,LOSE
HP,150
POW,25
START,1500
SP_ATK,1,30,30,20,10,
SP_ATK,2,40,40,15,20,
SP_ATK,6,50,50,25,5,
SP_ATK,10,100,100,20,5,
ATK,1000,1,5,0,1,0,0
ATK,1000,3,5,0,2,0,0
ATK,1000,5,5,1.5,1,0,0
