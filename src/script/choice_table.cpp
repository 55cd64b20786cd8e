/*
 * Storage for the choice tables, the shown flags and the CANCEL target.
 */
#include "script/choice_table.h"

std::array<ChoiceTable, kChoiceLevels> gChoiceTables;
std::array<int32_t, kMaxChoiceOptions> gChoiceEnabled{};
int32_t gChoiceCancelTarget = 0;
