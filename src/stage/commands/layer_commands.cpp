/*
 * Handles the stage's layer opcodes, from backgrounds and faces to masks, movies and screen shake.
 * Each handler reads all its operands first and ends with EndDamaged if the record is damaged.
 * Only then does it act. The End call it returns decides whether the slot goes on, stops or
 * yields. BindLayerCommands registers every handler under the stage owner.
 */
#include <string>

#include "common/mask_image.h"
#include "common/moving_pictures.h"
#include "common/path_names.h"
#include "common/routing.h"
#include "common/script_error.h"
#include "common/sjis.h"
#include "core/extras_calls.h"
#include "core/loop/script_mode.h"
#include "core/stage_calls.h"
#include "platform/graph.h"
#include "platform/soft_image.h"
#include "script/command_table.h"
#include "script/instruction.h"
#include "script/script_slots.h"
#include "script/step_loop.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "sound/sound_channels.h"
#include "stage/commands/stage_commands.h"
#include "stage/drawing/graphics_rebuild.h"
#include "stage/layers/background_layer.h"
#include "stage/layers/background_zoom.h"
#include "stage/layers/face_layer.h"
#include "stage/layers/layer_records.h"
#include "stage/layers/overlay_layer.h"
#include "stage/layers/shake_state.h"
#include "stage/layers/standing_sprites.h"
#include "stage/movies/frame_animation.h"
#include "stage/movies/movie_background.h"
#include "stage/movies/picture_scroll.h"
#include "stage/transitions/screen_transition.h"
#include "stage/transitions/transition_mask.h"

