#include "app/late_bindings.h"

#include "core/new_game.h"
#include "script/interpreter_calls.h"

void BindLateCalls() {
  gInterpreterCalls.ResetSpritePositions.Bind(ResetSpritePositions);
}
