#pragma once

#include <string>

#include "core/loop/frame_loop.h"

// The program from start to end for the title in the current folder: the single-instance guard
// (when `single_instance` is set), the configuration, the library settings and start-up, the frame
// loop and the orderly shut-down. Returns 0 after a normal end and 1 when the title could not be
// played, with `failure` saying why (UTF-8). An exception is shown to the player and still ends
// with the orderly shut-down.
int WinMain(const FrameLoopOptions& loop, std::string* failure, bool single_instance = true);
