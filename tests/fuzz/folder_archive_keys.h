#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "common/byte_reader.h"
#include "core/archive/folder_archive.h"

// The folder-archive target takes archives unscrambled, so mutations land on the fields
// themselves; it scrambles them as the writer does before opening them.

struct FolderArchiveBlock {
  uint64_t start;
  uint64_t size;
};

// Versions 5 and 6 key their table block a second time, from its own start.
inline std::optional<FolderArchiveBlock> KeyedTableBlock(std::span<const uint8_t> plain) {
  ByteReader header(plain, 2);
  auto version = header.U16();
  auto block_size = header.U32();
  std::optional<uint64_t> block_start;
  if (version == 6 && header.Skip(8)) {
    block_start = header.U64();
  } else if (version && header.Skip(4)) {
    block_start = header.U32();
  }
  if (!version || *version < 5 || !block_size || !block_start) return std::nullopt;
  if (*block_start > plain.size() || *block_size > plain.size() - *block_start) return std::nullopt;
  return FolderArchiveBlock{*block_start, *block_size};
}

inline void KeyTableBlock(std::vector<uint8_t>& bytes, FolderArchiveBlock block,
                          const FolderArchiveKey& key) {
  auto span = std::span(bytes).subspan(block.start, block.size);
  ApplyFolderArchiveKey(span, block.start, key);
  ApplyFolderArchiveKey(span, 0, key);
}

inline void ScrambleFolderArchive(std::vector<uint8_t>& bytes, const FolderArchiveKey& key) {
  std::optional<FolderArchiveBlock> block = KeyedTableBlock(bytes);
  ApplyFolderArchiveKey(bytes, 0, key);
  if (block) KeyTableBlock(bytes, *block, key);
}

// The writer's archive as the target takes it.
inline void UnscrambleFolderArchive(std::vector<uint8_t>& bytes, const FolderArchiveKey& key) {
  ApplyFolderArchiveKey(bytes, 0, key);
  if (std::optional<FolderArchiveBlock> block = KeyedTableBlock(bytes))
    KeyTableBlock(bytes, *block, key);
}
