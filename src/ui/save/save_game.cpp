/*
 * Gathers the running game into a slot file's three blocks and writes them, with the system data
 * file written first on every save that is not refused. GatherSlotFile encodes the strings, fills
 * the save-state S cells, builds the thumbnail and only then encodes the variables, so those cells
 * travel in the variable block. The slot file is written within the save folder's turn. A
 * successful write updates the screen's slot record and, outside the quick and auto save pages,
 * the latest-save registry entries. The ring saves reuse GatherSlotFile, SaveRefused and
 * NoteSlotSaved.
 */
#include "ui/save/save_game.h"

#include <cstdio>

#include "common/manpu_names.h"
#include "common/mask_image.h"
#include "common/message_state.h"
#include "common/message_window.h"
#include "common/moving_pictures.h"
#include "common/routing.h"
#include "core/config/game_config.h"
#include "platform/date_time.h"
#include "platform/file_services.h"
#include "platform/registry.h"
#include "script/call_stack.h"
#include "script/choice_table.h"
#include "script/interpreter.h"
#include "script/script_slots.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "sound/background_voice.h"
#include "sound/loop_sounds.h"
#include "stage/layers/layer_names.h"
#include "stage/layers/layer_records.h"
#include "ui/backlog/backlog.h"
#include "ui/message/message_page.h"
#include "ui/save/character_placements.h"
#include "ui/save/save_state.h"
#include "ui/save/save_thumbnail.h"
#include "ui/save/slot_file.h"
#include "ui/save/system_data_file.h"

namespace {

// Builds "year/MM/DD hh:mm:ss" and a newline, then appends config text 9 unless that text is "0".
std::string Description() {
  DateData now{};
  GetDateTime(&now);
  const std::string& title = gConfigTexts[9];
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%d/%02d/%02d %02d:%02d:%02d\n", now.Year, now.Mon, now.Day,
                now.Hour, now.Min, now.Sec);
  return stamp + (title == "0" ? std::string() : title);
}

// Joins the page lines with '\n' and adds none at the end, so ["a", "", "b"] becomes "a\n\nb",
// which SplitPageText turns back into the same three lines.
std::string JoinedPageLines() {
  std::string text;
  for (size_t i = 0; i < gPageLines.size(); ++i) {
    if (i > 0) text += '\n';
    text += gPageLines[i];
  }
  return text;
}

SavedStrings GatherStrings(const std::string& description) {
  SavedStrings s;
  s.description = description;
  s.script = gScriptSlots[0].name;
  for (size_t i = 0; i < s.callers.size(); ++i) s.callers[i] = gCallFrames[i].script_name;
  s.background = gBackgroundName;
  s.overlay = gLayerNames.overlay;
  s.mask = gMaskImageName;
  s.characters = gCharacterNames;
  s.speaker = gSpeakerName;
  s.last_voice = gLastVoice;
  s.thumbnail_name = gLayerNames.thumbnail;
  s.page_text = JoinedPageLines();
  for (size_t i = 0; i < s.config_texts.size(); ++i) s.config_texts[i] = gConfigTexts[4 + i];
  s.loop_sound = gLoopSoundName;
  for (size_t i = 0; i < s.objects.size(); ++i) s.objects[i] = gObjects[i].name;
  s.face = gLayerNames.face;
  s.custom_window = gCustomWindowImage;
  s.backlog_speaker = gBacklogSpeaker;
  s.backlog_voices = gBacklogVoices;
  s.movie_background = gMovieBackgroundName;
  s.background_voice = gBackgroundVoiceName;
  s.manpu = gManpuNames;
  // Placements are gathered only for free placement; other sprite counts leave them empty.
  if (gSpriteCount == kFreePlacement) s.placements = CurrentPlacements();
  s.backlog = gBacklog;
  return s;
}

// The interpreter's position and stacks, for the S block. The level a tenth call frame returns
// to has no cell of its own among the nest levels (they are indexed by depth 0..9), so it goes
// in the last of the cells kept only by save and load.
void FillSaveStateCells(bool choice_starting) {
  auto& s = gSystemVariables;
  s[SysSaveCallDepth] = gCallDepth;
  const bool in_choice =
      choice_starting || gSceneMode == kSceneChoice || gSceneMode == kSceneClickMap;
  // A choice or click map, starting or shown, is saved one level lower: a block nest of 3 is
  // stored as 2.
  s[SysSaveBlockNest] = gBlockNest - (in_choice ? 1 : 0);
  s[SysSaveNamePlate] = gNamePlateState;
  s[SysSaveSceneMode] = gSceneMode;
  s[SysSaveWaitState] = gWaitState;
  s[SysSaveSpriteCount] = gSpriteCount;
  s[SysSaveSourceLine] = gScriptSlots[0].source_line;
  // Nest cell 0 is always 0, because frame i's level goes to cell i + 1.
  s[SysSaveNestLevels] = 0;
  for (int i = 0; i < kMaxCallDepth; ++i) {
    s[SysSaveResumePcs + i] = gCallFrames[static_cast<size_t>(i)].resume_pc;
    int32_t level = gCallFrames[static_cast<size_t>(i)].block_nest;
    if (i + 1 < kMaxCallDepth) {
      s[SysSaveNestLevels + i + 1] = level;
    } else {
      s[SysSaveTenthNestLevel] = level;
    }
  }
  for (int i = 0; i < kChoiceLevels; ++i) {
    s[SysSaveBlockEnds + i] = gChoiceTables[static_cast<size_t>(i)].block_end;
  }
  s[SysSavedTextColumn] = gTextColumn;
  s[SysSavedTextLine] = gTextLine;
}

