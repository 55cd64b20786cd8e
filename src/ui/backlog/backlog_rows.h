#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/backlog/backlog.h"

// The backlog list's display rows: an empty row is blank, a row beginning with ">" is a speaker
// row (">", the speaker, "," and the page's voices joined by ","), any other row is text.

inline constexpr char kSpeakerRowMark = '>';

// Bytes of a text row for a canvas `canvas_width` wide at the character pitch: two a character,
// less one character; at least 2, so that every row advances.
int BacklogRowWidth(int canvas_width, int pitch);

// Every page from the oldest: `blank_rows` blank rows, its speaker row when it has a speaker or
// voices, then its text in rows of whole characters within `width` bytes (at least one
// character); a line feed ends a row and what follows it starts the next.
std::vector<std::string> BuildBacklogRows(const std::vector<BacklogPage>& pages, int width,
                                          int blank_rows);

// A speaker row's name and its voices (empty when it has none).
struct SpeakerRow {
  std::string_view name;
  std::vector<std::string_view> voices;
};
SpeakerRow ParseSpeakerRow(std::string_view row);
