#include "extras/view/viewer_branches.h"

// Neither viewer is built yet: the picture viewer never opens and a type 4 page shows and
// answers nothing of its own.

bool PictureViewerOpen() {
  return false;
}
void OpenPictureViewer(int) {}
void ClosePictureViewer() {}
void ClickPictureViewer(int) {}
void DrawPictureViewer() {}

void OpenCharacterViewer() {}
void LeaveCharacterViewer() {}
void BuildCharacterViewerGraphs() {}
void DrawCharacterViewer() {}
int HitTestCharacterViewer(int, int) {
  return 0;
}
void ClickCharacterViewer(int) {}
void EndCharacterViewerScroll() {}

bool ViewersTakeHover() {
  return false;
}
void WheelViewers() {}
