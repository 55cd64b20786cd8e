#RULE_ETC
// The sample title's system definitions.
// The save screen lights the panel under the pointer in red while the delete button is on.
SAVE_DEL_RECT,80,640,220,690
// The backlog list: a dark blue backdrop (red, green, blue, opacity) instead of a picture, and
// the button that leaves it, drawn at (1120, 20) and hit inside (1120, 20)-(1240, 56).
BLOG_DARK,8,12,40,210
BLOG_EXIT,1120,20,1240,56
// Volume sets of the settings screen: set number, bar x and y, default volume (all at full),
// mute button x and y. Set 0 holds the master volume, 1 the music, 2 the voices, 3 the sound
// effects and the loop sounds, 4 the system sounds and the background voices.
VOL_SET,0,400,160,255,360,160
VOL_SET,1,400,230,255,360,230
VOL_SET,2,400,300,255,360,300
VOL_SET,3,400,370,255,360,370
VOL_SET,4,400,440,255,360,440
VOL_BAR_SIZE,400,24
VOL_MUTE_SIZE,28,28
VOL_MASTER,0
VOL_BGM,1
VOL_CV,2
VOL_SE,3
VOL_LPSE,3
VOL_SYS,4
VOL_BGCV,4
// The settings screen's sliders are a knob (sys_cfg3) sliding over the track the base picture
// draws; its window sample is the one the lit picture (sys_cfg2) holds, drawn at the window's
// opacity.
VOLUME_KNOB,0
TW_SAMPLE_TYPE,1
// Buttons that let the voices and the sound effects be heard at their volume: size, then x, y
// and the sound.
VOL_TEST_SIZE,48,28
VOL_TEST_CV,820,300,V_AKI01
VOL_TEST_SE,820,370,SE_CHIME
