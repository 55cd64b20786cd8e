/*
 * Fills the call table gStageCalls with the stage's drawing, image, transition, sound and layer
 * functions. Holders of the table then reach these functions through the table. BindStageCalls
 * binds the general entries itself and hands the sound and layer groups to the two helpers in this
 * file.
 */
#include "stage/bind_stage_calls.h"

#include <string>

#include "core/stage_calls.h"
#include "sound/background_voice.h"
#include "sound/init_sound.h"
#include "sound/loop_sounds.h"
#include "sound/music.h"
#include "sound/sound_channels.h"
#include "sound/sound_update.h"
#include "sound/text_sounds.h"
#include "sound/wady_player.h"
#include "stage/drawing/draw_screen.h"
#include "stage/drawing/graphics_rebuild.h"
#include "stage/images/image_cache.h"
#include "stage/images/name_variant.h"
#include "stage/layers/background_layer.h"
#include "stage/layers/background_parts.h"
#include "stage/layers/background_zoom.h"
#include "stage/layers/effect_hold.h"
#include "stage/layers/face_layer.h"
#include "stage/layers/free_sprites.h"
#include "stage/layers/layer_records.h"
#include "stage/layers/overlay_layer.h"
#include "stage/layers/script_objects.h"
#include "stage/layers/sprite_caches.h"
#include "stage/layers/standing_sprites.h"
#include "stage/manpu/manpu_program.h"
#include "stage/manpu/manpu_slot_ops.h"
#include "stage/movies/frame_animation.h"
#include "stage/transitions/screen_transition.h"

namespace {

// Binds each sound entry to the function of the same name.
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

// The layers.
void BindLayers(StageCalls& stage) {
  stage.ClearZoomBackground.Bind(ClearZoomBackground);
  stage.DropOverlayImage.Bind(DropOverlayImage);
  stage.DeleteCharacter.Bind(DeleteCharacter);
  stage.DeleteScriptObject.Bind(DeleteScriptObject);
  stage.LoadFace.Bind(LoadFace);
  stage.ApplyNameVariant.Bind(ApplyNameVariant);
  stage.LoadBackground.Bind(LoadBackground);
  stage.RemoveManpu.Bind(RemoveManpu);
  // Stores the name in the slot of gCharacterNames given by slot, then shows the standing sprites
  // with transition trans.
  stage.PutSprite.Bind([](int slot, const std::string& name, int trans) {
    gCharacterNames[static_cast<size_t>(slot)] = name;
    ShowSprites(trans);
  });
}

}  // namespace

void BindStageCalls() {
  gStageCalls.DrawScreen.Bind(DrawScreen);
  gStageCalls.RunManpus.Bind(RunManpus);
  // The table's call takes only a name, so the two extra arguments of LoadImageCached are passed
  // as nullptr.
  gStageCalls.LoadImageCached.Bind(
      [](const std::string& name) { return LoadImageCached(name, nullptr, nullptr); });
  // The entry CancelTransition is bound to EndTransition, a function with a different name.
  gStageCalls.CancelTransition.Bind(EndTransition);
  gStageCalls.SettleEffectRunning.Bind(SettleEffectRunning);
  gStageCalls.DeleteAnimFrameGraph.Bind(DeleteAnimFrameGraph);
  gStageCalls.RebuildGraphics.Bind(RebuildGraphics);
  gStageCalls.RestoreGraphicsCallback.Bind(RestoreGraphicsCallback);
  BindSound(gStageCalls);
  BindLayers(gStageCalls);
}
