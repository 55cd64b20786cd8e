/*
 * Binds the wait, message and system script commands, in that order.
 */
#include "ui/ui_commands.h"

void BindUiCommands() {
  BindWaitCommands();
  BindMessageCommands();
  BindSystemCommands();
}
