#include "stage/bind_stage_calls.h"

#include <string>

#include "core/stage_calls.h"
#include "stage/background_voice.h"
#include "stage/effect_hold.h"
#include "stage/image_cache.h"
#include "stage/init_sound.h"
#include "stage/loop_sounds.h"
#include "stage/music.h"
#include "stage/screen_transition.h"
#include "stage/sound_channels.h"
#include "stage/sound_update.h"
#include "stage/wady_player.h"

namespace {

void BindSound(StageCalls& stage) {
  stage.UpdateSound.Bind(UpdateSound);
  stage.IsVoicePlaying.Bind(IsVoicePlaying);
  stage.IsSoundEffectPlaying.Bind(IsSoundEffectPlaying);
  stage.InitSound.Bind(InitSound);
  stage.StopVoice.Bind(StopVoice);
  stage.FadeOutSoundEffect.Bind(FadeOutSoundEffect);
  stage.RefreshVolumes.Bind(RefreshVolumes);
  stage.StopSoundEffect.Bind(StopSoundEffect);
  stage.PlayBackgroundVoice.Bind(PlayBackgroundVoice);
  stage.ClearBackgroundVoiceName.Bind(ClearBackgroundVoiceName);
  stage.PlayBgm.Bind(PlayBgm);
  stage.StopLoopSound.Bind(StopLoopSound);
  stage.PlayWady.Bind(PlayWady);
}

}  // namespace

void BindStageCalls() {
  gStageCalls.LoadImageCached.Bind(
      [](const std::string& name) { return LoadImageCached(name, nullptr, nullptr); });
  gStageCalls.CancelTransition.Bind(EndTransition);
  gStageCalls.SettleEffectRunning.Bind(SettleEffectRunning);
  BindSound(gStageCalls);
}
