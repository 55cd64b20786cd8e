/*
 * Reads an emotion symbol's section from a definition script into a manpu slot's frames, tables,
 * sounds and compiled program. SetManpu finds the section, then a SectionReader takes its lines
 * until the next ":" header. Frame lines load pictures, "TYPE:" sets anchors and flags, "TABLE"
 * and "SE:" fill data, and other lines go to the command compiler. Flags collected from "TYPE:"
 * words are applied in Finish, after the program is closed. Anchors come from the standing
 * position of the same index, as it is laid out when the line is read.
 */
#include "stage/manpu/manpu_definition.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

#include "common/manpu_names.h"
#include "common/message_state.h"
#include "common/routing.h"
#include "common/sjis.h"
#include "core/config/param_text.h"
#include "core/config/screen_extent.h"
#include "core/pictures/graphic_lookup.h"
#include "platform/graph.h"
#include "platform/soft_image.h"
#include "script/script_loader.h"
#include "script/script_slots.h"
#include "script/step_loop.h"
#include "stage/layers/layer_records.h"
#include "stage/manpu/manpu_compiler.h"
#include "stage/manpu/manpu_slot_ops.h"
#include "stage/manpu/manpu_slots.h"

namespace {

// The script slot the definition file is loaded into; SetManpu reads the section's lines from the
// same slot.
constexpr int kDefinitionSlot = 1;
constexpr int kTypeWords = 3;

// The definition file FindSection loaded last, which the reports name.
std::string_view gLoadedFile;

// The index of the first line of the symbol's section in the definition file's lines.
std::optional<size_t> FindSection(const std::string& name) {
  gLoadedFile = "_object";
  // "_manpu" is tried only when "_object" fails to load, not when the section is missing from
  // "_object".
  if (LoadScript("_object", kDefinitionSlot) != 0) {
    gLoadedFile = "_manpu";
    if (LoadScript("_manpu", kDefinitionSlot) != 0) return std::nullopt;
  }
  const std::vector<std::string>& lines = gScriptSlots[kDefinitionSlot].strings;
  auto find = [&](const std::string& header) -> std::optional<size_t> {
    for (size_t i = 0; i < lines.size(); ++i) {
      // Headers match regardless of ASCII case, and the returned index is the line after the
      // header.
      if (ToUpperAscii(lines[i]) == header) return i + 1;
    }
    return std::nullopt;
  };
  const std::string upper = ToUpperAscii(name);
  std::optional<size_t> section = find(":" + upper);
  if (!section) return std::nullopt;
  // While skipping, ":$" + name wins, but only when the plain ":" + name section exists too.
  if (gSkipMode != 0) {
    if (std::optional<size_t> skipping = find(":$" + upper)) return skipping;
  }
  return section;
}

// A frame count of a definition line, held to what a slot can hold.
int32_t FrameCount(int64_t count) {
  // Values outside 0..kManpuFrames are reported and clamped. The int64_t lets ReadSheet pass
  // columns * rows without overflow.
  if (count >= 0 && count <= kManpuFrames) return static_cast<int32_t>(count);
  ReportManpuError();
  return count < 0 ? 0 : kManpuFrames;
}

// "file" followed by number in as many digits as n needs (at least one, two below 100, three).
std::string NumberedName(const std::string& file, int number, int32_t n) {
  char digits[8];
  // The digit count follows n, not the number: with file "a", n = 12 gives "a01".."a12" and n = 5
  // gives "a1".."a5".
  const char* format = n < 10 ? "%d" : n < 100 ? "%02d" : "%03d";
  std::snprintf(digits, sizeof digits, format, number);
  return file + digits;
}

void LoadFrame(ManpuFrame& frame, const std::string& name) {
  FreeManpuFrame(frame);
  frame.file.clear();
  frame.image = LoadGraphic(name);
  frame.width = 0;
  frame.height = 0;
  GetSoftImageSize(frame.image, &frame.width, &frame.height);
}

struct PictureSize {
  int width = 0;
  int height = 0;
};

PictureSize GraphSize(int graph) {
  PictureSize size;
  if (GetGraphSize(graph, &size.width, &size.height) != 0) size = {};
  return size;
}

// One section compiled into its slot.
class SectionReader {
 public:
  SectionReader(int slot, int restore)
      : slot_(slot), s_(gManpuSlots[static_cast<size_t>(slot)]), restore_(restore != 0) {}

  void Start(const std::string& name) {
    BeginManpuProgram(slot_);
    gManpuNames[static_cast<size_t>(slot_)] = name;
    s_.off_memory = 0;
    s_.chain.clear();
  }

  void Line(const std::string& line, size_t index) {
    SetManpuLine(line, gLoadedFile, index);
    if (line.empty() || line == "@END") return;
    if (line.starts_with("GRA_C:")) {
      ReadNumberedFrames(line);
    } else if (line.starts_with("GRA_S:")) {
      ReadSheet(line);
    } else if (line.starts_with("GRA:")) {
      ReadFrameList(line);
    } else if (line.starts_with("TYPE:")) {
      ReadType(line);
    } else if (line.starts_with("SE:")) {
      ReadSounds(line);
    } else if (line.starts_with("TABLE")) {
      ReadTable(line);
    } else if (line.starts_with("CHAIN:")) {
      s_.chain = GetParam(line, 1);
    } else {
      ReadCommands(line);
    }
  }

