#pragma once

// Binds the calls that lower subsystems make into higher ones, for every subsystem linked in.
void BindLateCalls();
