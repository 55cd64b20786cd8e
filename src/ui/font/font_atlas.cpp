/*
 * Maps character codes to atlas slots and back, and holds the atlas memory in one of two modes: a
 * stored file mapped read-only, whose slots are hash-checked on first query, or a zero-filled
 * writable reservation whose slots are rendered on first read. FontAtlasPlanes is the read path.
 * It checks the slot's integrity, and when a stored slot is damaged it rebuilds the atlas as an
 * on-demand one. It then renders an unrendered on-demand slot before returning its bytes. Both Use
 * methods call Free first, so a failed setup leaves an empty atlas.
 */
#include "ui/font/font_atlas.h"

#include <utility>

#include "common/bit_array.h"
#include "common/byte_reader.h"
#include "platform/checksum.h"
#include "ui/font/font_atlas_file.h"
#include "ui/font/glyph_render.h"

FontAtlas gFontAtlas;

namespace {

constexpr int kFirstLead = 0x81;
constexpr int kLastLead = 0xFD;
constexpr int kLastRenderedLead = 0xF7;
constexpr int kFirstTrail = 0x40;
// Leads past kLastRenderedLead still get slots, but IsAtlasRenderedCode never renders them, so
// those slots stay blank.
constexpr int kLastTrail = 0xFE;

}  // namespace

// For example, 0x41 gives slot 33, 0x8140 gives 192, and 0x8240 gives 192 + 191 = 383. A single
// byte outside 0x20..0xDF falls through to the double-byte test, where its lead of 0 rejects it.
int FontAtlasSlot(uint16_t code) {
  if (code >= 0x20 && code <= 0xDF) return code - 0x20;
  int lead = code >> 8;
  int trail = code & 0xFF;
  if (lead < kFirstLead || lead > kLastLead || trail < kFirstTrail || trail > kLastTrail) return -1;
  return kSingleByteAtlasSlots + (lead - kFirstLead) * kAtlasTrailsPerLead + (trail - kFirstTrail);
}

// This is the inverse of FontAtlasSlot: slot 383 gives index 191, lead 0x81 + 1 = 0x82 and trail
// 0x40, so code 0x8240. A trail of 0x7F comes back as a code here, but it is never rendered.
uint16_t FontAtlasSlotCode(int slot) {
  if (slot < 0 || slot >= kFontAtlasSlots) return 0;
  if (slot < kSingleByteAtlasSlots) return static_cast<uint16_t>(slot + 0x20);
  int index = slot - kSingleByteAtlasSlots;
  int lead = kFirstLead + index / kAtlasTrailsPerLead;
  int trail = kFirstTrail + index % kAtlasTrailsPerLead;
  if (lead > kLastLead) return 0;
  return static_cast<uint16_t>(lead << 8 | trail);
}

bool IsAtlasRenderedCode(uint16_t code) {
  // Of the single bytes, only printable ASCII and 0xA1 are rendered; the rest of 0x20..0xDF keep
  // blank slots.
  if (code <= 0xFF) return (code >= 0x20 && code <= 0x7E) || code == 0xA1;
  int lead = code >> 8;
  int trail = code & 0xFF;
  return lead >= kFirstLead && lead <= kLastRenderedLead && trail >= kFirstTrail &&
         trail <= kLastTrail && trail != 0x7F;
}

// The file and hashes are taken by value, so on failure they are dropped and the atlas stays
// freed. rendered_ stays empty because IsRendered answers true for every stored slot.
bool FontAtlas::UseStored(MappedMemory file, std::vector<uint8_t> slot_hashes, int cell_width,
                          int cell_height) {
  Free();
  if (cell_width <= 0 || cell_height <= 0) return false;
  // Each cell has two planes, grey then outline; for example, a 24 x 30 cell takes 1440 bytes.
  size_t slot_bytes = static_cast<size_t>(cell_width) * static_cast<size_t>(cell_height) * 2;
  if (file.Size() < kFontSetHeaderSize + slot_bytes * kFontAtlasSlots ||
      slot_hashes.size() < kFontAtlasSlots * sizeof(uint32_t)) {
    return false;
  }
  memory_ = std::move(file);
  slot_hashes_ = std::move(slot_hashes);
  intact_.assign((kFontAtlasSlots + 7) / 8, 0);
  // In the mapped file, slot 0 starts right after the header.
  first_slot_ = kFontSetHeaderSize;
  cell_width_ = cell_width;
  cell_height_ = cell_height;
  slot_bytes_ = slot_bytes;
  return true;
}

