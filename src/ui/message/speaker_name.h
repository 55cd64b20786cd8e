#pragma once

#include <cstdint>
#include <string>

// The name drawn into a name canvas's soft image as the message window places it (centred when
// the record says so).
void DrawSpeakerNameInto(int image, const std::string& name, uint32_t colour);
// The speaker's name in the name canvas of the message window. An empty name hides the plate.
void ShowSpeakerName(const std::string& name, uint32_t colour);
// The name canvas emptied and the plate hidden.
void ClearSpeakerName();
// A plate marked to clear at the next page is cleared now (a choice starts).
void ClearPendingNamePlate();
