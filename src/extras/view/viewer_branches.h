#pragma once

// Where the extras page hands over to its two viewers: the picture viewer, opened from a gallery
// entry, and the character viewer, which is the whole of a type 4 page. The page screen calls
// these at its branch points; each viewer supplies its side.

// Picture viewer.
bool PictureViewerOpen();
void OpenPictureViewer(int entry);
void ClosePictureViewer();
void ClickPictureViewer(int buttons);
void DrawPictureViewer();

// Character viewer (type 4 pages).
// The page opens: choices back to the first, images loaded, the choice shown, the message file
// read.
void OpenCharacterViewer();
// The page closes: images freed, characters removed, the background of before back, the text
// window emptied.
void LeaveCharacterViewer();
void BuildCharacterViewerGraphs();
void DrawCharacterViewer();
// Hit codes 120..136, else 0.
int HitTestCharacterViewer(int x, int y);
void ClickCharacterViewer(int code);
void EndCharacterViewerScroll();

// Hover and wheel: true when a viewer (picture viewer, panel drag or pan) takes the move, so the
// page's own hover does not run.
bool ViewersTakeHover();
void WheelViewers();
