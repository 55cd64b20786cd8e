/*
 * Storage for the CALL frames and the current call depth.
 */
#include "script/call_stack.h"

std::array<CallFrame, kMaxCallDepth> gCallFrames;
int32_t gCallDepth = 0;
