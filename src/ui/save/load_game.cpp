/*
 * Loads a saved game from a numbered slot, checking the whole file before any game state changes.
 * The file is read up to a size limit, split into blocks and decoded. Names that cannot be used in
 * a path are cleared, and the saved script must be found in an archive. Only then does
 * ApplyLoadedGame clamp the saved S cells and restore in a fixed order: stage cleared, variables,
 * strings, layers, message window, script position and play state, music, page, loop sound, a
 * transition and the mask. ReadSlotSummary and SlotFileWhole run the same decode, so the save/load
 * screen and folder tidying judge a file as a load does.
 */
#include "ui/save/load_game.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/manpu_names.h"
#include "common/mask_image.h"
#include "common/message_state.h"
#include "common/message_window.h"
#include "common/moving_pictures.h"
#include "common/path_names.h"
#include "common/routing.h"
#include "common/script_error.h"
#include "common/sjis.h"
#include "core/archive/archive_tables.h"
#include "core/config/game_config.h"
#include "core/extras_calls.h"
#include "core/loop/script_mode.h"
#include "core/stage_calls.h"
#include "core/ui_calls.h"
#include "platform/file_services.h"
#include "platform/graph.h"
#include "platform/soft_image.h"
#include "script/call_stack.h"
#include "script/choice_table.h"
#include "script/instruction.h"
#include "script/interpreter.h"
#include "script/script_loader.h"
#include "script/script_slots.h"
#include "script/step_loop.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "sound/background_voice.h"
#include "sound/loop_sounds.h"
#include "sound/music.h"
#include "stage/layers/background_layer.h"
#include "stage/layers/face_layer.h"
#include "stage/layers/free_sprites.h"
#include "stage/layers/layer_names.h"
#include "stage/layers/layer_records.h"
#include "stage/layers/overlay_layer.h"
#include "stage/layers/script_objects.h"
#include "stage/layers/standing_sprites.h"
#include "stage/manpu/manpu_definition.h"
#include "stage/movies/movie_background.h"
#include "stage/transitions/screen_transition.h"
#include "ui/backlog/backlog.h"
#include "ui/font/glyph_entries.h"
#include "ui/message/message_layout.h"
#include "ui/message/message_page.h"
#include "ui/message/speaker_name.h"
#include "ui/save/character_placements.h"
#include "ui/save/save_state.h"
#include "ui/save/slot_file.h"
#include "ui/save/system_data_file.h"
#include "ui/screens/window_menu_states.h"
#include "ui/window/text_window_kind.h"

