/*
 * Draws the active manpu slots of one layer: each slot's sub-sprites first, then its current frame
 * as a four-cornered picture. ManpuFrameQuad turns the frame's size, zoom, three angles and depth
 * into screen corners. When the picture is seen flipped and a next frame exists, it picks that
 * frame as the back side. Off-memory slots load the shown frame's picture on demand and free the
 * one shown before.
 */
#include "stage/manpu/manpu_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "common/screen_origin.h"
#include "core/pictures/graphic_lookup.h"
#include "platform/draw.h"
#include "platform/graph.h"
#include "platform/soft_image.h"
#include "stage/manpu/manpu_slot_ops.h"
#include "stage/manpu/manpu_slots.h"

namespace {

constexpr double kUnit = std::numbers::pi / 128;  // 256 units make a full circle
// Keeps a projection from a depth near 0 inside what an int holds.
constexpr double kFarthest = 1e9;

struct Corner {
  double x;
  double y;
};

// The frame number's entry, or nullptr outside 1..frame count.
const ManpuFrame* FrameOf(const ManpuSlot& slot, int32_t frame) {
  // Frame numbers start at 1; 0 and anything past frame_count give nullptr.
  if (frame < 1 || frame > slot.frame_count) return nullptr;
  return &slot.frames[static_cast<size_t>(frame - 1)];
}

ManpuQuad::Point Truncated(Corner corner) {
  // The clamp comes before the cast, since converting a double outside int's range is undefined.
  return {static_cast<int>(std::clamp(corner.x, -kFarthest, kFarthest)),
          static_cast<int>(std::clamp(corner.y, -kFarthest, kFarthest))};
}

void DrawSubSprites(const ManpuSlot& slot) {
  for (const ManpuSubSprite& q : slot.sub_sprites) {
    const ManpuFrame* frame = q.frame != 0 ? FrameOf(slot, q.frame) : nullptr;
    if (!frame) continue;
    SetDrawBlendMode(DX_BLENDMODE_ALPHA, q.alpha);
    const int w = frame->width, h = frame->height;
    // Absolute sub-sprites use x, y as their top-left corner on screen and ignore zoom and angle.
    if (slot.absolute_sub_sprites != 0) {
      DrawGraph(gScreenOriginX + q.x, gScreenOriginY + q.y, frame->graph, 1);
      continue;
    }
    const int x = gScreenOriginX + slot.anchor_x + q.x;
    const int y = gScreenOriginY + slot.anchor_y + q.y;
    // Zoom is in thousandths, so 1000 is full size. Other sub-sprites are centred on anchor plus
    // offset.
    if (q.zoom != 1000 || q.angle != 0) {
      DrawRotaGraph2(x, y, w / 2, h / 2, q.zoom * 0.001, q.angle * kUnit, frame->graph, 1, 0);
    } else {
      DrawGraph(x - w / 2, y - h / 2, frame->graph, 1);
    }
  }
}

// An off-memory symbol holds the picture of the frame it shows only.
void LoadShownFrame(ManpuSlot& slot) {
  const int32_t c = slot.current_frame;
  ManpuFrame& frame = slot.frames[static_cast<size_t>(c - 1)];
  // Needs current_frame in 1..kManpuFrames, which DrawManpus checks through FrameOf first.
  if (slot.off_memory == 0 || slot.loaded_frame == c || frame.file.empty()) return;
  if (slot.loaded_frame >= 1 && slot.loaded_frame <= kManpuFrames) {
    FreeManpuFrame(slot.frames[static_cast<size_t>(slot.loaded_frame - 1)]);
  }
  FreeManpuFrame(frame);
  frame.image = LoadGraphic(frame.file);
  frame.width = 0;
  frame.height = 0;
  GetSoftImageSize(frame.image, &frame.width, &frame.height);
  frame.graph = frame.image != -1 ? CreateGraphFromSoftImage(frame.image) : -1;
  slot.loaded_frame = c;
}

}  // namespace

