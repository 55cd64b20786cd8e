/*
 * Runs the gallery's picture viewer on the state in gCgViewer. Opening sets step and entry, then
 * ShowNextCgVariant walks the entry's value fields from variant_index. For each field, TryVariant
 * reads the marks, loads the picture and chooses plain, pan or zoom display; fields that are
 * unseen or fail to load are passed over. Each frame DrawPictureViewer dispatches on pan_mode:
 * plain pictures grow from the thumbnail over 16 steps, pan pictures move at the speeds
 * HoverCgViewer derives from the pointer, and zoom pictures draw around a centre nudged to cover
 * the screen. Closing frees the graph and sets step to 0, which PictureViewerOpen reads as closed.
 */
#include "extras/viewer/picture_viewer.h"

#include <string>

#include "common/screen_origin.h"
#include "core/config/game_config.h"
#include "core/config/param_text.h"
#include "core/input/input_globals.h"
#include "extras/view/view_marks.h"
#include "extras/view/view_page.h"
#include "extras/view/view_screen.h"
#include "extras/view/viewer_branches.h"
#include "extras/viewer/picture_motion.h"
#include "extras/viewer/picture_viewer_state.h"
#include "extras/viewer/viewer_picture_load.h"
#include "platform/draw.h"
#include "platform/graph.h"
#include "platform/input_state.h"

