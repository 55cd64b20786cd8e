#pragma once

// The writer lives with the script compiler; fixtures keep including it by this name.
#include "script/compiled_script_writer.h"
