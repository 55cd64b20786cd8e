/*
 * Binds the stage's script commands by calling the layer, sprite, object and sound binders in
 * turn.
 */
#include "stage/commands/stage_commands.h"

#include "sound/sound_commands.h"

void BindStageCommands() {
  BindLayerCommands();
  BindSpriteCommands();
  BindObjectCommands();
  BindSoundCommands();
}
