/*
 * Encodes and decodes the parts of a slot file and cuts a whole file into its blocks by size. The
 * string block holds a 2-byte backlog count, then the head strings in ForEachHeadString's order
 * and six rows of page text (the first may hold placements instead), then backlog entries newest
 * first. The encoder and decoder both walk ForEachHeadString, so one order serves both. The
 * variable blocks are written from the live stores but read into a SavedVariables copy.
 */
#include "ui/save/slot_file.h"

#include <algorithm>

#include "common/byte_reader.h"
#include "common/byte_writer.h"
#include "common/sjis.h"
#include "script/variables.h"

namespace {

constexpr int kPageTextCopies = 6;  // the page text and its five reserved copies

// Every head string in block order; the page text stands for itself and its copies.
template <typename Strings, typename Visit>
void ForEachHeadString(Strings& s, Visit visit) {
  // Reordering these changes the file layout, and files written before the change would then
  // decode into the wrong fields.
  visit(s.description);
  visit(s.script);
  for (auto& name : s.callers) visit(name);
  visit(s.background);
  visit(s.overlay);
  visit(s.mask);
  for (auto& name : s.characters) visit(name);
  visit(s.speaker);
  visit(s.last_voice);
  visit(s.thumbnail_name);
  visit(s.page_text);
  for (auto& text : s.config_texts) visit(text);
  visit(s.loop_sound);
  for (auto& name : s.objects) visit(name);
  visit(s.face);
  visit(s.custom_window);
  visit(s.backlog_speaker);
  visit(s.backlog_voices);
  visit(s.movie_background);
  visit(s.background_voice);
  for (auto& name : s.manpu) visit(name);
}

// The longest start of `text` of at most `limit` bytes that ends between characters.
std::string_view CutAtCharacter(std::string_view text, size_t limit) {
  size_t end = 0;
  // CharLength keeps a two-byte character whole. For example, "a" followed by a two-byte character
  // with a limit of 2 stops after "a", because the next end would be 3.
  while (end < text.size()) {
    size_t next = end + CharLength(text, end);
    if (next > limit) break;
    end = next;
  }
  return text.substr(0, end);
}

// The page text as short as the head needs to fit the block with room for the count; a placement
// text takes the place of one of its copies.
std::string_view FittingPageText(const SavedStrings& strings, std::string_view placements) {
  const size_t copies = kPageTextCopies - (placements.empty() ? 0 : 1);
  // The 2 is the count bytes, and each string adds 1 for its NUL. The page text is taken out again
  // because the copies account for it.
  size_t others = 2;
  ForEachHeadString(strings, [&](const std::string& text) { others += text.size() + 1; });
  others -= strings.page_text.size() + 1;
  if (!placements.empty()) others += placements.size() + 1;
  // For example, with others at 1,000 and a 200-byte page, 1,000 + 6 x 201 = 2,206 fits, so the
  // text stays whole.
  if (others + copies * (strings.page_text.size() + 1) <= kStringBlockSize) {
    return strings.page_text;
  }
  // When even empty copies would not fit, the page text is dropped entirely.
  if (others + copies > kStringBlockSize) return {};
  // For example, with others at 30,000 and 6 copies, room is 2,768 / 6 - 1 = 460. Six copies of
  // 461 bytes then take 2,766, which fits.
  size_t room = (kStringBlockSize - others) / copies - 1;
  return CutAtCharacter(strings.page_text, room);
}

template <typename T>
void ReadInto(ByteReader& reader, T& values) {
  for (auto& value : values) {
    // The element size picks the reader, and bytes past the block's end read as 0.
    if constexpr (sizeof value == 1) value = reader.U8().value_or(0);
    if constexpr (sizeof value == 2) value = reader.I16().value_or(0);
    if constexpr (sizeof value == 4) value = reader.I32().value_or(0);
  }
}

}  // namespace

size_t WriteSaveString(std::string_view text, std::span<uint8_t> block, size_t position) {
  if (position >= block.size()) return 0;
  // One byte is always left for the NUL.
  size_t length = std::min(text.size(), block.size() - position - 1);
  std::copy_n(text.begin(), length, block.begin() + static_cast<std::ptrdiff_t>(position));
  block[position + length] = 0;
  return length + 1;
}

std::optional<std::string> ReadSaveString(std::span<const uint8_t> block, size_t& position) {
  if (position >= block.size()) return std::nullopt;
  auto start = block.begin() + static_cast<std::ptrdiff_t>(position);
  auto nul = std::find(start, block.end(), uint8_t{0});
  if (nul == block.end()) return std::nullopt;
  std::string text(start, nul);
  // The position moves only when a NUL was found.
  position += text.size() + 1;
  return text;
}

