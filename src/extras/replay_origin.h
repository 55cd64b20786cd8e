#pragma once

// Where the running scene replay was started from, so that its end (END, EXIT_KAISO, a JMP out)
// brings the player back to that screen. Set when a replay starts, back to kNone when it ends.
enum class ReplayOrigin { kNone, kPage, kTree };

extern ReplayOrigin gReplayOrigin;
