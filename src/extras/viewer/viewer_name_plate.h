#pragma once

#include <cstdint>
#include <string>

// The speaker's name in the character viewer's own name canvas; an empty name hides the message
// window's plate.
void DrawViewerNamePlate(const std::string& name, uint32_t colour);
