#pragma once

// Voices, sound effects, loop sounds, music and background voices: bound to their opcodes at
// start-up.
void BindSoundCommands();
