/*
 * Defines the shared replay origin, kNone before any replay starts.
 */
#include "extras/replay_origin.h"

ReplayOrigin gReplayOrigin = ReplayOrigin::kNone;
