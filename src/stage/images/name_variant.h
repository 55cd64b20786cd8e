#pragma once

#include <string>

// The costume selection of the title's name filter: for the first name prefix of the sprite sets
// whose S700 + p cell chooses a body and that the name holds, the body word of that prefix that
// stands first in the name becomes the chosen one (1-based). Words match on character starts
// only, and never inside a longer body word of the same prefix (B1 in B10), so a body word that
// also ends a later face name is not taken for the body. A choice outside the prefix's bodies
// keeps the name.
std::string ApplyNameVariant(const std::string& name);
