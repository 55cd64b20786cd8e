/*
 * Turns the stored backlog pages into the list's display rows: for each page, its blank rows, its
 * speaker row and its text wrapped to a byte width. Wrapping counts bytes but steps through whole
 * characters with CharLength, so a two-byte character is never split, and line feeds also end
 * rows. ParseSpeakerRow reads a speaker row back into its name and voices.
 */
#include "ui/backlog/backlog_rows.h"

#include <algorithm>

#include "common/sjis.h"

namespace {

constexpr int kMinimumRowWidth = 2;

// Bytes of the row that starts the text: whole characters up to `width` bytes, at least one.
size_t RowLength(std::string_view text, size_t width) {
  // The first character is taken even when it alone is wider than the row; further characters are
  // added while they fit. At width 5 with two-byte characters, 2+2 = 4 fits, and a third would
  // make 6.
  if (text.size() <= width) return text.size();
  size_t length = CharLength(text, 0);
  for (size_t next = CharLength(text, length); next != 0 && length + next <= width;
       next = CharLength(text, length)) {
    length += next;
  }
  return length;
}

void AddTextRows(std::string_view text, size_t width, std::vector<std::string>& rows) {
  while (!text.empty()) {
    // The row is cut to width first, and a line feed inside it shortens it. The feed is dropped
    // and the bytes after it start the next row, so "ab\ncd" gives "ab" then "cd", and "\n\n"
    // gives empty rows.
    const std::string_view row = text.substr(0, RowLength(text, width));
    const size_t line_feed = FindAsciiByte(row, '\n');
    if (line_feed == std::string_view::npos) {
      rows.emplace_back(row);
      text.remove_prefix(row.size());
    } else {
      rows.emplace_back(row.substr(0, line_feed));
      text.remove_prefix(line_feed + 1);
    }
  }
}

void AddSpeakerRow(std::string_view speaker, std::vector<std::string>& rows) {
  const size_t comma = FindAsciiByte(speaker, ',');
  const std::string_view name = speaker.substr(0, comma);
  const std::string_view voices =
      comma == std::string_view::npos ? std::string_view() : speaker.substr(comma + 1);
  if (name.empty() && voices.empty()) return;
  std::string row(1, kSpeakerRowMark);
  row.append(name).append(1, ',').append(voices);
  rows.push_back(std::move(row));
}

}  // namespace

int BacklogRowWidth(int canvas_width, int pitch) {
  if (pitch <= 0) return kMinimumRowWidth;
  // A canvas 400 wide at pitch 20 gives 400/20*2-2 = 38 bytes.
  return std::max(canvas_width / pitch * 2 - 2, kMinimumRowWidth);
}

std::vector<std::string> BuildBacklogRows(const std::vector<BacklogPage>& pages, int width,
                                          int blank_rows) {
  std::vector<std::string> rows;
  const size_t row_width = static_cast<size_t>(std::max(width, kMinimumRowWidth));
  for (const BacklogPage& page : pages) {
    rows.insert(rows.end(), static_cast<size_t>(std::max(blank_rows, 0)), std::string());
    AddSpeakerRow(page.speaker, rows);
    AddTextRows(page.text, row_width, rows);
  }
  return rows;
}

SpeakerRow ParseSpeakerRow(std::string_view row) {
  SpeakerRow speaker;
  if (!row.empty() && row.front() == kSpeakerRowMark) row.remove_prefix(1);
  const size_t comma = FindAsciiByte(row, ',');
  // The name and voices are views into `row`, which must outlive the result. A trailing comma adds
  // one empty voice, so ">N," gives a single empty voice.
  speaker.name = row.substr(0, comma);
  if (comma == std::string_view::npos) return speaker;
  std::string_view voices = row.substr(comma + 1);
  for (size_t next = FindAsciiByte(voices, ','); next != std::string_view::npos;
       next = FindAsciiByte(voices, ',')) {
    speaker.voices.push_back(voices.substr(0, next));
    voices.remove_prefix(next + 1);
  }
  speaker.voices.push_back(voices);
  return speaker;
}
