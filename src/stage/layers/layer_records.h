#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/image_pair.h"
#include "script/system_cells.h"
#include "script/variables.h"

// The stage layers as the loaders leave them and the frame composition draws them: background,
// overlay, face, standing characters and script objects. Soft images named here belong to the
// image cache unless a comment says otherwise; graphs belong to the layer.

// --- Background ---

// The still picture (the image cache's, gColorBackgroundImage for a colour or gScrollViewImage
// for a scroll's view) and the zoomable composite, which is the background's own picture.
struct BackgroundImages {
  ImagePair still;
  ImagePair zoom;
};
inline BackgroundImages gBackgroundImages;
// As the script passed it, before the title's filter; saved with the game.
inline std::string gBackgroundName;
// The soft image of a colour background, the background's own; -1 when none.
inline int gColorBackgroundImage = -1;
// The soft image of a scroll's final view while it is the background, the background's own; -1
// when none.
inline int gScrollViewImage = -1;

// The parts of the current still composite: indices into the background-part cache in
// definition order; a negative entry is a part that could not be loaded.
inline constexpr int kBackgroundParts = 9;
struct BackgroundPartList {
  int32_t count = 0;  // 0..9
  std::array<int32_t, kBackgroundParts> parts{};
};
inline BackgroundPartList gBackgroundPartList;

// --- Picture caches of the background parts and the characters ---

// One cached picture of a layer: its graph is the layer's, its soft image the image cache's.
struct LayerPicture {
  std::string name;  // empty: the entry is free
  int graph = -1;
  int image = -1;
  int32_t width = 0;
  int32_t height = 0;
  int32_t offset_x = 0;  // parts: the offset of the picture's latest use
  int32_t offset_y = 0;
  int32_t age = 0;  // loads left before an unused entry is freed; 0 free
  // A part whose reload after a failed draw failed too: not retried until the layer loads it
  // again.
  bool reload_failed = false;
};

inline constexpr int kSpriteCacheEntries = 40;
inline constexpr int kBackgroundPartEntries = 10;
struct SpriteCaches {
  std::array<LayerPicture, kSpriteCacheEntries> bases;  // character base pictures
  std::array<LayerPicture, kSpriteCacheEntries> parts;  // character part pictures
  std::array<LayerPicture, kBackgroundPartEntries> background_parts;
};
inline SpriteCaches gSpriteCaches;

// --- Overlay ---

// The full-screen overlay's graph (-1 none); its depth is SysOverlayLayer.
inline int gOverlayGraph = -1;

// --- Face ---

// The face picture beside the message text; its placement settings are gFaceConfig.
struct FaceState {
  ImagePair base;
  ImagePair part;
  int32_t shown = 0;  // 0 none, 1 base only, 2 base and part
  int32_t x = 0;      // game-screen pixels
  int32_t y = 0;
  int32_t part_offset_x = 0;
  int32_t part_offset_y = 0;
  int32_t text_start_x = 0;  // where the message text starts beside the face
};
inline FaceState gFaceState;

// --- Standing characters ---

// 0 none; 1..5 standing characters laid out by SPR; -1 characters placed freely by CHAR.
inline constexpr int32_t kFreePlacement = -1;
inline int32_t gSpriteCount = 0;
inline constexpr int kSpriteSlots = 40;
inline std::array<std::string, kSpriteSlots> gCharacterNames;
// The source line of the last SPR; recorded with each backlog page.
inline int32_t gLastSprLine = 0;

inline constexpr int kSpriteSlotImages = 8;
struct SpriteSlot {
  // [0] the base's index in the base cache, [1..7] part indices in the part cache; -1 none.
  std::array<int32_t, kSpriteSlotImages> images{-1, -1, -1, -1, -1, -1, -1, -1};
  int32_t image_count = 0;  // 0 empty, 1 the base, 1 + k with k parts
  int32_t left_x = 0;       // where the base is drawn
  int32_t top_y = 0;
  // Placement of a single picture (CHAR, POS_SPR and free placement).
  int32_t half_width = 0;
  int32_t base_y = 0;
  int32_t centre_x = 0;
  int32_t centre_y = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t base_offset_x = 0;  // free placement only
  int32_t base_offset_y = 0;
  int32_t alpha = 255;  // 0..255, free placement
  int32_t scale = 0;    // percent, 0 natural size; free placement
};
inline std::array<SpriteSlot, kSpriteSlots> gSpriteSlots;

// --- Script objects ---

// The cells of script object k live in gSystemVariables (ScriptObjectRecord): layer key, x, y,
// alpha, three cells OBJ_SET zeroes and one spare.
inline constexpr int ObjectLayerKey =
    0;  // 0 hidden, 1 under the characters, 2 over, 3 over the window
inline constexpr int ObjectX = 1;
inline constexpr int ObjectY = 2;
inline constexpr int ObjectAlpha = 3;

struct ScriptObject {
  std::string name;
  ImagePair picture;  // the soft image is the image cache's
};
inline std::array<ScriptObject, ScriptObjectCount> gObjects;

inline int32_t& ObjectCell(int object, int cell) {
  return gSystemVariables[ScriptObjectRecord + ScriptObjectCells * object + cell];
}
