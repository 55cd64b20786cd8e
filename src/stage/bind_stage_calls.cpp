#include "stage/bind_stage_calls.h"

#include <string>

#include "core/stage_calls.h"
#include "stage/background_layer.h"
#include "stage/background_parts.h"
#include "stage/background_voice.h"
#include "stage/background_zoom.h"
#include "stage/draw_screen.h"
#include "stage/effect_hold.h"
#include "stage/face_layer.h"
#include "stage/free_sprites.h"
#include "stage/graphics_rebuild.h"
#include "stage/image_cache.h"
#include "stage/init_sound.h"
#include "stage/layer_records.h"
#include "stage/loop_sounds.h"
#include "stage/music.h"
#include "stage/name_variant.h"
#include "stage/overlay_layer.h"
#include "stage/screen_transition.h"
#include "stage/script_objects.h"
#include "stage/sound_channels.h"
#include "stage/sound_update.h"
#include "stage/sprite_caches.h"
#include "stage/standing_sprites.h"
#include "stage/text_sounds.h"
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
  stage.PlayVoice.Bind(PlayVoice);
  stage.PlayTextSound.Bind(PlayTextSound);
}

// The layers, and the flushes of their picture caches that the image cache asks for.
void BindLayers(StageCalls& stage) {
  stage.LoadSpritePart.Bind(LoadSpritePart);
  stage.LoadBackgroundPart.Bind(LoadBackgroundPart);
  stage.LoadSpriteImage.Bind(LoadSpriteImage);
  stage.ClearZoomBackground.Bind(ClearZoomBackground);
  stage.DropOverlayImage.Bind(DropOverlayImage);
  stage.DeleteCharacter.Bind(DeleteCharacter);
  stage.DeleteScriptObject.Bind(DeleteScriptObject);
  stage.LoadFace.Bind(LoadFace);
  stage.ApplyNameVariant.Bind(ApplyNameVariant);
  stage.LoadBackground.Bind(LoadBackground);
  stage.PutSprite.Bind([](int slot, const std::string& name, int trans) {
    gCharacterNames[static_cast<size_t>(slot)] = name;
    ShowSprites(trans);
  });
}

}  // namespace

void BindStageCalls() {
  gStageCalls.DrawScreen.Bind(DrawScreen);
  gStageCalls.LoadImageCached.Bind(
      [](const std::string& name) { return LoadImageCached(name, nullptr, nullptr); });
  gStageCalls.CancelTransition.Bind(EndTransition);
  gStageCalls.SettleEffectRunning.Bind(SettleEffectRunning);
  gStageCalls.RebuildGraphics.Bind(RebuildGraphics);
  gStageCalls.RestoreGraphicsCallback.Bind(RestoreGraphicsCallback);
  BindSound(gStageCalls);
  BindLayers(gStageCalls);
}
