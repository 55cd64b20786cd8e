/*
 * Runs script sound opcodes one step at a time and checks the sound state each one leaves behind.
 * Each test records its commands with a ScriptAssembler, then calls Start, which installs that
 * script, writes the sound files and binds the stage commands; this is why every Record comes
 * before Start. StepOnce then runs one command, and the checks read the globals it left: handles,
 * names, backlog and system variables.
 */
#include <gtest/gtest.h>

#include <string>

#include "../stage/command_fixture.h"
#include "common/message_state.h"
#include "script/opcodes.h"
#include "sound/background_voice.h"
#include "sound/loop_sounds.h"
#include "sound/sound_channels.h"
#include "sound/text_sounds.h"
#include "sound_test_support.h"
#include "stage/commands/stage_commands.h"

namespace {

// The sound stage with a voice "V", a sound effect "S" and a loop sound "L", running a script of
// sound commands.
class SoundCommandsTest : public ::testing::Test {
 protected:
  // Installs the script first, then writes voices V and W and the effects S.ogg and L.ogg, each at
  // level 1000 in folder 0. Skip mode is cleared so every test starts out not skipping.
  void Start(const ScriptAssembler& script) {
    InstallScript(script);
    stage.AddVoice(0, "V", 1000);
    stage.AddVoice(0, "W", 1000);
    stage.AddEffect(0, "S.ogg", 1000);
    stage.AddEffect(0, "L.ogg", 1000);
    BindStageCommands();
    gSkipMode = 0;
  }
  // Passes a name as a word operand holding the assembler's string reference, so callers can chain
  // more operands, such as a channel byte.
  static Operands Name(ScriptAssembler& script, const std::string& name) {
    return Operands().W(script.String(name));
  }

