/*
 * One shared table into which each subsystem binds its calls.
 */
#include "script/interpreter_calls.h"

InterpreterCalls gInterpreterCalls;