void RecordLatestSave(int slot) {
  ComputeSlotsPerPage();
  // The page is 0-based while the configured pages are 1-based: with 10 slots per page, slot 25 is
  // page 2 and matches a configured page of 3.
  int32_t page = (slot - 1) / gSlotsPerPage;
  if (page == gConfig[CfgQuickSavePage] - 1 || page == gConfig[CfgAutoSavePage] - 1) return;
  gLatestSave = slot;
  RegIniFile key(gRegistryKey);
  key.WriteInteger(gRegistrySection, "LATEST_SAVE", slot);
  key.WriteInteger(gRegistrySection, "LATEST_SAVE_PAGE", gSaveScreenPage);
}

enum class SlotWrite { kWritten, kFailed, kTaken };

// In the save folder's turn, so that no other run is halfway through moving slot files. With
// `onto_free`, a slot file found at the name (another run's save since the caller found the slot
// empty) is left as it is.
SlotWrite WriteSlotFile(const std::string& path, const SlotFileBlocks& blocks, bool onto_free) {
  FolderTurn turn = SaveFolderTurn();
  // The check runs inside the turn, so no other run can take the slot between the check and the
  // write.
  if (onto_free && FileExists(path)) return SlotWrite::kTaken;
  return WriteFileReplacing(path, {blocks.strings, blocks.thumbnail, blocks.variables})
             ? SlotWrite::kWritten
             : SlotWrite::kFailed;
}

// SaveGame; false only when `onto_free` found the slot taken.
bool SaveOnSlot(int slot, bool onto_free) {
  // A refused save counts as done, since only a taken slot gives false.
  if (SaveRefused(slot)) return true;
  ComputeSlotsPerPage();
  // The system data file is written before the slot 0 check, so slot 0 writes only it.
  WriteSystemDataFile(true);
  if (slot == 0) return true;
  SlotFileBlocks blocks = GatherSlotFile(false);
  const std::string path = SaveFilePath(slot);
  const SlotWrite written = WriteSlotFile(path, blocks, onto_free);
  if (written == SlotWrite::kTaken) return false;
  if (written == SlotWrite::kFailed) {
    // A failed write is reported but still gives true, since the slot was not taken.
    ReportUnwritableSave(path, true);
    return true;
  }
  NoteSlotSaved(slot, blocks.description);
  RecordLatestSave(slot);
  return true;
}

}  // namespace

bool SaveRefused(int slot) {
  // Slot 0 passes whatever the play state is; slots 1 and up also need the play state cell to be
  // 1.
  if (slot < 0 || slot > kMaxSaveSlot || gManpuHold != 0) return true;
  return slot >= 1 && gSystemVariables[SysPlayState] != 1;
}

// The order matters: the variables are encoded only after FillSaveStateCells, so they carry the
// interpreter's position.
SlotFileBlocks GatherSlotFile(bool choice_starting) {
  SlotFileBlocks blocks;
  blocks.description = Description();
  blocks.strings = EncodeStringBlock(GatherStrings(blocks.description));
  FillSaveStateCells(choice_starting);
  blocks.thumbnail = MakeSaveThumbnail(gConfig[CfgThumbnailWidth], gConfig[CfgThumbnailHeight]);
  blocks.variables = EncodeVariables();
  return blocks;
}

void NoteSlotSaved(int slot, const std::string& description) {
  if (slot < 1 || slot > kMaxSaveSlot) return;
  // The screen's arrays are indexed from 0, so slot 1 is entry 0.
  gSlotExists[static_cast<size_t>(slot - 1)] = 1;
  gSlotDescriptions[static_cast<size_t>(slot - 1)] = description;
}

void SaveGame(int slot) {
  if (gSaveGameTestHook) return gSaveGameTestHook(slot);

  SaveOnSlot(slot, false);
}

bool SaveGameOnFreeSlot(int slot) {
  return SaveOnSlot(slot, true);
}
