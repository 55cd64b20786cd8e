#pragma once

// Fills gUiCalls with the message window's and the system screens' functions.
void BindUiCalls();
