/*
 * Loads compiled scripts from the script archives into a slot. LoadScriptFromArchive finds the
 * name, reads the entry, unscrambles it when its archive is scrambled, parses it and stores it
 * with its read-flag base. LoadScript wraps it: it reports a missing name, resets the pc to 0,
 * upper-cases the name and, for slot 0, posts the call sequence to a debug pane.
 */
#include "script/script_loader.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/script_error.h"
#include "common/sjis.h"
#include "core/archive/archive_tables.h"
#include "core/archive/searched_archives.h"
#include "core/input/script_entry_key.h"
#include "core/pictures/debug_panes.h"
#include "script/call_stack.h"
#include "script/compiled_script.h"
#include "script/script_slots.h"

namespace {

constexpr int kLoaded = 0;
constexpr int kNotFound = 1;
constexpr int kDamaged = 2;

// Joins the open call frames' script names and then `name`, the depth clamped to 0..kMaxCallDepth:
// with frames A and B and name C it gives A→B→C.
std::string SequenceLine(std::string_view name) {
  static const std::string arrow = Sjis("→");
  std::string line;
  int depth = std::clamp(gCallDepth, 0, kMaxCallDepth);
  for (int d = 0; d < depth; ++d) line += gCallFrames[static_cast<size_t>(d)].script_name + arrow;
  return line += name;
}

}  // namespace

int LoadScriptFromArchive(std::string_view name, int slot) {
  if (slot < 0 || slot >= kScriptSlotCount) return kNotFound;
  std::string key = ToUpperAscii(name);
  // Later archives are searched first, so a name held by several archives loads from the
  // highest-numbered one.
  for (int i = kScriptArchiveCount - 1; i >= 0; --i) {
    const ArchiveTable& archive = gScriptArchives[i];
    int index = archive.Find(key);
    if (index < 0) continue;

    std::vector<uint8_t> entry;
    if (!ReadArchiveEntry(archive, index, entry)) return kDamaged;
    if (archive.scrambled) UnscrambleScriptEntry(entry);
    auto script = ParseCompiledScript(entry);
    if (!script) {
      ReportScriptError(1, Sjis("スクリプト") + std::string(name) + Sjis("が壊れている"),
                        "script " + key + " in " + archive.file_name + " is not a compiled script");
      return kDamaged;
    }
    int32_t read_flag_base = archive.read_flag_bases[static_cast<size_t>(index)];
    // Only a load into slot 0 moves the global base; other slots keep their base in the slot
    // alone.
    if (slot == 0) gReadFlagBase = read_flag_base;
    StoreCompiledScript(gScriptSlots[static_cast<size_t>(slot)], *script);
    gScriptSlots[static_cast<size_t>(slot)].read_flag_base = read_flag_base;
    return kLoaded;
  }
  return kNotFound;
}

bool ScriptExists(std::string_view name) {
  std::string key = ToUpperAscii(name);
  for (const ArchiveTable& archive : gScriptArchives) {
    if (archive.Find(key) >= 0) return true;
  }
  return false;
}

int LoadScript(std::string_view name, int slot) {
  int result = LoadScriptFromArchive(name, slot);
  if (result == kNotFound) {
    ReportScriptError(1, Sjis("スクリプト") + std::string(name) + Sjis("がない"),
                      "script " + ToUpperAscii(name) + " not found" + ScriptArchivesSearched());
  }
  // kNotFound and kDamaged both come out as 1; only kNotFound gets its report here.
  if (result != kLoaded) return 1;
  ScriptSlot& loaded = gScriptSlots[static_cast<size_t>(slot)];
  loaded.pc = 0;
  if (slot == 0) AddDebugLine(kDebugSequencePane, SequenceLine(name));
  loaded.name = ToUpperAscii(name);
  return 0;
}
