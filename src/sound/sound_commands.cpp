/*
 * Decodes the sound commands of the script and binds each to its opcode under the stage owner.
 * Each handler reads all its operands first and ends through EndDamaged when the record is
 * damaged. Otherwise it calls the sound module and continues with EndGoOn.
 */
#include <string>

#include "common/message_state.h"
#include "common/sjis.h"
#include "script/command_table.h"
#include "script/instruction.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "sound/background_voice.h"
#include "sound/loop_sounds.h"
#include "sound/music.h"
#include "sound/sound_channels.h"
#include "sound/sound_commands.h"
#include "sound/text_sounds.h"

namespace {

int HandleVoice(InstructionRecord& record) {
  std::string name = record.Text();
  if (record.Damaged()) return EndDamaged(record);
  // In skip mode no voice plays, but the name is still recorded as the last voice and for the
  // backlog.
  if (gSkipMode == 0) PlayVoice(name);
  gLastVoice = name;
  // The backlog takes the voice only while SysPlayState is nonzero.
  if (gSystemVariables[SysPlayState] != 0) gBacklogVoices = name;
  return EndGoOn(record.Slot());
}

int HandleSoundEffect(InstructionRecord& record) {
  std::string name = record.Text();
  if (record.Damaged()) return EndDamaged(record);
  PlaySoundEffect(name);
  return EndGoOn(record.Slot());
}

int HandleLoopSound(InstructionRecord& record) {
  std::string name = record.Text();
  int channel = record.U8();
  if (record.Damaged()) return EndDamaged(record);
  // "0" names no sound, so PlayLoopSound stops the channel.
  if (name == "0") name.clear();
  PlayLoopSound(name, channel);
  return EndGoOn(record.Slot());
}

int HandleLoopSoundOff(InstructionRecord& record) {
  int channel = record.U8();
  if (record.Damaged()) return EndDamaged(record);
  StopLoopSound(channel);
  // This command also fades out the sound-effect channel, blocking.
  FadeOutSoundEffect();
  return EndGoOn(record.Slot());
}

int HandleMusic(InstructionRecord& record) {
  int n = record.I16();
  if (record.Damaged()) return EndDamaged(record);
  // A negative number fades the music: -30 fades at rate 30; 0 stops it through PlayBgm.
  if (n < 0) {
    StartBgmFadeOut(-n);
  } else {
    PlayBgm(n);
  }
  return EndGoOn(record.Slot());
}

int HandleLoopSoundFadeOut(InstructionRecord& record) {
  int ms = record.I16();
  int channel = record.U8();
  if (record.Damaged()) return EndDamaged(record);
  FadeOutLoopSound(channel, ms);
  return EndGoOn(record.Slot());
}

int HandleLoopSoundFadeIn(InstructionRecord& record) {
  std::string name = record.Text();
  int ms = record.I16();
  int channel = record.U8();
  if (record.Damaged()) return EndDamaged(record);
  FadeInLoopSound(name, channel, ms);
  return EndGoOn(record.Slot());
}

int HandleLoopSoundCrossfade(InstructionRecord& record) {
  std::string name = record.Text();
  int ms = record.I16();
  if (record.Damaged()) return EndDamaged(record);
  CrossfadeLoopSound(name, ms);
  return EndGoOn(record.Slot());
}

int HandleBackgroundVoice(InstructionRecord& record) {
  std::string name = record.Text();
  if (record.Damaged()) return EndDamaged(record);
  // "OFF" in any case is kept as "" for saved games, and PlayBackgroundVoice only stops the
  // channels.
  if (ToUpperAscii(name) == "OFF") name.clear();
  gBackgroundVoiceName = name;
  PlayBackgroundVoice(name);
  return EndGoOn(record.Slot());
}

int HandleTextSound(InstructionRecord& record) {
  std::string name = record.Text();
  if (record.Damaged()) return EndDamaged(record);
  PlayTextSound(name);
  return EndGoOn(record.Slot());
}

}  // namespace

void BindSoundCommands() {
  constexpr OpcodeOwner kStage = OpcodeOwner::kStage;
  BindCommandHandler(kStage, kOpVoice, HandleVoice);
  BindCommandHandler(kStage, kOpSoundEffect, HandleSoundEffect);
  BindCommandHandler(kStage, kOpLoopSound, HandleLoopSound);
  BindCommandHandler(kStage, kOpLoopSoundOff, HandleLoopSoundOff);
  BindCommandHandler(kStage, kOpMusic, HandleMusic);
  BindCommandHandler(kStage, kOpLoopSoundFadeOut, HandleLoopSoundFadeOut);
  BindCommandHandler(kStage, kOpLoopSoundFadeIn, HandleLoopSoundFadeIn);
  BindCommandHandler(kStage, kOpLoopSoundCrossfade, HandleLoopSoundCrossfade);
  BindCommandHandler(kStage, kOpBackgroundVoice, HandleBackgroundVoice);
  BindCommandHandler(kStage, kOpTextSound, HandleTextSound);
}
