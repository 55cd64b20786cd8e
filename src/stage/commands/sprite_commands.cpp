/*
 * Handles the sprite opcodes: standing sprites, characters in slots, their placement and movement,
 * alpha, scale, the BRING scales, the SET_SPR layout cells and manpu. Each handler reads its
 * operands, ends with EndDamaged on a damaged record, then acts. Counts above the limits are
 * reported and the excess is dropped.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "common/script_error.h"
#include "common/sjis.h"
#include "core/input/input_poll.h"
#include "core/startup/new_game.h"
#include "script/command_table.h"
#include "script/instruction.h"
#include "script/script_slots.h"
#include "script/step_loop.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "stage/commands/stage_commands.h"
#include "stage/layers/free_sprites.h"
#include "stage/layers/layer_animation.h"
#include "stage/layers/layer_records.h"
#include "stage/layers/sprite_layout.h"
#include "stage/layers/standing_sprites.h"
#include "stage/manpu/manpu_definition.h"

namespace {

// A SET_SPR value equal to this, compared as unsigned, leaves its cell unchanged.
constexpr uint16_t kKeepCell = 0x7FFF;
// The scale BRING gives for value 0. Each step of a value adds 64.
constexpr int kNaturalScale = 256;

// The message goes through Sjis. The gloss is passed separately.
void ReportDropped(const char* what, int value, const std::string& gloss) {
  ReportScriptError(1, Sjis(what) + std::to_string(value), gloss);
}

std::string AtMost(int count, const char* what) {
  return "at most " + std::to_string(count) + " " + what;
}

int HandleSprites(InstructionRecord& record) {
  int t = record.U8();
  int n = record.U8();
  std::vector<std::string> names;
  for (int k = 0; k < n; ++k) names.push_back(record.Text());
  if (record.Damaged()) return EndDamaged(record);
  // The line is recorded before any count check.
  gLastSprLine = record.Line();
  HideNamePlate();
  LeaveFreePlacement();
  // Names beyond kStandingPositions are reported and dropped.
  if (n > kStandingPositions) {
    ReportDropped("SPR: 立ち位置は5つまで: ", n,
                  AtMost(kStandingPositions, "standing positions; the rest are left out"));
    names.resize(kStandingPositions);
  }
  // The count is taken after any truncation.
  gSpriteCount = static_cast<int32_t>(names.size());
  for (size_t k = 0; k < names.size(); ++k) {
    // A "-" keeps the name already in that position.
    if (names[k] != "-") gCharacterNames[k] = names[k];
  }
  ShowSprites(t);
  return EndGoOn(record.Slot());
}

int HandleClearSprites(InstructionRecord& record) {
  int t = record.U8();
  if (record.Damaged()) return EndDamaged(record);
  ClearSprites(t);
  return EndGoOn(record.Slot());
}

int HandleCharacter(InstructionRecord& record) {
  int slot = record.U8();
  std::string name = record.Text();
  int cx = record.I16();
  int y = record.I16();
  if (record.Damaged()) return EndDamaged(record);
  PlaceCharacter(slot, name, cx, y);
  gStepAgain = 1;
  return EndGoOn(record.Slot());
}

int HandleDeleteCharacter(InstructionRecord& record) {
  int slot = record.U8();
  if (record.Damaged()) return EndDamaged(record);
  DeleteCharacter(slot);
  gStepAgain = 1;
  return EndGoOn(record.Slot());
}

int HandleSpritePosition(InstructionRecord& record) {
  int slot = record.U8();
  int cx = record.I16();
  int y = record.I16();
  record.I16();
  if (record.Damaged()) return EndDamaged(record);
  SetSpritePosition(slot, cx, y);
  gStepAgain = 1;
  return EndGoOn(record.Slot());
}

// IN_SPR, OUT_SPR and MOV_SPR run their frames here and then yield.
int HandleSpriteMove(InstructionRecord& record) {
  int position = record.U8();
  int ms = record.I16();
  int x = record.I16();
  int y = record.I16();
  if (record.Damaged()) return EndDamaged(record);
  // The slot's pc is set to gWorkingPc before the frames run.
  gScriptSlots[static_cast<size_t>(record.Slot())].pc = gWorkingPc;
  {
    InputHoldBack hold;
    // The kind is the opcode's distance from kOpSpriteIn.
    AnimateSprite(record.Opcode() - kOpSpriteIn, position, ms, x, y);
  }
  return EndYield(record.Slot());
}

int HandleSpriteAlpha(InstructionRecord& record) {
  int slot = record.U8();
  int alpha = record.U8();
  if (record.Damaged()) return EndDamaged(record);
  SetCharacterAlpha(slot, alpha);
  gStepAgain = 1;
  return EndGoOn(record.Slot());
}

int HandleSpriteZoom(InstructionRecord& record) {
  int slot = record.U8();
  int scale = record.I16();
  // A second value is read and discarded.
  record.I16();
  if (record.Damaged()) return EndDamaged(record);
  SetCharacterScale(slot, scale);
  gStepAgain = 1;
  return EndGoOn(record.Slot());
}

int HandleBring(InstructionRecord& record) {
  // The first byte is read and discarded.
  record.U8();
  int n = record.U8();
  std::vector<int> values;
  for (int i = 0; i < n; ++i) values.push_back(record.U8());
  if (record.Damaged()) return EndDamaged(record);
  // With no values, every standing position goes back to kNaturalScale.
  if (n == 0) {
    for (int slot = 0; slot < kStandingPositions; ++slot) SetCharacterScale(slot, kNaturalScale);
    return EndGoOn(record.Slot());
  }
  // SysBringCount keeps n even when values are truncated below.
  gSystemVariables[SysBringCount] = n;
  if (n > kSpriteSlots) {
    ReportDropped("BRING: キャラクタスロットは40まで: ", n,
                  AtMost(kSpriteSlots, "character slots; the rest are left out"));
    values.resize(kSpriteSlots);
  }
  for (size_t i = 0; i < values.size(); ++i) {
    // Value 2 gives a scale of 256 + 128 = 384.
    SetCharacterScale(static_cast<int>(i), kNaturalScale + 64 * values[i]);
  }
  return EndGoOn(record.Slot());
}

// SET_SPR's first cell for n characters: the layout rows of 1..5 characters follow each other.
int LayoutRow(int n) {
  constexpr int kRowStart[] = {0, 0, 1, 3, 6, 10};
  return kRowStart[n];
}

int HandleSetSprite(InstructionRecord& record) {
  enum Kind { kX, kY, kAlpha, kReset };
  int kind = record.U8();
  std::vector<int16_t> values;
  // Only X, Y and alpha carry values. Reset and unknown kinds read just the kind.
  if (kind <= kAlpha) {
    int n = record.U8();
    for (int i = 0; i < n; ++i) values.push_back(record.I16());
  }
  if (record.Damaged()) return EndDamaged(record);
  if (kind == kReset) {
    ResetSpritePositions();
    return EndGoOn(record.Slot());
  }
  if (kind > kReset) {
    ReportDropped("SET_SPR: 種類が不正: ", kind, "no SET_SPR kind has that number");
    return EndGoOn(record.Slot());
  }
  int n = static_cast<int>(values.size());
  // Too many values are reported and none is written.
  if (n > kStandingPositions) {
    ReportDropped("SET_SPR: 立ち位置は5つまで: ", n,
                  AtMost(kStandingPositions, "standing positions; nothing is set"));
    return EndGoOn(record.Slot());
  }
  // The alpha cells take no row offset.
  int first = kind == kX   ? SysSpriteLayoutX + LayoutRow(n)
              : kind == kY ? SysSpriteLayoutY + LayoutRow(n)
                           : SysSpriteAlpha;
  for (int i = 0; i < n; ++i) {
    if (static_cast<uint16_t>(values[static_cast<size_t>(i)]) != kKeepCell) {
      gSystemVariables[static_cast<size_t>(first + i)] = values[static_cast<size_t>(i)];
    }
  }
  return EndGoOn(record.Slot());
}

int HandleManpu(InstructionRecord& record) {
  std::string name = record.Text();
  int position = record.U8();
  if (record.Damaged()) return EndDamaged(record);
  // The third argument is always 0 here.
  SetManpu(name, position, 0);
  return EndGoOn(record.Slot());
}

}  // namespace

void BindSpriteCommands() {
  constexpr OpcodeOwner kStage = OpcodeOwner::kStage;
  BindCommandHandler(kStage, kOpSprites, HandleSprites);
  BindCommandHandler(kStage, kOpClearSprites, HandleClearSprites);
  BindCommandHandler(kStage, kOpCharacter, HandleCharacter);
  BindCommandHandler(kStage, kOpDeleteCharacter, HandleDeleteCharacter);
  BindCommandHandler(kStage, kOpSpritePosition, HandleSpritePosition);
  BindCommandHandler(kStage, kOpSpriteIn, HandleSpriteMove);
  BindCommandHandler(kStage, kOpSpriteOut, HandleSpriteMove);
  BindCommandHandler(kStage, kOpSpriteMove, HandleSpriteMove);
  BindCommandHandler(kStage, kOpSpriteAlpha, HandleSpriteAlpha);
  BindCommandHandler(kStage, kOpSpriteZoom, HandleSpriteZoom);
  BindCommandHandler(kStage, kOpBring, HandleBring);
  BindCommandHandler(kStage, kOpSetSprite, HandleSetSprite);
  BindCommandHandler(kStage, kOpManpu, HandleManpu);
}