namespace {

constexpr int kOpeningSteps = 16;
// A pointer 50 pixels from the centre falls in PanSpeed's 50..69 band, so a pan starts at speed 4.
constexpr int kPointerNudge = 50;

const ViewEntry& ViewedEntry() {
  return gViewPage.sets[static_cast<size_t>(gViewPage.current_set)]
      .entries[static_cast<size_t>(gCgViewer.entry)];
}

// Reads the marks of a variant name (the last pan mark of ↑ ↓ → ← wins, as does
// ◎ over □) and returns the picture name.
std::string ReadMarks(const std::string& field, int32_t* pan, int32_t* zoom) {
  const std::pair<ViewMark, int32_t> pans[] = {{ViewMark::kUp, kPanUp},
                                               {ViewMark::kDown, kPanDown},
                                               {ViewMark::kRight, kPanRight},
                                               {ViewMark::kLeft, kPanLeft}};
  for (auto [mark, mode] : pans) {
    if (HasViewMark(field, mark)) *pan = mode;
  }
  if (HasViewMark(field, ViewMark::kSquare)) *zoom = kZoomActual;
  if (HasViewMark(field, ViewMark::kDoubleCircle)) *zoom = kZoomFit;
  return RemoveViewMarks(field);
}

// A pan picture's first place and the pointer's, which starts it moving towards
// its unseen side.
void StartPan() {
  CgViewer& v = gCgViewer;
  int32_t w = gScreenWidth;
  int32_t h = gScreenHeight;
  int32_t pointer_x = w / 2;
  int32_t pointer_y = h / 2;
  v.offset_x = 0;
  v.offset_y = 0;
  switch (v.pan_mode) {
    case kPanUp:
      // The picture starts with its bottom edge on the screen. The pointer above the centre makes
      // HoverCgViewer's speed_y positive, so offset_y climbs toward 0.
      v.offset_y = h - v.picture_h;
      pointer_y -= kPointerNudge;
      break;
    case kPanDown:
      pointer_y += kPointerNudge;
      break;
    case kPanRight:
      pointer_x -= kPointerNudge;
      break;
    // kPanLeft starts with the picture's right edge on the screen. The pointer right of the centre
    // gives speed_x +4, moving offset_x toward 0.
    default:
      v.offset_x = w - v.picture_w;
      pointer_x += kPointerNudge;
      break;
  }
  // Screen coordinates are offset by the origin here, as in every draw.
  SetMousePoint(pointer_x + gScreenOriginX, pointer_y + gScreenOriginY);
  v.speed_x = 0;
  v.speed_y = 0;
}

void StartZoom() {
  CgViewer& v = gCgViewer;
  v.pan_mode = kPanZoom;
  // Zoom 0 marks the first zoom picture of this viewing, so the centre and zoom are set only then.
  // Later ◎ pictures keep the wheel's zoom, while □ is forced back to 1000 below.
  if (v.zoom == 0) {
    v.centre_x = v.picture_w / 2;
    v.centre_y = v.picture_h / 2;
    v.zoom = v.zoom_mode == kZoomFit ? FitZoom(gScreenWidth, v.picture_w) : 1000;
  }
  if (v.zoom_mode == kZoomActual) v.zoom = 1000;
}

// One variant of the search: true when it ends the click. A variant that is not
// seen or does not load is skipped.
bool TryVariant(const std::string& field) {
  CgViewer& v = gCgViewer;
  int32_t pan = kPanPlain;
  int32_t zoom_mode = kZoomNone;
  std::string name = ReadMarks(field, &pan, &zoom_mode);
  if (pan != kPanPlain) {
    // The click after a pan picture showed moves past it; until then the index
    // stays on it.
    if (v.pan_phase == 1) {
      v.pan_phase = 0;
      v.pan_continue = 1;
      ++v.variant_index;
      return false;
    }
    // The index advances only when the load fails. After a successful load it stays on the pan
    // picture until the next click.
    if (LoadViewerCg(name) != 0) {
      ++v.variant_index;
      return false;
    }
    v.pan_mode = pan;
    v.zoom_mode = zoom_mode;
    v.pan_phase = 1;
    if (!v.pan_continue) StartPan();
    return true;
  }
  // Plain and zoom pictures advance the index before loading, so the next click goes to the
  // following field.
  ++v.variant_index;
  if (LoadViewerCg(name) != 0) return false;
  v.pan_mode = kPanPlain;
  v.zoom_mode = zoom_mode;
  // StartZoom sets pan_mode to kPanZoom, replacing the plain mode set just above.
  if (zoom_mode != kZoomNone) StartZoom();
  return true;
}

void DrawPan() {
  CgViewer& v = gCgViewer;
  // Only a pan picture in its showing phase is drawn.
  if (v.pan_phase != 1) return;
  v.offset_y = StepPanOffset(v.offset_y, v.speed_y, gScreenHeight, v.picture_h);
  v.offset_x = StepPanOffset(v.offset_x, v.speed_x, gScreenWidth, v.picture_w);
  DrawGraph(v.offset_x + gScreenOriginX, v.offset_y + gScreenOriginY, v.picture, 0);
}

void DrawZoom() {
  CgViewer& v = gCgViewer;
  // The nudged centre is stored, so the correction carries across frames and across wheel zooms.
  ZoomView view = NudgeZoomCentre(v.centre_x, v.centre_y, v.zoom, v.picture_w, v.picture_h,
                                  gScreenWidth, gScreenHeight);
  v.centre_x = view.centre_x;
  v.centre_y = view.centre_y;
  DrawExtendGraph(view.rect.left + gScreenOriginX, view.rect.top + gScreenOriginY,
                  view.rect.right + gScreenOriginX, view.rect.bottom + gScreenOriginY, v.picture,
                  0);
}

bool ShowsUnscaled() {
  // On these two screen sizes, a plain picture exactly as wide as the screen is drawn 1:1, with no
  // zoom-in.
  bool classic = (gScreenWidth == 800 && gScreenHeight == 600) ||
                 (gScreenWidth == 1024 && gScreenHeight == 768);
  return classic && gCgViewer.plain_w == gScreenWidth;
}

void DrawPlain() {
  CgViewer& v = gCgViewer;
  if (ShowsUnscaled()) {
    DrawGraph(gScreenOriginX, gScreenOriginY, v.picture, 0);
    return;
  }
  // The step climbs to 16 and stays there; at 16, ZoomInRect covers the whole screen.
  if (v.step < kOpeningSteps) ++v.step;
  const ViewPoint& at = gViewPage.entry_positions[static_cast<size_t>(v.entry)];
  ViewerRect r = ZoomInRect(v.step, at.x, at.y, gViewPage.thumb_width, gViewPage.thumb_height,
                            gScreenWidth, gScreenHeight);
  DrawExtendGraph(r.left + gScreenOriginX, r.top + gScreenOriginY, r.right + gScreenOriginX,
                  r.bottom + gScreenOriginY, v.picture, 0);
}

}  // namespace

