#pragma once

#include <cstdint>
#include <string>

// The speaker's name in the name canvas of the message window. An empty name hides the plate.
void ShowSpeakerName(const std::string& name, uint32_t colour);
// The name canvas emptied and the plate hidden.
void ClearSpeakerName();
// A plate marked to clear at the next page is cleared now (a choice starts).
void ClearPendingNamePlate();
