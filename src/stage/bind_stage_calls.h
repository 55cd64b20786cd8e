#pragma once

// Fills gStageCalls with the stage's functions.
void BindStageCalls();
