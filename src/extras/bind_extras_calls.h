#pragma once

// Fills gExtrasCalls with the extras' and the title hooks' functions.
void BindExtrasCalls();
