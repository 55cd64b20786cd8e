/*
 * Sends hover and wheel input to the picture viewer while it is open, otherwise to the character
 * viewer on its page.
 */
#include "extras/view/view_page.h"
#include "extras/view/viewer_branches.h"
#include "extras/viewer/character_viewer_input.h"
#include "extras/viewer/picture_viewer.h"

bool ViewersTakeHover() {
  if (PictureViewerOpen()) {
    HoverCgViewer();
    return true;
  }
  bool character_viewer = gViewPage.type == kViewCharacterViewer;
  if (character_viewer && DragCharacterPanel()) return true;
  // Runs whenever no viewer claimed the move, so a later drag starts from the latest pointer
  // place.
  KeepPanelDragStart();
  return false;
}

void WheelViewers() {
  if (PictureViewerOpen()) {
    WheelCgViewer();
  } else if (gViewPage.type == kViewCharacterViewer) {
    WheelCharacterViewer();
  }
}
