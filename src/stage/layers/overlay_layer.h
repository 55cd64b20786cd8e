#pragma once

#include <string>
#include <string_view>

// OVR: the overlay drawn over the stage at the depth SysOverlayLayer names. The empty name or
// "OFF" removes it; "S" and three colour characters with an optional alpha character is a
// screen-size colour; anything else a picture. A picture that cannot be loaded changes nothing.
void LoadOverlay(const std::string& name, int trans);

// The return to script mode: the overlay and its name go, without a transition.
void DropOverlayImage();

// A screen-size picture of a colour overlay name (after the title's filter): red, green and blue
// from characters 1..3, alpha from character 4 when there is one. The caller owns it.
int MakeColourOverlayImage(std::string_view f);
