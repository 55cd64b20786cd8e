#pragma once

// The script commands that put text on the page, make the script wait and reach the system
// screens: each decodes its record and hands the work to the message engine, the window, the
// sound, the save files or the screens. Bound to their opcodes at start-up.
void BindUiCommands();

// By topic, called by BindUiCommands.
void BindWaitCommands();     // waits, skipping's stop, window fades, frame ends
void BindMessageCommands();  // text and speaker lines, page and click waits, the page clear
// Game start and clear, saves and loads, the system screens, the extras' and the title's starts;
// binds the two below as well.
void BindSystemCommands();
void BindScreenCommands();  // the message window's layout, the save thumbnail, web addresses
void BindFlagCommands();    // flags, variables, read and seen flags in bulk
