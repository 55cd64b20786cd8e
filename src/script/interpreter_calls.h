#pragma once

#include <string>

#include "common/late_call.h"

// What the interpreter asks of the subsystems above it; each binds its function when it is built.
struct InterpreterCalls {
  LateCall<bool()> IsMessageWindowFading;
  // A name plate marked to clear at the next page is cleared now (a choice starts).
  LateCall<void()> ClearPendingNamePlate;
  LateCall<void()> StartChoice;
  LateCall<void(const std::string& map_name)> StartClickMap;
  LateCall<void(int mode)> RestoreScreenState;
  LateCall<void(int mode)> RebuildGraphics;
  LateCall<void()> ResetSpritePositions;
  // Ends a scene replay and goes back to the extras page.
  LateCall<void()> ReturnToView;
  // Forgets the thumbnail picture named by SAVE_THMB.
  LateCall<void()> ClearSaveThumbnail;
};

extern InterpreterCalls gInterpreterCalls;
