/*
 * Binds the layer, sprite, object and sound command groups, in that order.
 */
#include "stage/stage_commands.h"

void BindStageCommands() {
  BindLayerCommands();
  BindSpriteCommands();
  BindObjectCommands();
  BindSoundCommands();
}