std::vector<uint8_t> EncodeStringBlock(const SavedStrings& strings) {
  std::vector<uint8_t> block(kStringBlockSize, 0);
  const std::string placements =
      strings.placements ? PlacementText(*strings.placements) : std::string();
  const std::string page(FittingPageText(strings, placements));
  size_t position = 2;
  auto put = [&](std::string_view text) { position += WriteSaveString(text, block, position); };
  ForEachHeadString(strings, [&](const std::string& text) {
    // The page text is recognised by address, so only that field gets the fitted text. An
    // over-long other string is cut by WriteSaveString.
    put(&text == &strings.page_text ? std::string_view(page) : std::string_view(text));
  });
  put(placements.empty() ? page : placements);
  // Starts at 2 because the head's page text and the first reserved row already make two of the
  // six.
  for (int i = 2; i < kPageTextCopies; ++i) put(page);

  int16_t count = 0;
  // Newest entries go first. Once writing reaches the block's end, WriteSaveString writes nothing
  // more, and the entry that reached it is not counted.
  for (auto entry = strings.backlog.rbegin(); entry != strings.backlog.rend(); ++entry) {
    for (const std::string* text :
         {&entry->characters, &entry->background, &entry->speaker, &entry->text}) {
      put(*text);
    }
    if (position >= kStringBlockSize) break;
    ++count;
  }
  // The count is stored little-endian in bytes 0 and 1.
  block[0] = static_cast<uint8_t>(count);
  block[1] = static_cast<uint8_t>(static_cast<uint16_t>(count) >> 8);
  return block;
}

std::optional<SavedStrings> DecodeStringBlock(std::span<const uint8_t> block, std::string& reason) {
  SavedStrings strings;
  // A block too short to hold the count reads as -1 and is refused.
  int16_t count = ReadI16At(block, 0).value_or(-1);
  if (count < 0 || static_cast<size_t>(count) > kBacklogPageLimit) {
    reason = "backlog count " + std::to_string(count);
    return std::nullopt;
  }
  size_t position = 2;
  bool whole = true;
  auto take = [&](std::string& text) {
    // After one read fails, later takes read nothing and whole stays false.
    std::optional<std::string> read = whole ? ReadSaveString(block, position) : std::nullopt;
    whole = read.has_value();
    if (whole) text = std::move(*read);
  };
  ForEachHeadString(strings, take);
  std::string first_reserved;
  take(first_reserved);
  std::string reserved;
  for (int i = 2; i < kPageTextCopies; ++i) take(reserved);
  if (!whole) {
    reason = "a head string has no end";
    return std::nullopt;
  }
  if (first_reserved != strings.page_text) strings.placements = ParsePlacementText(first_reserved);
  // Only entries that end inside the block are taken; the newest comes first in the block.
  for (int i = 0; i < count && position < kStringBlockSize; ++i) {
    BacklogPage page;
    for (std::string* text : {&page.characters, &page.background, &page.speaker, &page.text}) {
      take(*text);
    }
    if (!whole) break;
    strings.backlog.push_back(std::move(page));
  }
  std::ranges::reverse(strings.backlog);
  return strings;
}

std::vector<uint8_t> EncodeVariables() {
  ByteWriter writer;
  // The write order V, B, F, D, R, L, a copy of S0..S499, then S must match DecodeVariables'
  // reads.
  for (int16_t v : gVarV) writer.I16(v);
  writer.Bytes(gVarB);
  writer.Bytes(gGameFlags);
  for (int32_t d : gVarD) writer.I32(d);
  for (int32_t r : gVarR) writer.I32(r);
  for (const auto& row : gVarL) {
    for (int16_t l : row) writer.I16(l);
  }
  for (size_t i = 0; i < 500; ++i) writer.I32(gSystemVariables[i]);
  for (int32_t s : gSystemVariables) writer.I32(s);
  return writer.Take();
}

SavedVariables DecodeVariables(std::span<const uint8_t, kVariableBlocksSize> blocks) {
  SavedVariables saved;
  ByteReader reader(blocks);
  ReadInto(reader, saved.v);
  ReadInto(reader, saved.b);
  ReadInto(reader, saved.f);
  ReadInto(reader, saved.d);
  ReadInto(reader, saved.r);
  ReadInto(reader, saved.l);
  // 2,000 bytes are 500 int32 values.
  reader.Skip(2000);  // the L block's copy of S0..S499; the S block counts
  ReadInto(reader, saved.s);
  return saved;
}

size_t SlotFileSize(int32_t width, int32_t height) {
  // Negative sizes count as 0, so a bad configuration cannot wrap the size.
  size_t pixels = size_t(std::max(width, 0)) * size_t(std::max(height, 0));
  return kStringBlockSize + pixels * 4 + kVariableBlocksSize;
}

size_t MaxSlotFileSize(int32_t width, int32_t height) {
  return SlotFileSize(width, height) + kMaxPlacementBlockSize;
}

std::optional<SlotFileParts> SplitSlotFile(std::span<const uint8_t> file, int32_t width,
                                           int32_t height) {
  const size_t base = SlotFileSize(width, height);
  if (file.size() < base || file.size() > MaxSlotFileSize(width, height)) return std::nullopt;
  std::span<const uint8_t> placements = file.subspan(base);
  if (!placements.empty()) {
    std::optional<uint32_t> length = ReadU32At(placements, 0);
    // A trailing block must open with a 4-byte length equal to every byte after it; anything else
    // rejects the file.
    if (!length || placements.size() - 4 != *length) return std::nullopt;
  }
  // The thumbnail's size is recovered from the fixed size rather than taken from the file.
  const size_t thumbnail = base - kStringBlockSize - kVariableBlocksSize;
  return SlotFileParts{file.first(kStringBlockSize), file.subspan(kStringBlockSize, thumbnail),
                       file.subspan(kStringBlockSize + thumbnail).first<kVariableBlocksSize>(),
                       placements};
}
