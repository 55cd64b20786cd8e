#pragma once

#include <functional>

#include <array>
#include <cstdint>
#include <string>

#include "common/image_pair.h"
#include "script/choice_table.h"

// CLICKMAP: a picture with clickable areas described by a section of the definition file "_MAP".
// The areas' rectangles are the choice buttons (gChoiceButtons); what they look like is here.

inline constexpr int kClickMapParts = 30;  // part pictures numbered 1..29
inline constexpr int kAreaFadeFull = 16;

enum ClickMapType : int32_t {
  kMapHoverPicture = 0,  // areas copied from the hover picture
  kMapParts = 1,         // part pictures
  kMapMasked = 2,        // areas shown through a mask picture
  kMapThreeState = 3,    // buttons of three pictures
};

struct ClickMapArea {
  int32_t part = 0;        // type 1: the part shown, 0 none
  int32_t hover_part = 0;  // type 1: the part shown while hovered, at the hover source
  bool fades = false;      // types 0 and 2: fades out over 16 frames after the pointer leaves
  int32_t fade = 0;        // 0..16
  ImagePair normal;        // type 3
  ImagePair hover;
  ImagePair selected;
};

struct ClickMapImages {
  int32_t type = kMapHoverPicture;
  ImagePair base;
  ImagePair hover;
  ImagePair mask;
  bool no_base = false;
  std::array<ImagePair, kClickMapParts> parts;  // [0] unused
  std::array<ClickMapArea, kMaxChoiceOptions> areas;
  int32_t last_chosen = 0;  // 1-based, 0 none
  int32_t transition = 1;
};
inline ClickMapImages gClickMapImages;

// Reads the map's section of "_MAP", makes an area for every area line of a shown option, and
// opens the click-map scene. A missing file or section is reported and changes nothing.
void StartClickMap(const std::string& name);
// The area chosen by a left press is baked into the base picture, which becomes the
// background's graph; every picture of the map is freed.
void EndClickMap();
// The base opaque, then the areas by the map's type.
void DrawClickMap();
// Base, hover, mask, parts and the three-state pictures, with their graphs.
void FreeClickMapPictures();
// Graphs of every picture the map holds.
void BuildClickMapGraphs();
bool ClickMapHasBaseImage();
// The scene drawn in memory: the base picture into gScreenCapture at (0, 0).
void BlendClickMapBase();

// Test hooks: when set, each runs in place of its call.
inline std::function<bool()> gClickMapHasBaseImageTestHook;
