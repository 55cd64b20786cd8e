#include "ui/bind_ui_calls.h"

#include "core/ui_calls.h"

// No message-window or system-screen Part is built yet: each one binds its slots here as it lands.
void BindUiCalls() {}
