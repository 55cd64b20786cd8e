// "Back to the title" (the window menu's and the popup's) comes here after its dialog: the title
// screen of _start.
@JMP _start
