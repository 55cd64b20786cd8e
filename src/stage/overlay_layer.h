#pragma once

#include <string>

// OVR: the overlay drawn over the stage at the depth SysOverlayLayer names. The empty name or
// "OFF" removes it; "S" and three colour characters with an optional alpha character is a
// screen-size colour; anything else a picture. A picture that cannot be loaded changes nothing.
void LoadOverlay(const std::string& name, int trans);

// The return to script mode: the overlay and its name go, without a transition.
void DropOverlayImage();