namespace {

// The transition number StartTransition gets once everything else is restored.
constexpr int kLoadTransition = 15;
constexpr int32_t kMaxAutoSpeed = 255;  // the auto-speed setting's range

// A decoded file held whole, so the strings and variables are applied together or not at all.
struct LoadedGame {
  SavedStrings strings;
  SavedVariables variables;
};

// Find gives a non-negative index when a table holds the name, so the script counts as present if
// any table holds it.
bool ScriptInArchives(const std::string& name) {
  return std::ranges::any_of(gScriptArchives,
                             [&](const ArchiveTable& table) { return table.Find(name) >= 0; });
}

// Names that become file paths must stay inside their folders; any other is dropped.
void DropUnusableNames(SavedStrings& s) {
  // A cleared name means that layer or sound is not restored: for example RestoreMask frees the
  // mask and RestoreStrings plays no background voice. A cleared script name then fails
  // ReadSlotFile's script check.
  auto check = [](std::string& name) {
    if (!UsableInPath(name)) name.clear();
  };
  for (std::string* name :
       {&s.script, &s.background, &s.overlay, &s.mask, &s.last_voice, &s.thumbnail_name,
        &s.loop_sound, &s.face, &s.custom_window, &s.movie_background, &s.background_voice}) {
    check(*name);
  }
  std::ranges::for_each(s.callers, check);
  std::ranges::for_each(s.characters, check);
  std::ranges::for_each(s.objects, check);
  std::ranges::for_each(s.manpu, check);
}

// The file's blocks and strings, checked whole; nothing, with the reason, when it is no slot
// file.
std::optional<LoadedGame> DecodeSlotFile(std::span<const uint8_t> bytes, std::string& reason) {
  // The expected file size depends on the thumbnail size in the configuration, so files written
  // under another thumbnail size fail the size check below.
  const int32_t width = gConfig[CfgThumbnailWidth];
  const int32_t height = gConfig[CfgThumbnailHeight];
  std::optional<SlotFileParts> parts = SplitSlotFile(bytes, width, height);
  // A file bigger than any slot file arrives as SlotFileReadLimit bytes, one past the maximum, and
  // so is reported here as oversized rather than with a wrong exact size.
  if (!parts && bytes.size() > MaxSlotFileSize(width, height)) {
    reason = "larger than a slot file can be (" + std::to_string(MaxSlotFileSize(width, height)) +
             " bytes)";
    return std::nullopt;
  }
  // Any other split failure is a size mismatch, and the reason names the size SlotFileSize
  // expects.
  if (!parts) {
    reason = "size " + std::to_string(bytes.size()) + ", expected " +
             std::to_string(SlotFileSize(width, height));
    return std::nullopt;
  }
  // Files written for a while keep the placements after S rather than in the string block.
  std::optional<CharacterPlacements> placements;
  // An empty placement block is accepted, but a non-empty one that does not decode rejects the
  // whole file.
  if (!parts->placements.empty()) {
    placements = DecodePlacements(parts->placements);
    if (!placements) {
      reason = "placement block of " + std::to_string(parts->placements.size()) + " bytes";
      return std::nullopt;
    }
  }
  // On failure DecodeStringBlock writes its own reason.
  std::optional<SavedStrings> strings = DecodeStringBlock(parts->strings, reason);
  if (!strings) return std::nullopt;
  // Placements from the separate block replace whatever the string block decoded.
  if (placements) strings->placements = placements;
  // The variable block has no failure result of its own; only the split above guards it.
  return LoadedGame{std::move(*strings), DecodeVariables(parts->variables)};
}

// The whole file read and checked before anything changes; nothing, with the reason, when it
// cannot be loaded.
std::optional<LoadedGame> ReadSlotFile(const std::vector<uint8_t>& bytes, std::string& reason) {
  // Names are dropped before the script check, so a script name that DropUnusableNames cleared is
  // reported as missing.
  std::optional<LoadedGame> game = DecodeSlotFile(bytes, reason);
  if (!game) return std::nullopt;
  DropUnusableNames(game->strings);
  // An empty name is rejected without being looked up in the archives.
  if (game->strings.script.empty() || !ScriptInArchives(game->strings.script)) {
    reason = "script \"" + game->strings.script + "\" is missing";
    return std::nullopt;
  }
  return game;
}

// A link in a slot's place is not followed: the slot is there but cannot be read.
constexpr const char* kNotAFile = "not a file that can be read";

// The failure is told both through the script error path and on stderr, and the slot file is left
// on disk.
void ReportDamaged(int slot, const std::string& reason) {
  ReportScriptError(1, Sjis("セーブデータが読めない: ") + std::to_string(slot) + " " + reason,
                    "save slot " + std::to_string(slot) + " cannot be loaded");
  std::fprintf(stderr, "zolt: save slot %d cannot be loaded (%s); the file is kept\n", slot,
               reason.c_str());
}

// With gUseWadyBgm zero any non-negative track passes; otherwise the track may be at most the
// archive's Count, the count itself included.
bool MusicTrackKnown(int32_t track) {
  return track >= 0 && (gUseWadyBgm == 0 || track <= gBgmArchive.Count());
}

// The message window's cells, held to what the title's configuration and CHG_TW can give them;
// a page holds no more lines or characters than it has glyphs, so positions stay in range.
void BoundMessageWindowCells(std::array<int32_t, 1000>& s) {
  // Every cell from SysWindowX through SysNamePlateY is held to 16 bits, which needs those cells
  // to be contiguous in that order.
  for (int cell = SysWindowX; cell <= SysNamePlateY; ++cell) {
    s[cell] = std::clamp<int32_t>(s[cell], INT16_MIN, INT16_MAX);
  }
  s[SysCharsPerLine] = std::clamp(s[SysCharsPerLine], 0, kGlyphEntryCount);
  s[SysTextLines] = std::clamp(s[SysTextLines], 0, kGlyphEntryCount);
  // The column bound uses chars per line after its own clamp: 20 characters per line allow columns
  // 0 to 42.
  s[SysSavedTextColumn] = std::clamp(s[SysSavedTextColumn], 0, 2 * s[SysCharsPerLine] + 2);
  // The line is bounded by the already clamped line count, so it cannot pass the page's last line.
  s[SysSavedTextLine] = std::clamp(s[SysSavedTextLine], 0, s[SysTextLines]);
  s[SysAutoSpeed] = std::clamp(s[SysAutoSpeed], 0, kMaxAutoSpeed);
}

// Cells the load acts on, held to what the engine can use.
void BoundSavedCells(std::array<int32_t, 1000>& s) {
  BoundMessageWindowCells(s);
  // The depth may equal kMaxCallDepth; RestorePlayState handles that case separately.
  s[SysSaveCallDepth] = std::clamp(s[SysSaveCallDepth], 0, kMaxCallDepth);
  s[SysSaveBlockNest] = std::clamp(s[SysSaveBlockNest], 0, kChoiceLevels - 1);
  s[SysSaveWindowKind] = std::clamp(s[SysSaveWindowKind], 0, 2);
  // The count is held between -1 and 5 before RestoreCharacters compares it with kFreePlacement.
  s[SysSaveSpriteCount] = std::clamp(s[SysSaveSpriteCount], -1, 5);
  // An unknown track becomes 0, so the PlayBgm call at the end of the load gets a track that
  // passes MusicTrackKnown.
  if (!MusicTrackKnown(s[SysCurrentBgm])) s[SysCurrentBgm] = 0;
  // The loop runs kMaxCallDepth + 1 times. Indices below kMaxCallDepth map to consecutive nest
  // cells, and the last maps to SysSaveTenthNestLevel, matching where FillSaveStateCells writes
  // them.
  for (int i = 0; i <= kMaxCallDepth; ++i) {
    int cell = i < kMaxCallDepth ? SysSaveNestLevels + i : SysSaveTenthNestLevel;
    s[cell] = std::clamp(s[cell], 0, kChoiceLevels - 1);
  }
}

// S6 and the global B variables belong to this run and stay.
void RestoreVariables(const SavedVariables& saved) {
  // The 10000 bytes of gVarB from index 20000 are copied out before gVarB is overwritten with the
  // saved array and written back afterwards; reordering these steps would load the saved copies
  // instead.
  std::array<uint8_t, 10000> global_b;
  std::copy_n(gVarB.begin() + 20000, global_b.size(), global_b.begin());
  gVarV = saved.v;
  gVarB = saved.b;
  gGameFlags = saved.f;
  gVarD = saved.d;
  gVarR = saved.r;
  // The saved array is flat: element k goes to row k / 100, column k % 100, so k = 250 lands in
  // gVarL[2][50].
  for (size_t k = 0; k < saved.l.size(); ++k) gVarL[k / 100][k % 100] = saved.l[k];
  RestoreSystemVariables(saved.s);
  std::ranges::copy(global_b, gVarB.begin() + 20000);
  // A CALL2 sub-script is not saved: slot 0 resumes at its CALL2, which starts it again.
  gSystemVariables[SysCall2Running] = 0;
  gCall2Target.clear();
}

// Splits on '\n' and keeps empty lines between newlines, but a trailing newline adds no empty line
// and empty text gives no lines. For example "a\n\nb\n" gives "a", "", "b", and JoinedPageLines in
// the saving code rebuilds "a\n\nb".
std::vector<std::string> SplitPageText(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// Only fills the globals, apart from starting the background voice. The layers, mask, page and
// loop sound are loaded later from these globals, so this must run before RestoreLayers and what
// follows it.
void RestoreStrings(const SavedStrings& s) {
  gScriptSlots[0].name = s.script;
  for (size_t i = 0; i < s.callers.size(); ++i) gCallFrames[i].script_name = s.callers[i];
  gBackgroundName = s.background;
  gLayerNames.overlay = s.overlay;
  gMaskImageName = s.mask;
  gCharacterNames = s.characters;
  gSpeakerName = s.speaker;
  gLastVoice = s.last_voice;
  gLayerNames.thumbnail = s.thumbnail_name;
  gPageLines = SplitPageText(s.page_text);
  // Saved config texts go to gConfigTexts from index 4, the same offset GatherStrings reads them
  // from.
  for (size_t i = 0; i < s.config_texts.size(); ++i) gConfigTexts[4 + i] = s.config_texts[i];
  gLoopSoundName = s.loop_sound;
  for (size_t i = 0; i < s.objects.size(); ++i) gObjects[i].name = s.objects[i];
  gLayerNames.face = s.face;
  gCustomWindowImage = s.custom_window;
  gBacklogSpeaker = s.backlog_speaker;
  gBacklogVoices = s.backlog_voices;
  gMovieBackgroundName = s.movie_background;
  gBackgroundVoiceName = s.background_voice;
  if (!s.background_voice.empty()) PlayBackgroundVoice(s.background_voice);
  gManpuNames = s.manpu;
  gBacklog = s.backlog;
}

// The S cells of the layout, motion and alpha stay as saved: placing the characters again writes
// them, and freely placed slots share them.
void RestoreCharacters(const std::optional<CharacterPlacements>& placements) {
  constexpr int kFirst = 50;
  std::array<int32_t, 100> order_and_layout;
  std::copy_n(gSystemVariables.begin() + kFirst, order_and_layout.size(), order_and_layout.begin());
  // The saved sprite count picks the path: free placement reloads the characters and then applies
  // any saved placements, and every other count goes through ShowSprites.
  gSpriteCount = gSystemVariables[SysSaveSpriteCount];
  if (gSpriteCount == kFreePlacement) {
    ReloadCharacters();
    if (placements) ApplyPlacements(*placements);
  } else {
    ShowSprites(-1);
  }
  std::ranges::copy(order_and_layout, gSystemVariables.begin() + kFirst);
}

void RestoreLayers(const std::optional<CharacterPlacements>& placements) {
  // A movie background, when named, is set instead of the still background.
  if (!gMovieBackgroundName.empty()) {
    SetMovieBackground(gMovieBackgroundName);
  } else {
    LoadBackground(gBackgroundName, -1);
  }
  LoadOverlay(gLayerNames.overlay, -1);
  RestoreCharacters(placements);
  // Five manpu slots are checked; those with no saved name are left unset.
  for (int slot = 0; slot < 5; ++slot) {
    const std::string& name = gManpuNames[static_cast<size_t>(slot)];
    if (!name.empty()) SetManpu(name, slot, 1);
  }
  ReloadScriptObjects();
}

void RestoreMessageWindow() {
  int32_t kind = gSystemVariables[SysSaveWindowKind];
  gSystemVariables[SysSaveWindowKind] = -1;
  SetTextWindowKind(kind);
  // A saved face is loaded and nothing else is changed. Without one the face state is cleared and,
  // when the face configuration shrinks text, chars per line is recomputed: a width of 600 at
  // pitch 24 gives 600 / 24 - 1 = 24. The pitch check keeps the division away from zero.
  if (!gLayerNames.face.empty()) {
    LoadFace(gLayerNames.face, 0);
    return;
  }
  gFaceState.shown = 0;
  gFaceState.text_start_x = 0;
  if (gFaceConfig.shrinks_text != 0 && gConfig[CfgCharPitch] > 0) {
    gSystemVariables[SysCharsPerLine] = gConfig[CfgTextAreaWidth] / gConfig[CfgCharPitch] - 1;
  }
}

// The saved pc when a whole record starts there; a script that changed since resumes at the line
// after the saved one, or at its beginning when no line was saved.
void PlaceScript() {
  const auto& s = gSystemVariables;
  ScriptSlot& script = gScriptSlots[0];
  const int32_t line = s[SysSaveSourceLine];
  std::optional<InstructionRecord> record = InstructionRecord::At(0, s[SysSavePc]);
  if (record) {
    script.pc = s[SysSavePc];
    // Even a whole record is left when its line differs from the saved one; a saved line of 120
    // then seeks to 121. A saved line of 0 keeps the saved pc.
    if (line != 0 && record->Line() != line) SeekScriptToLine(line + 1);
    return;
  }
  ReportScriptError(1, Sjis("セーブ位置がスクリプトに合わない: ") + script.name,
                    "the saved place is not an instruction of script " + script.name +
                        " (was it changed?); play goes on from the saved line");
  // Without a matching record, play starts from the script's start, or from the line after the
  // saved one when a line was saved.
  script.pc = 0;
  if (line != 0) SeekScriptToLine(line + 1);
}

// False when the script, present when the file was checked, does not load after all.
bool RestoreScript() {
  const auto& s = gSystemVariables;
  // The call depth is set again after LoadScript, so the saved depth stands whatever the load does
  // to it. LoadScript reports success with 0.
  gStepAgain = 0;
  gCallDepth = s[SysSaveCallDepth];
  bool loaded = LoadScript(gScriptSlots[0].name, 0) == 0;
  gCallDepth = s[SysSaveCallDepth];
  gBlockNest = s[SysSaveBlockNest];
  // A script that failed to load is not placed, and RestorePlayState then halts the scene.
  if (loaded) PlaceScript();
  return loaded;
}

void RestorePlayState(bool script_loaded) {
  const auto& s = gSystemVariables;
  gNamePlateState = s[SysSaveNamePlate];
  // Waiting, auto mode and text state are not taken from the file; each load starts them from
  // these values.
  gWaitState = kWaitNone;
  gSceneMode = script_loaded ? kSceneScript : kSceneHalted;
  gSpriteCount = s[SysSaveSpriteCount];
  gAutoMode = 0;
  gTextState = 0;
  // Frame i takes its resume pc from cell i and its block nest from nest cell i + 1, the cell
  // FillSaveStateCells wrote it to. The last frame's level is in the separate tenth cell and is
  // restored only when the depth reached kMaxCallDepth.
  for (size_t i = 0; i < gCallFrames.size(); ++i) {
    gCallFrames[i].resume_pc = s[SysSaveResumePcs + static_cast<int>(i)];
    if (i + 1 < gCallFrames.size())
      gCallFrames[i].block_nest = s[SysSaveNestLevels + static_cast<int>(i) + 1];
  }
  if (gCallDepth == kMaxCallDepth) gCallFrames.back().block_nest = s[SysSaveTenthNestLevel];
  for (size_t i = 0; i < gChoiceTables.size(); ++i) {
    gChoiceTables[i].block_end = s[SysSaveBlockEnds + static_cast<int>(i)];
  }
}

void RestorePage() {
  const auto& s = gSystemVariables;
  // The read colour is used when the read-colour setting is on, for both the page lines and the
  // speaker's name.
  uint32_t colour = static_cast<uint32_t>(
      gSettings[SettingReadColour] != 0 ? s[SysReadMessageColour] : s[SysMessageColour]);
  RelayoutLinesInstant(colour, gPageLines);
  if (!gSpeakerName.empty()) ShowSpeakerName(gSpeakerName, colour);
}

void RestoreMask() {
  // With no mask name, the soft image and graph of any earlier mask are deleted and the record is
  // reset, so no mask from the previous scene remains.
  if (!gMaskImageName.empty()) {
    LoadMaskImage(gMaskImageName);
    return;
  }
  DeleteSoftImage(gMaskImage.soft_image);
  DeleteGraph(gMaskImage.graph);
  gMaskImage = {};
}

void ClearStage() {
  // Runs before any saved state is written, so objects, characters and graphics of the running
  // scene do not mix with the loaded ones.
  DeleteScriptObject(-1);
  DeleteCharacter(-1);
  RestoreScreenState(0);
  gStageCalls.RebuildGraphics(0);
  ReturnToScriptMode();
}

void ApplyLoadedGame(LoadedGame& game) {
  // The cells are clamped in the decoded copy before RestoreVariables writes them, so every later
  // step reads bounded values.
  BoundSavedCells(game.variables.s);
  ClearStage();
  RestoreVariables(game.variables);
  RestoreStrings(game.strings);
  RestoreLayers(game.strings.placements);
  RestoreMessageWindow();
  // RestoreScript runs first as the argument, and its result tells RestorePlayState whether to
  // resume the script or halt.
  RestorePlayState(RestoreScript());
  gExtrasCalls.RunAfterGraphicsRestoreHook();
  // Stopping the music clears the saved track's cell, so it is taken first.
  const int32_t track = gSystemVariables[SysCurrentBgm];
  PlayBgm(0);
  PlayBgm(track);
  RestorePage();
  if (!gLoopSoundName.empty()) {
    PlayLoopSound(gLoopSoundName, 0);
  } else {
    StopLoopSound(0);
  }
  // These cells were held by BoundMessageWindowCells to the page's column and line range.
  gTextColumn = gSystemVariables[SysSavedTextColumn];
  gTextLine = gSystemVariables[SysSavedTextLine];
  // While this flag is nonzero, AutoSaveAtChoice does not save.
  gJustLoaded = 1;
  UpdateMenuItemStates(kMenuNormalPlay);
  StartTransition(kLoadTransition);
  RestoreMask();
}

}  // namespace

SlotSummary ReadSlotSummary(int slot) {
  SlotSummary summary;
  // Out-of-range slots read as missing, with no thumbnail.
  if (slot < 1 || slot > kMaxSaveSlot) return summary;
  const std::string path = SaveFilePath(slot);
  std::optional<std::vector<uint8_t>> bytes = ReadSlotFileBytes(path);
  if (!bytes) {
    // A file that exists but could not be read counts as damaged; one that does not exist stays
    // missing.
    if (FileExists(path)) summary.state = SlotState::kDamaged;
    return summary;
  }
  std::string reason;
  summary.state = ReadSlotFile(*bytes, reason) ? SlotState::kReadable : SlotState::kDamaged;
  // The thumbnail is kept whenever the sizes split, even if the string block failed and the slot
  // is shown damaged.
  std::optional<SlotFileParts> parts =
      SplitSlotFile(*bytes, gConfig[CfgThumbnailWidth], gConfig[CfgThumbnailHeight]);
  if (parts) summary.thumbnail.assign(parts->thumbnail.begin(), parts->thumbnail.end());
  return summary;
}

size_t SlotFileReadLimit() {
  return MaxSlotFileSize(gConfig[CfgThumbnailWidth], gConfig[CfgThumbnailHeight]) + 1;
}

std::optional<std::vector<uint8_t>> ReadSlotFileBytes(const std::string& path) {
  return ReadOwnFileHead(path, SlotFileReadLimit());
}

bool SlotFileWhole(std::span<const uint8_t> bytes, std::string& reason) {
  return DecodeSlotFile(bytes, reason).has_value();
}

void LoadGame(int slot) {
  if (gLoadGameTestHook) return gLoadGameTestHook(slot);

  if (slot == 0) {
    ReadSystemDataFile();
    return;
  }
  if (slot < 1 || slot > kMaxSaveSlot) return;
  // View mode is left before the file is read, so it is left even when the load then fails.
  if (gSceneMode == kSceneView) gExtrasCalls.LeaveView();
  const std::string path = SaveFilePath(slot);
  std::optional<std::vector<uint8_t>> bytes = ReadSlotFileBytes(path);
  if (!bytes) {
    // A file that does not exist is skipped silently; only one that exists but cannot be read is
    // reported.
    if (FileExists(path)) ReportDamaged(slot, kNotAFile);
    return;
  }
  std::string reason;
  std::optional<LoadedGame> game = ReadSlotFile(*bytes, reason);
  if (!game) {
    ReportDamaged(slot, reason);
    return;
  }
  ApplyLoadedGame(*game);
}