  void Finish() {
    EndManpuProgram(slot_);
    s_.absolute_sub_sprites = absolute_sub_sprites_ ? 1 : 0;
    // Without "BACK" the slot keeps the layer it had.
    if (behind_) s_.layer = 0;
    // Nothing would ever halt or end a hold left by a symbol that does not run.
    if (devote_ && s_.state != kManpuRunning) gManpuHold = 0;
  }

 private:
  void StartFrames() {
    // Unless "CONT" cleared reset_, each frame line resets the slot. loaded_frame 0 means no
    // off-memory frame is loaded yet.
    if (reset_) ResetManpuSlot(slot_);
    s_.loaded_frame = 0;
  }

  void EndFrames() {
    // Only a frame line that reaches its end sets the slot running and builds its graphs.
    s_.state = kManpuRunning;
    BuildManpuGraphs(slot_);
  }

  void ReadNumberedFrames(const std::string& line) {
    StartFrames();
    const std::string file = GetParam(line, 1);
    const int32_t n = FrameCount(GetParamNumber(line, 2));
    s_.frame_count = n;
    for (int j = 0; j < n; ++j) {
      ManpuFrame& frame = s_.frames[static_cast<size_t>(j)];
      std::string name = NumberedName(file, j + 1, n);
      // "OFF_MEM" takes effect only on a TYPE line after Start, which clears off_memory. Then only
      // file names are kept, and LoadShownFrame loads each picture when it is drawn.
      if (s_.off_memory != 0) {
        FreeManpuFrame(frame);
        frame.file = std::move(name);
      } else {
        LoadFrame(frame, name);
      }
    }
    EndFrames();
  }

  void ReadSheet(const std::string& line) {
    StartFrames();
    const int32_t columns = GetParamNumber(line, 2);
    const int32_t rows = GetParamNumber(line, 3);
    const bool negative = columns < 0 || rows < 0;
    if (negative) ReportManpuError();
    s_.frame_count = negative ? 0 : FrameCount(int64_t{columns} * rows);
    // Zero columns or rows return here, before the divisions below. Like a failed sheet load, this
    // skips EndFrames, so the slot is not set running.
    if (s_.frame_count == 0) return;
    const int sheet = LoadGraphic(GetParam(line, 1));
    if (sheet == -1) return;
    int width = 0, height = 0;
    GetSoftImageSize(sheet, &width, &height);
    // Remainders are dropped. Frame j is cut from column j % columns and row j / columns, so with
    // 4 columns frame 5 comes from (cw, ch).
    const int cw = width / columns, ch = height / rows;
    for (int j = 0; j < s_.frame_count; ++j) {
      ManpuFrame& frame = s_.frames[static_cast<size_t>(j)];
      FreeManpuFrame(frame);
      frame.file.clear();
      frame.image = MakeARGB8ColorSoftImage(cw, ch);
      BltSoftImage((j % columns) * cw, (j / columns) * ch, cw, ch, sheet, 0, 0, frame.image);
      frame.width = cw;
      frame.height = ch;
    }
    DeleteSoftImage(sheet);
    EndFrames();
  }

  void ReadFrameList(const std::string& line) {
    StartFrames();
    int count = 0;
    for (; count < kManpuFrames; ++count) {
      const std::string name = GetParam(line, count + 1);
      if (name.empty()) break;
      LoadFrame(s_.frames[static_cast<size_t>(count)], name);
    }
    s_.frame_count = count;
    EndFrames();
  }

  void ReadType(const std::string& line) {
    // Each TYPE line arms the reset again; "CONT" among its three words cancels it and marks the
    // slot running.
    reset_ = true;
    for (int k = 1; k <= kTypeWords; ++k) {
      const std::string word = GetParam(line, k);
      if (word == "ABS") {
        s_.anchor_x = 0;
        s_.anchor_y = 0;
      } else if (word == "ABS2") {
        absolute_sub_sprites_ = true;
      } else if (word == "FACE") {
        AnchorAtFace();
      } else if (word == "TOP") {
        AnchorAtTop();
      } else if (word == "BACK") {
        behind_ = true;
      } else if (word == "DEVOTE") {
        Devote();
      } else if (word == "CONT") {
        reset_ = false;
        s_.state = kManpuRunning;
      } else if (word == "OFF_MEM") {
        s_.off_memory = 1;
      }
    }
  }

  // The centre of the position's first part; without one, as TOP.
  void AnchorAtFace() {
    // Uses the position as it is laid out when this line is read.
    const SpriteSlot& sprite = gSpriteSlots[static_cast<size_t>(slot_)];
    const int32_t part = sprite.image_count >= 2 ? sprite.images[1] : -1;
    const LayerPicture* picture = part >= 0 && part < kSpriteCacheEntries
                                      ? &gSpriteCaches.parts[static_cast<size_t>(part)]
                                      : nullptr;
    if (!picture || picture->graph == -1) {
      AnchorAtTop();
      return;
    }
    const PictureSize size = GraphSize(picture->graph);
    // The part's centre: its offset from the position's left and top, plus half its size.
    s_.anchor_x = sprite.left_x + picture->offset_x + size.width / 2;
    s_.anchor_y = sprite.top_y + picture->offset_y + size.height / 2;
  }

