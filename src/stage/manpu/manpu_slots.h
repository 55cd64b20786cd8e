#pragma once

#include <array>
#include <cstdint>
#include <string>

// The emotion symbols: one slot per standing-character position, each with its frame pictures,
// its compiled program and the drawing state the program changes tick by tick. The symbol name a
// slot compiled is gManpuNames (saved with the game).

inline constexpr int kManpuSlots = 5;
inline constexpr int kManpuFrames = 255;
inline constexpr int kManpuProgramBytes = 1000;
inline constexpr int kManpuTables = 10;
inline constexpr int kManpuTableValues = 200;
inline constexpr int kManpuRegisters = 10;
inline constexpr int kManpuSounds = 10;
inline constexpr int kManpuSubSprites = 10;

// Slot states.
inline constexpr int32_t kManpuInactive = 0;
inline constexpr int32_t kManpuRunning = 1;
inline constexpr int32_t kManpuHalted = 2;

// Frame k + 1 of a symbol. Off-memory symbols hold only the file name until the frame is shown.
struct ManpuFrame {
  int image = -1;
  int graph = -1;
  int32_t width = 0;
  int32_t height = 0;
  std::string file;
};

struct ManpuTable {
  std::array<int32_t, kManpuTableValues> values{};
  int32_t length = 0;
  int32_t stop = 0;  // where the read position goes after the last value
  int32_t read = 0;
  bool stops = false;  // "S": the last value repeats
};

struct ManpuSubSprite {
  int32_t frame = 0;  // 0 off
  int32_t x = 0;
  int32_t y = 0;
  int32_t alpha = 255;
  int32_t zoom = 1000;  // per mille
  int32_t angle = 0;    // 256 per circle
};

struct ManpuSlot {
  std::string requested;  // the name last asked for
  int32_t state = kManpuInactive;
  int32_t frame_count = 0;
  std::array<ManpuFrame, kManpuFrames> frames;
  int32_t off_memory = 0;
  int32_t loaded_frame = 0;  // off-memory: the frame number whose picture is held, 0 none
  int32_t layer = 1;         // 0 behind the standing characters, 1 in front
  int32_t anchor_x = 0;
  int32_t anchor_y = 0;
  int32_t absolute_sub_sprites = 0;
  std::array<uint8_t, kManpuProgramBytes> program{};
  int32_t length = 0;
  int32_t pc = 0;
  // Compile time: the position after the count of the latest "[" and "{"; -1 none.
  int32_t bracket_start = -1;
  int32_t brace_start = -1;
  int32_t bracket_count = 0;
  int32_t brace_count = 0;
  int32_t current_frame = 0;
  int32_t x_offset = 0;
  int32_t y_offset = 0;
  int32_t alpha = 255;
  int32_t angle = 0;  // in the picture plane, 256 per circle
  int32_t turn = 0;   // about the vertical axis
  int32_t tilt = 0;   // about the horizontal axis
  int32_t zoom = 1000;
  int32_t depth = 1000;
  int32_t wait = 0;
  int32_t default_wait = 2;
  std::array<ManpuTable, kManpuTables> tables;
  std::array<int32_t, kManpuRegisters> registers{};
  std::array<std::string, kManpuSounds> sounds;
  std::string chain;  // started when this symbol is removed
  std::array<ManpuSubSprite, kManpuSubSprites> sub_sprites;
};

inline std::array<ManpuSlot, kManpuSlots> gManpuSlots;
