/*
 * Binds the UI script commands in their wait, message and system groups.
 */
#include "ui/commands/ui_commands.h"

void BindUiCommands() {
  BindWaitCommands();
  BindMessageCommands();
  BindSystemCommands();
}
