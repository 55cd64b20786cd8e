#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/startup/message_font_setup.h"
#include "platform/mapped_memory.h"

// The message font atlas: every character of the message font pre-rendered into a cell of the
// glyph cell size (gFontMetrics) with two byte planes, the grey levels and a soft outline that is
// drawn as alpha, so white text with a dark halo can be tinted to any colour. The slots are read
// in place from "_FONTSET.ZLK" when it matches, else rendered the first time they are read.

inline constexpr int kFontAtlasSlots = kMessageAtlasSlots;
inline constexpr int kSingleByteAtlasSlots = 192;  // codes 0x20..0xDF
inline constexpr int kAtlasTrailsPerLead = 191;    // trail bytes 0x40..0xFE

// The one slot rule of every reader and writer: a single byte 0x20..0xDF has slot code - 0x20; a
// double byte (lead 0x81..0xFD, trail 0x40..0xFE) has 192 + (lead - 0x81) x 191 + (trail - 0x40).
// -1 for any other code.
int FontAtlasSlot(uint16_t code);
// The code whose glyph a slot holds; 0 for a slot outside the atlas and for the slots past
// 0xFDFE's, which no code reaches and which stay blank.
uint16_t FontAtlasSlotCode(int slot);
// The codes rendered into their slots: 0x20..0x7E, 0xA1, and double bytes with a lead byte
// 0x81..0xF7 and a trail byte 0x40..0xFE other than 0x7F. Every other slot stays blank.
bool IsAtlasRenderedCode(uint16_t code);

class FontAtlas {
 public:
  // Reads the slots in place from a stored file's mapping, past its header, each checked on its
  // first read against its hash in `slot_hashes` (the low 32 bits of the slot's FastHash, little
  // endian, slot after slot); false, leaving no atlas, when the file is too short for the slots
  // or the hashes do not cover them.
  bool UseStored(MappedMemory file, std::vector<uint8_t> slot_hashes, int cell_width,
                 int cell_height);
  // Zero-filled slots that are rendered on first use; false, leaving no atlas, when the memory
  // cannot be reserved.
  bool UseOnDemand(int cell_width, int cell_height);
  void Free();

  bool Empty() const { return memory_.Empty(); }
  // Read from "_FONTSET.ZLK" as it is stored; an on-demand atlas is not stored yet.
  bool IsStored() const { return !Empty() && !memory_.WritableData(); }
  int CellWidth() const { return cell_width_; }
  int CellHeight() const { return cell_height_; }
  size_t SlotBytes() const { return slot_bytes_; }

  // The slot's bytes as they are, rendered or not; nullptr without an atlas or outside it.
  const uint8_t* Slot(int slot) const;
  // nullptr for a stored atlas, which is read-only.
  uint8_t* WritableSlot(int slot);
  // A stored slot counts as rendered.
  bool IsRendered(int slot) const;
  void MarkRendered(int slot);
  // False for a stored slot whose bytes do not match its hash, damaged on disk; each stored slot
  // is hashed once, the first time it is asked about. True for every other slot.
  bool SlotIntact(int slot);

 private:
  MappedMemory memory_;
  size_t first_slot_ = 0;  // the header's bytes before slot 0 in a stored file
  int cell_width_ = 0;
  int cell_height_ = 0;
  size_t slot_bytes_ = 0;
  std::vector<uint8_t> rendered_;     // one bit per slot of an on-demand atlas
  std::vector<uint8_t> slot_hashes_;  // a stored atlas's
  std::vector<uint8_t> intact_;       // one bit per stored slot found to match its hash
};

extern FontAtlas gFontAtlas;

// A slot's grey plane (cell width x height bytes, rows top-down) followed by its outline plane;
// a slot of an on-demand atlas is rendered first when its code is one the atlas renders. A
// stored slot that does not match its hash is never given: the atlas is built again first.
// nullptr without an atlas or for slot -1.
const uint8_t* FontAtlasPlanes(int slot);
