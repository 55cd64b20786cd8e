#pragma once

// The script commands that put text on the page and make the script wait: each decodes its record
// and hands the work to the message engine, the window or the sound. Bound to their opcodes at
// start-up.
void BindUiCommands();

// By topic, called by BindUiCommands.
void BindWaitCommands();     // waits, skipping's stop, window fades, frame ends
void BindMessageCommands();  // text and speaker lines, page and click waits, the page clear
