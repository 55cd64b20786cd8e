#pragma once

// The picture viewer over a gallery page: one seen variant of the entry per click, a zoom-in from
// the thumbnail, slow panning for pictures marked ↑ ↓ → ←, and fit or actual size with wheel zoom
// for ◎ and □. The page screen opens it and routes its input and drawing here
// (extras/view/viewer_branches.h).

// The next seen variant; past the last, back to the first with LOOP, else the viewer closes.
void ShowNextCgVariant();
// A right click: closes and starts the entry again from its first variant next time.
void CloseCgViewer();
// While a pan picture shows: its speed from the pointer's distance from the centre.
void HoverCgViewer();
// ◎ pictures: the wheel zooms.
void WheelCgViewer();