bool FontAtlas::UseOnDemand(int cell_width, int cell_height) {
  Free();
  if (cell_width <= 0 || cell_height <= 0) return false;
  size_t slot_bytes = static_cast<size_t>(cell_width) * static_cast<size_t>(cell_height) * 2;
  // The reservation has no header, so slot 0 is at offset 0. The hash vectors stay empty, and
  // SlotIntact answers true before it would read them.
  memory_ = MappedMemory::ReserveZeroed(slot_bytes * kFontAtlasSlots);
  if (memory_.Empty()) return false;
  first_slot_ = 0;
  cell_width_ = cell_width;
  cell_height_ = cell_height;
  slot_bytes_ = slot_bytes;
  rendered_.assign((kFontAtlasSlots + 7) / 8, 0);
  return true;
}

void FontAtlas::Free() {
  memory_ = MappedMemory();
  first_slot_ = 0;
  cell_width_ = 0;
  cell_height_ = 0;
  slot_bytes_ = 0;
  rendered_.clear();
  slot_hashes_.clear();
  intact_.clear();
}

const uint8_t* FontAtlas::Slot(int slot) const {
  if (Empty() || slot < 0 || slot >= kFontAtlasSlots) return nullptr;
  return memory_.Data() + first_slot_ + static_cast<size_t>(slot) * slot_bytes_;
}

uint8_t* FontAtlas::WritableSlot(int slot) {
  uint8_t* data = memory_.WritableData();
  if (!data || slot < 0 || slot >= kFontAtlasSlots) return nullptr;
  return data + first_slot_ + static_cast<size_t>(slot) * slot_bytes_;
}

bool FontAtlas::IsRendered(int slot) const {
  // For a stored atlas this answers true before the bit vector, which is empty in that mode, is
  // consulted.
  return IsStored() || GetBit(rendered_, static_cast<size_t>(slot));
}

void FontAtlas::MarkRendered(int slot) {
  // RenderGlyph and FontAtlasPlanes set this bit after a slot has been written, so each slot is
  // rendered only once.
  SetBit(rendered_, static_cast<size_t>(slot), true);
}

// A match is cached in intact_, so a matching slot is hashed only once. A mismatch is not cached:
// the caller rebuilds the atlas, and after that IsStored is false.
bool FontAtlas::SlotIntact(int slot) {
  if (!IsStored() || slot < 0 || slot >= kFontAtlasSlots) return true;
  const auto index = static_cast<size_t>(slot);
  if (GetBit(intact_, index)) return true;
  const uint32_t hash = static_cast<uint32_t>(FastHash(Slot(slot), slot_bytes_));
  if (hash != ReadU32At(slot_hashes_, index * sizeof(uint32_t))) return false;
  SetBit(intact_, index, true);
  return true;
}

const uint8_t* FontAtlasPlanes(int slot) {
  // Drawn from a damaged file, the glyph would be noise in this run and every later one.
  if (!gFontAtlas.SlotIntact(slot)) BuildFontAtlas();
  // After a rebuild the atlas is on-demand, so this slot is zero-filled and goes through the
  // rendering branch below.
  const uint8_t* planes = gFontAtlas.Slot(slot);
  if (planes && !gFontAtlas.IsRendered(slot)) {
    uint16_t code = FontAtlasSlotCode(slot);
    // A code outside the rendered set keeps its zero bytes but is still marked, so it is not
    // tested again.
    if (IsAtlasRenderedCode(code)) RenderGlyph(code, 0);
    gFontAtlas.MarkRendered(slot);
  }
  return planes;
}