ManpuQuad ManpuFrameQuad(const ManpuSlot& slot) {
  // current_frame must name an existing frame; FrameOf's result is dereferenced unchecked.
  const ManpuFrame& frame = *FrameOf(slot, slot.current_frame);
  // Half sizes are computed in integers: width 101 at zoom 1000 gives 50.
  const double hw = static_cast<double>(int64_t{frame.width} * slot.zoom / 2000);
  const double hh = static_cast<double>(int64_t{frame.height} * slot.zoom / 2000);
  // angle turns in the picture's plane, turn about the vertical axis and tilt about the horizontal
  // one.
  const double a = slot.angle * kUnit, b = slot.turn * kUnit, c = slot.tilt * kUnit;
  const double depth = slot.depth;
  std::array<Corner, 4> corners = {{{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}}};
  for (Corner& p : corners) {
    const double x1 = p.x * std::cos(a) - p.y * std::sin(a);
    const double y1 = p.x * std::sin(a) + p.y * std::cos(a);
    const double x2 = x1 * std::cos(b);
    const double z1 = -x1 * std::sin(b);
    const double y2 = y1 * std::cos(c) - z1 * std::sin(c);
    const double z2 = z1 * std::cos(c) + y1 * std::sin(c);
    // A positive z2 enlarges: depth 500 and z2 50 give scale 1.1. A depth of 0 or below means no
    // perspective.
    const double scale = depth > 0 ? (depth + z2) / depth : 1.0;
    p.x = scale * x2 + gScreenOriginX + slot.x_offset + slot.anchor_x;
    p.y = scale * y2 + gScreenOriginY + slot.y_offset + slot.anchor_y;
  }
  enum { kTopLeft, kTopRight, kBottomRight, kBottomLeft };
  // Bit 1 marks a horizontal mirror and bit 2 a vertical one.
  int flag = (corners[kTopLeft].x > corners[kTopRight].x ? 1 : 0) +
             (corners[kTopLeft].y > corners[kBottomLeft].y ? 2 : 0);
  const ManpuFrame* next = FrameOf(slot, slot.current_frame + 1);
  if (flag != 0 && (!next || next->graph == -1)) flag = 0;
  // Each order maps the picture so that it reads the right way round.
  static constexpr std::array<std::array<int, 4>, 4> kOrders = {{
      {kTopLeft, kTopRight, kBottomRight, kBottomLeft},
      {kTopRight, kTopLeft, kBottomLeft, kBottomRight},
      {kBottomLeft, kBottomRight, kTopRight, kTopLeft},
      {kBottomRight, kBottomLeft, kTopLeft, kTopRight},
  }};
  ManpuQuad quad;
  for (size_t k = 0; k < 4; ++k) {
    quad.corners[k] =
        Truncated(corners[static_cast<size_t>(kOrders[static_cast<size_t>(flag)][k])]);
  }
  // A single flip draws the next frame as the reverse side; both flips keep the frame's own
  // picture, with the corners reordered.
  quad.graph = flag == 1 || flag == 2 ? next->graph : frame.graph;
  return quad;
}

void DrawManpus(int layer) {
  if (gDrawManpusTestHook) {
    gDrawManpusTestHook(layer);
    return;
  }
  for (ManpuSlot& slot : gManpuSlots) {
    if (slot.state == kManpuInactive || slot.layer != layer) continue;
    DrawSubSprites(slot);
    // Sub-sprites were already drawn even when the current frame is out of range.
    if (!FrameOf(slot, slot.current_frame)) continue;
    LoadShownFrame(slot);
    SetDrawBlendMode(DX_BLENDMODE_ALPHA, slot.alpha);
    const ManpuQuad quad = ManpuFrameQuad(slot);
    const auto& p = quad.corners;
    DrawModiGraph(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y, quad.graph, 1);
  }
}