bool PictureViewerOpen() {
  return gCgViewer.step != 0;
}

void OpenPictureViewer(int entry) {
  CgViewer& v = gCgViewer;
  v.zoom = 0;
  v.centre_x = 0;
  v.centre_y = 0;
  v.pan_mode = kPanPlain;
  v.pan_phase = 0;
  v.pan_continue = 0;
  v.step = 1;
  // Stored one less than the value given, as the index into the page's entry tables.
  v.entry = entry - 1;
  // Without LOOP the search starts at the page's first variant field; with LOOP, variant_index
  // stays where it was left.
  if (!gViewPage.loop) v.variant_index = gViewPage.variant_start;
  ShowNextCgVariant();
}

void ShowNextCgVariant() {
  CgViewer& v = gCgViewer;
  // With variant_start at 1, field 0 is never shown.
  if (gViewPage.variant_start == 1 && v.variant_index == 0) v.variant_index = 1;
  for (int ends = 0;;) {
    std::string field;
    if (v.variant_index < kViewVariantFields)
      field = GetParam(ViewedEntry().value, v.variant_index);
    if (!field.empty()) {
      if (TryVariant(field)) return;
      // TryVariant has already advanced the index, so the loop moves to the next field.
      continue;
    }
    // An empty field, or an index past kViewVariantFields, counts as the end of the entry.
    if (!gViewPage.loop) {
      CloseCgViewer();
      return;
    }
    // A second arrival at the end finds nothing seen: the picture shown stays.
    if (++ends == 2) return;
    v.variant_index = gViewPage.variant_start;
  }
}

void ClosePictureViewer() {
  CgViewer& v = gCgViewer;
  DeleteGraph(v.picture);
  // -1 marks that no graph is held.
  v.picture = -1;
  v.step = 0;
  v.pan_phase = 0;
  v.pan_continue = 0;
}

void CloseCgViewer() {
  ClosePictureViewer();
  // ClosePictureViewer alone leaves variant_index as it is; this close also resets it.
  gCgViewer.variant_index = gViewPage.variant_start;
  HandleViewHover();
}

void ClickPictureViewer(int bits) {
  // Bit 1 shows the next variant and bit 2 closes. When both bits are set, only the advance
  // happens.
  if (bits & 1) {
    ShowNextCgVariant();
  } else if (bits & 2) {
    CloseCgViewer();
  }
}

void HoverCgViewer() {
  CgViewer& v = gCgViewer;
  if (v.pan_phase != 1) return;
  // The y axis is inverted: a pointer 50 pixels above the centre gives +4, which moves offset_y
  // toward 0.
  v.speed_y = PanSpeed(gScreenHeight / 2 - gMouseY);
  v.speed_x = PanSpeed(gMouseX - gScreenWidth / 2);
}

void WheelCgViewer() {
  CgViewer& v = gCgViewer;
  // Only ◎ zoom pictures respond to the wheel; □ stays at 1000.
  if (v.pan_mode != kPanZoom || v.zoom_mode != kZoomFit || gWheelDelta == 0) return;
  v.zoom = WheelZoom(v.zoom, gWheelDelta > 0, gScreenWidth, v.picture_w);
}

void DrawPictureViewer() {
  // Alpha blending at full opacity is set before whichever draw runs.
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, 255);
  switch (gCgViewer.pan_mode) {
    case kPanPlain:
      DrawPlain();
      break;
    case kPanZoom:
      DrawZoom();
      break;
    default:
      DrawPan();
      break;
  }
}