  SoundStage stage;
  ReportLog reports;
};

TEST_F(SoundCommandsTest, VoicesAreRememberedForTheBacklogAndSkippedWhileSkipping) {
  ScriptAssembler script;
  script.Record(kOpVoice, Name(script, "V"));
  script.Record(kOpVoice, Name(script, "W"));
  Start(script);
  // Play state 0 counts as no game in play, so the voice is played but left out of the backlog.
  gSystemVariables[SysPlayState] = 0;
  ExpectGoOn(StepOnce());
  EXPECT_TRUE(IsVoicePlaying());
  EXPECT_EQ(gLastVoice, "V");
  EXPECT_EQ(gBacklogVoices, "") << "no game in play";
  StopVoice();
  // With skipping on and a game in play, the voice W is not heard but is still kept as the last
  // voice and in the backlog.
  gSkipMode = 1;
  gSystemVariables[SysPlayState] = 1;
  ExpectGoOn(StepOnce());
  EXPECT_FALSE(IsVoicePlaying());
  EXPECT_EQ(gLastVoice, "W");
  EXPECT_EQ(gBacklogVoices, "W");
}

TEST_F(SoundCommandsTest, SoundEffectsAndTextSounds) {
  ScriptAssembler script;
  script.Record(kOpSoundEffect, Name(script, "S"));
  script.Record(kOpTextSound, Name(script, "V"));
  Start(script);
  ExpectGoOn(StepOnce());
  EXPECT_TRUE(IsSoundEffectPlaying());
  ExpectGoOn(StepOnce());
  EXPECT_NE(gTextSoundHandles[0], -1);
}

TEST_F(SoundCommandsTest, LoopSoundsAndTheirFades) {
  ScriptAssembler script;
  // B(2) is the channel, which is why the handle is then checked at index 2.
  script.Record(kOpLoopSound, Name(script, "L").B(2));
  script.Record(kOpLoopSound, Name(script, "0").B(2));
  script.Record(kOpLoopSoundFadeIn, Name(script, "L").W(1000).B(3));
  script.Record(kOpLoopSoundFadeOut, Operands().W(1000).B(3));
  script.Record(kOpLoopSoundCrossfade, Name(script, "L").W(500));
  script.Record(kOpSoundEffect, Name(script, "S"));
  script.Record(kOpLoopSoundOff, Operands().B(1));
  Start(script);
  ExpectGoOn(StepOnce());
  EXPECT_NE(gLoopSoundHandles[2], -1);
  EXPECT_EQ(gLoopSoundName, "L");
  ExpectGoOn(StepOnce());
  EXPECT_EQ(gLoopSoundHandles[2], -1) << "the name 0 stops the channel";
  EXPECT_EQ(gLoopSoundName, "");
  ExpectGoOn(StepOnce());
  EXPECT_NE(gLoopSoundHandles[3], -1);
  EXPECT_GT(gLoopSoundSteps[3], 0);
  // The fade-in runs for four frames, so the fade-out that follows turns steps that are already
  // under way from positive to negative.
  stage.Frames(4);
  ExpectGoOn(StepOnce());
  EXPECT_LT(gLoopSoundSteps[3], 0);
  ExpectGoOn(StepOnce());
  EXPECT_EQ(gCrossfadeChannel, 1);
  EXPECT_NE(gLoopSoundHandles[1], -1);
  // This step plays the effect S so that the loop-off command after it can be seen fading that
  // effect along with channel 1.
  ExpectGoOn(StepOnce());
  ExpectGoOn(StepOnce());
  EXPECT_EQ(gLoopSoundHandles[1], -1);
  EXPECT_FALSE(IsSoundEffectPlaying()) << "SEOFF fades the sound effect out too";
}

TEST_F(SoundCommandsTest, MusicPlaysAndANegativeNumberFadesItOut) {
  ScriptAssembler script;
  script.Record(kOpMusic, Operands().W(3));
  script.Record(kOpMusic, Operands().W(-500));
  Start(script);
  ExpectGoOn(StepOnce());
  EXPECT_EQ(gSystemVariables[SysResumeBgm], 3);
  // The current track is set by hand so that the fade has a track to end; the fade then zeroes the
  // current track but leaves the resume track at 3.
  gSystemVariables[SysCurrentBgm] = 3;
  ExpectGoOn(StepOnce());
  EXPECT_EQ(gSystemVariables[SysCurrentBgm], 0);
  EXPECT_EQ(gSystemVariables[SysResumeBgm], 3) << "a fade names no track";
}

TEST_F(SoundCommandsTest, BackgroundVoicesKeepTheirNameAndOffInAnyCase) {
  ScriptAssembler script;
  script.Record(kOpBackgroundVoice, Name(script, "V"));
  // The mixed case shows that off is matched whatever its case.
  script.Record(kOpBackgroundVoice, Name(script, "oFf"));
  Start(script);
  ExpectGoOn(StepOnce());
  EXPECT_EQ(gBackgroundVoiceName, "V");
  EXPECT_NE(gBackgroundVoiceHandles[0], -1);
  ExpectGoOn(StepOnce());
  EXPECT_EQ(gBackgroundVoiceName, "");
  EXPECT_EQ(gBackgroundVoiceHandles[0], -1);
}

TEST_F(SoundCommandsTest, NamesThatClimbOutOfTheirFoldersAreRefused) {
  ScriptAssembler script;
  script.Record(kOpVoice, Name(script, "..\\zt_cv\\V"));
  script.Record(kOpSoundEffect, Name(script, "/S"));
  script.Record(kOpLoopSound, Name(script, "C:L").B(1));
  Start(script);
  // Each refused name still lets the script go on; the count then expects exactly one report per
  // name.
  for (int i = 0; i < 3; ++i) ExpectGoOn(StepOnce());
  EXPECT_FALSE(IsVoicePlaying());
  EXPECT_FALSE(IsSoundEffectPlaying());
  EXPECT_EQ(gLoopSoundHandles[1], -1);
  int refused = 0;
  for (const std::string& line : reports.lines) {
    if (line.find("refused as a path") != std::string::npos) ++refused;
  }
  EXPECT_EQ(refused, 3);
}

}  // namespace
