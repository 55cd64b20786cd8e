#pragma once

#include <string>

// The staff roll, scene 7: the script feeds text lines that rise from the bottom of the screen
// and fade in and out over two cross-fading background pictures. ROLLMODE starts and ends it;
// while it runs, text and empty lines, BG and SLEEP come here; the frame asks the script for a
// step whenever gStaffRollNeedsLine (core/loop/frame_loop.h) is 1.

// ROLLMODE on: lines centred on x, one asked for every interval milliseconds, each line_height
// pixels high (0 reads as 40). A roll still running is emptied first.
void StartStaffRoll(int x, int interval, int line_height);
// The next line; an empty text leaves a gap. Nothing but the answer while closing.
void AddStaffRollLine(const std::string& text);
// A picture that fades in over the one shown.
void SetStaffRollBackground(const std::string& name);
// SLEEP during the roll: the lines stop rising for the rest of the roll.
void FreezeStaffRoll();
// ROLLMODE off: the closing fade starts, the music fades out.
void EndStaffRoll();

// The scene's tick: the timer, the lines' rise and fades, the backgrounds' cross-fade.
void UpdateStaffRoll();
// The scene's drawing; the last frame of the closing fade returns to scene 1.
void DrawStaffRoll();
// A press: the roll speeds up once the story has set E999.
void HandleStaffRollClick(int buttons);
// The graphs made again from the kept pictures after the rebuild took them.
void BuildStaffRollGraphs();
