#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "stage/layers/layer_records.h"

// Page-back (overlay 3): earlier pages shown again whole in the message window, one page a wheel
// step, with the background, the standing characters, the name plate and the page's first voice
// as they were; the scene as it was comes back when page-back ends. gBacklogPosition (backlog.h)
// counts the pages from the newest (1).

inline constexpr int kPageBackCharacters = 5;

// The scene as page-back found it.
struct PageBackState {
  uint32_t text_colour = 0;
  int32_t sprite_count = 0;
  std::string background_name;
  std::array<std::string, kPageBackCharacters> characters;
  std::array<SpriteSlot, kPageBackCharacters> slots;  // freely placed characters' places
  std::string speaker_name;
  std::string face_name;
  int32_t zoom_mode = 0;  // S150, S151, S153, S154
  int32_t zoom = 0;
  int32_t centre_x = 0;
  int32_t centre_y = 0;
  int32_t last_spr_line = 0;
};
inline PageBackState gPageBackState;

inline constexpr int kShowStoredPage = 0;
inline constexpr int kShowCurrentPage = 1;

// Only in the script text, choice and click-map scenes; the face is hidden while it is open.
void EnterBacklogPageBack();
// kShowStoredPage: the page at gBacklogPosition; kShowCurrentPage: the scene page-back found.
// Nothing with an empty backlog.
void ShowBacklogPage(int mode);
void LeaveBacklogPageBack();
// Up one page older (none past the oldest); down one page newer, leaving past the newest.
void WheelBacklogPageBack();
// Left: one page newer; right: leaves.
void ClickBacklogPageBack(int buttons);
