/*
 * Binds the stage, UI and extras calls, then the stage and UI script commands, in one start-up
 * step.
 */
#include "app/late_bindings.h"

#include "extras/bind_extras_calls.h"
#include "stage/bind_stage_calls.h"
#include "stage/commands/stage_commands.h"
#include "ui/bind_ui_calls.h"
#include "ui/commands/ui_commands.h"

void BindLateCalls() {
  BindStageCalls();
  BindUiCalls();
  BindExtrasCalls();
  BindStageCommands();
  BindUiCommands();
}
