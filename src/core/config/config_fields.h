#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "core/config/game_config.h"

// The layout of "_CONFIG.ZLK": one row per field, naming it by its meaning and saying where its
// values land. The decoder and the record writer of the tools both walk this table.

enum class ConfigFieldKind : uint8_t {
  kText,        // NUL-terminated within `size` bytes; a text filling them has no NUL
  kByte,        // unsigned 8 bits
  kSignedByte,  // signed 8 bits
  kShort,       // signed 16 bits
  kWord,        // unsigned 16 bits
  kLong,        // signed 32 bits
  kRect,        // four shorts: left, top, right, bottom
};

using ConfigFieldTarget = std::variant<int32_t*, std::string*, ConfigRect*>;

struct ConfigField {
  std::string_view name;
  uint16_t offset;  // of element 0 in the record
  ConfigFieldKind kind;
  uint8_t count;    // elements
  uint16_t size;    // bytes of one element (a text's width)
  uint16_t stride;  // bytes from one element to the next
  // Element i goes to target[i]. Several rows may share an offset when the engine keeps a value
  // in two places; they then share a name too.
  ConfigFieldTarget target;
};

std::span<const ConfigField> GameConfigFields();
// The first row named so; nothing for an unknown name. Rows sharing a name share their place too.
const ConfigField* FindConfigField(std::string_view name);

// Bytes one element of the kind takes (texts: see `size`).
uint16_t ConfigFieldElementSize(ConfigFieldKind kind);
// The number of a numeric kind at `at` of a record (a rectangle's first short); 0 past its end.
int32_t ReadConfigNumber(std::span<const uint8_t> record, size_t at, ConfigFieldKind kind);
// Element `index` of the numeric field named so; 0 for an unknown name.
int32_t ReadConfigField(std::span<const uint8_t> record, std::string_view name, size_t index = 0);
