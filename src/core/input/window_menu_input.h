#pragma once

// True while an emotion symbol holds the script or a movie or frame animation plays: the window
// menu's and the popup's choices are then dropped.
bool MenuChoicesDropped();

// The window menu's choices, in window mode: true when a chosen item was used; while
// MenuChoicesDropped, choices are read and dropped.
bool PollWindowMenu();

// Follows a resize of the window by the player as the title's record allows (cell 95: 1 snapped
// back, 2 only enlargements kept, any other value free); a kept factor other than 1.0 offers the
// normal-size item in the window menu.
void FollowWindowResize();
