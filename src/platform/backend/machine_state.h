#pragma once

// The window's life and settings and the input model belong to the machine under the library: a
// new backend starts them over.
void ResetWindowState();
void ResetInputState();