  // The middle of the top edge of the position's base picture; without one, its left x, top y.
  void AnchorAtTop() {
    const SpriteSlot& sprite = gSpriteSlots[static_cast<size_t>(slot_)];
    const int32_t base = sprite.image_count >= 1 ? sprite.images[0] : -1;
    const int graph = base >= 0 && base < kSpriteCacheEntries
                          ? gSpriteCaches.bases[static_cast<size_t>(base)].graph
                          : -1;
    // With no base graph GraphSize gives width 0, so the anchor is the position's left x.
    s_.anchor_x = sprite.left_x + GraphSize(graph).width / 2;
    s_.anchor_y = sprite.top_y;
  }

  // A restored symbol does not hold: no game is saved while one holds.
  void Devote() {
    if (restore_) return;
    devote_ = true;
    // Finish clears gManpuHold again when the slot did not end up running.
    gManpuHold = 1;
    gStopStepping = 1;
  }

  void ReadSounds(const std::string& line) {
    for (int j = 0; j < kManpuSounds; ++j) {
      std::string name = GetParam(line, j + 1);
      if (name.empty()) break;
      s_.sounds[static_cast<size_t>(j)] = std::move(name);
    }
  }

  // "TABLE", the table digit and its mode: "R" ping-pong, "S" the last value repeats. Without a
  // digit: table 0, ping-pong for "R", its stop setting as it was. The values are places, sizes,
  // zooms and angles, held as the screen can show them.
  void ReadTable(const std::string& line) {
    const char select = line.size() > 5 ? line[5] : '\0';
    const bool digit = select >= '0' && select <= '9';
    // "TABLE3S" gives table 3, stopping at its last value. "TABLER" gives table 0 in ping-pong
    // mode and leaves its stops flag as it was.
    const char mode = digit && line.size() > 6 ? line[6] : digit ? '\0' : select;
    ManpuTable& table = s_.tables[static_cast<size_t>(digit ? select - '0' : 0)];
    if (digit) table.stops = mode == 'S';
    int32_t n = 0;
    for (; n < kManpuTableValues; ++n) {
      const std::string value = GetParam(line, n + 1);
      if (value.empty()) break;
      table.values[static_cast<size_t>(n)] = HoldToScreen(ReadManpuNumber(value));
    }
    int32_t length = n;
    // The values are appended back down without either end: a b c d becomes a b c d c b, capped at
    // kManpuTableValues.
    for (int32_t k = n - 2; mode == 'R' && k >= 1 && length < kManpuTableValues; --k) {
      table.values[static_cast<size_t>(length++)] = table.values[static_cast<size_t>(k)];
    }
    table.length = length;
    table.stop = table.stops ? std::max(length - 1, 0) : 0;
    table.read = 0;
  }

  void ReadCommands(const std::string& line) {
    // A sub-sprite line's commas separate its six values, so the line is compiled whole.
    if (line.starts_with('#')) {
      CompileManpuCommand(line, slot_);
      return;
    }
    std::string_view rest = line;
    // Other lines hold several commands: "P1,W5,P2" compiles three. A trailing comma leaves an
    // empty piece, which compiles nothing.
    for (size_t comma = rest.find(','); comma != std::string_view::npos; comma = rest.find(',')) {
      CompileManpuCommand(rest.substr(0, comma), slot_);
      rest.remove_prefix(comma + 1);
    }
    CompileManpuCommand(rest, slot_);
  }

  int slot_;
  ManpuSlot& s_;
  bool restore_;
  // Whether a frame line first resets the slot; a frame line before any "TYPE:" line does too.
  bool reset_ = true;
  // These three flags are set by "TYPE:" words and applied only in Finish.
  bool absolute_sub_sprites_ = false;
  bool behind_ = false;
  bool devote_ = false;
};

}  // namespace

void SetManpu(const std::string& name, int slot, int restore) {
  if (gSetManpuTestHook) {
    gSetManpuTestHook(name, slot, restore);
    return;
  }
  if (!CheckManpuSlot(slot)) return;
  ManpuSlot& s = gManpuSlots[static_cast<size_t>(slot)];
  if (name.empty()) {
    if (!s.requested.empty()) RemoveManpu(slot);
    return;
  }
  if (name == s.requested) return;
  // The name is recorded before the lookup, so a name with no section is not looked up again until
  // another name is asked for.
  s.requested = name;
  std::optional<size_t> first = FindSection(name);
  if (!first) return;
  SectionReader reader(slot, restore);
  reader.Start(name);
  const std::vector<std::string>& lines = gScriptSlots[kDefinitionSlot].strings;
  // A section ends at the next line starting with ":" or at the end of the lines.
  for (size_t i = *first; i < lines.size() && !lines[i].starts_with(':'); ++i) {
    reader.Line(lines[i], i);
  }
  reader.Finish();
}