namespace {

// The transition used for a background when short effects are on.
constexpr int kShowAtOnceAndStop = 4;

bool Skipping() {
  return gSkipMode != 0;
}

// Movie and frame-sequence names become paths in the title's folders.
bool RefusedAsPath(const char* command, const std::string& name) {
  if (UsableInPath(name)) return false;
  ReportScriptError(1, std::string(command) + ": name refused as a path: " + name);
  return true;
}

int HandleBackground(InstructionRecord& record) {
  int t = record.U8();
  std::string name = record.Text();
  if (record.Damaged()) return EndDamaged(record);
  // In the staff roll the background goes to the extras' function. If that function is unbound,
  // the handler ends with EndNotBuilt.
  if (gSceneMode == kSceneStaffRoll) {
    if (!gExtrasCalls.SetStaffRollBackground.IsBound()) return EndNotBuilt(record);
    gExtrasCalls.SetStaffRollBackground(name);
    return EndYield(record.Slot());
  }
  HideNamePlate();
  // Effects are shortened only when the setting is on and the script has not forced full effects.
  bool shortened = gSettings[SettingShortEffects] != 0 && gSystemVariables[SysForceEffects] == 0;
  // With short effects, t = 3 becomes 4. t = 0 stays 0.
  if (shortened && t != 0) t = kShowAtOnceAndStop;
  // Only kOpBackground clears the sprites. kOpBackgroundKeep shares this handler but keeps them.
  if (record.Opcode() == kOpBackground && gSpriteCount > 0) ClearSprites(0);
  LoadBackground(name, t);
  // An immediate background (t = 0) lets the slot go on. Any transition stops it.
  return t == 0 ? EndGoOn(record.Slot()) : EndStop(record.Slot());
}

int HandleOverlay(InstructionRecord& record) {
  int t = record.U8();
  std::string name = record.Text();
  if (record.Damaged()) return EndDamaged(record);
  LoadOverlay(name, t);
  return EndGoOn(record.Slot());
}

int HandleFace(InstructionRecord& record) {
  int t = record.U8();
  std::string name = record.Text();
  if (record.Damaged()) return EndDamaged(record);
  LoadFace(name, t);
  // Only an immediate face (t = 0) sets gStepAgain.
  if (t == 0) gStepAgain = 1;
  return EndGoOn(record.Slot());
}

int HandleMask(InstructionRecord& record) {
  std::string name = record.Text();
  if (record.Damaged()) return EndDamaged(record);
  // An empty name drops the mask: its name, soft image and graph are cleared and the record is
  // reset.
  if (name.empty()) {
    gMaskImageName.clear();
    DeleteSoftImage(gMaskImage.soft_image);
    DeleteGraph(gMaskImage.graph);
    gMaskImage = {};
  } else {
    LoadMaskImage(name);
  }
  return EndGoOn(record.Slot());
}

int HandleMovieBackground(InstructionRecord& record) {
  std::string name = record.Text();
  // The operand order here is name, then t, then loop.
  int t = record.U8();
  int loop = record.U8();
  if (record.Damaged()) return EndDamaged(record);
  if (RefusedAsPath("BG_ANIM", name)) return EndGoOn(record.Slot());
  gMovieLoop = loop;
  SetMovieBackground(name);
  StartTransition(t);
  return EndGoOn(record.Slot());
}

int HandleBackgroundZoom(InstructionRecord& record) {
  int zoom = record.I16();
  int ms = record.I16();
  int x = record.I16();
  int y = record.I16();
  if (record.Damaged()) return EndDamaged(record);
  SetBackgroundZoom(zoom, ms, x, y);
  // Only an immediate zoom (ms = 0) sets gStepAgain.
  if (ms == 0) gStepAgain = 1;
  return EndGoOn(record.Slot());
}

int HandleScroll(InstructionRecord& record) {
  std::string name = record.Text();
  int direction = record.U8();
  int speed = record.U8();
  if (record.Damaged()) return EndDamaged(record);
  ScrollImage(name, direction, speed);
  return EndGoOn(record.Slot());
}

int HandleFrameAnimation(InstructionRecord& record) {
  std::string name = record.Text();
  if (record.Damaged()) return EndDamaged(record);
  // The name is cut at its first '.', so "OPEN.ANM" becomes "OPEN".
  name = name.substr(0, FindAsciiByte(name, '.'));
  if (RefusedAsPath("ANIM", name)) return EndGoOn(record.Slot());
  StopVoice();
  StopSoundEffect();
  int32_t rate = gSystemVariables[SysAnimRate];
  // A SysAnimRate of 0 gives 30.
  gAnimRate = rate != 0 ? rate : 30;
  gSettings[SettingMovieType] = 0;
  StartFrameAnimation(name);
  return EndStop(record.Slot());
}

int HandleUpdate(InstructionRecord& record) {
  int t = record.U8();
  if (record.Damaged()) return EndDamaged(record);
  StartTransition(t);
  return EndYield(record.Slot());
}

int HandleMakeMask(InstructionRecord& record) {
  int pattern = record.U8();
  if (record.Damaged()) return EndDamaged(record);
  MakeTransitionMask(pattern);
  return EndGoOn(record.Slot());
}

int HandleMaskFade(InstructionRecord& record) {
  int ms = record.I16();
  std::string name = record.Text();
  if (record.Damaged()) return EndDamaged(record);
  // While skipping, the mask fade is dropped entirely and the slot goes on.
  if (Skipping()) return EndGoOn(record.Slot());
  StartMaskFileTransition(ms, name);
  return EndYield(record.Slot());
}

int HandleMemoryClear(InstructionRecord& record) {
  RestoreScreenState(0);
  RebuildGraphics(1);
  return EndGoOn(record.Slot());
}

int HandleShake(InstructionRecord& record) {
  int kind = record.U8();
  int amplitude = record.I16();
  int duration = record.I16();
  if (record.Damaged()) return EndDamaged(record);
  gShake.mode = kind + 1;
  // An amplitude of 0 gives 10.
  gShake.amplitude = amplitude != 0 ? amplitude : 10;
  // A duration of 0 gives 80, so count is 8, or 4 while skipping. A duration of 15 gives 1, which
  // halves to 0 and is raised to 2 below.
  int count = (duration != 0 ? duration : 80) / 10;
  if (Skipping()) count /= 2;
  // A negative duration would leave a count that never runs down to its end.
  if (count <= 0) count = 2;
  gShake.count = count;
  // divisor starts equal to count.
  gShake.divisor = count;
  gEffectRunning = 1;
  return EndGoOn(record.Slot());
}

}  // namespace

void BindLayerCommands() {
  constexpr OpcodeOwner kStage = OpcodeOwner::kStage;
  // Both background opcodes share one handler, which tells them apart by opcode.
  BindCommandHandler(kStage, kOpBackground, HandleBackground);
  BindCommandHandler(kStage, kOpBackgroundKeep, HandleBackground);
  BindCommandHandler(kStage, kOpOverlay, HandleOverlay);
  BindCommandHandler(kStage, kOpFace, HandleFace);
  BindCommandHandler(kStage, kOpMask, HandleMask);
  BindCommandHandler(kStage, kOpMovieBackground, HandleMovieBackground);
  BindCommandHandler(kStage, kOpBackgroundZoom, HandleBackgroundZoom);
  BindCommandHandler(kStage, kOpScroll, HandleScroll);
  BindCommandHandler(kStage, kOpFrameAnimation, HandleFrameAnimation);
  BindCommandHandler(kStage, kOpUpdate, HandleUpdate);
  BindCommandHandler(kStage, kOpMakeMask, HandleMakeMask);
  BindCommandHandler(kStage, kOpMaskFade, HandleMaskFade);
  BindCommandHandler(kStage, kOpMemoryClear, HandleMemoryClear);
  BindCommandHandler(kStage, kOpShake, HandleShake);
}
