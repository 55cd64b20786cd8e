#pragma once

#include <string>

// FACE: the face picture beside the message text, placed by the configuration's anchors around
// the message window, optionally narrowing the text beside it. The empty name hides it; "#NAME"
// is a composite of the sprite definitions (a base with its offset and one part); anything else
// a picture.
void LoadFace(const std::string& name, int trans);
