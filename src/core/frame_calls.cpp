/*
 * Defines the one shared table of late-bound frame-loop and shut-down calls.
 */
#include "core/frame_calls.h"

FrameCalls gFrameCalls;
