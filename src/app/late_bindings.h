#pragma once

// Binds the calls that lower subsystems make into higher ones, and the script commands to their
// handlers, for every subsystem linked in.
void BindLateCalls();
