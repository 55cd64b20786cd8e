#pragma once

#include <string>
#include <vector>

// The text of a page as the backlog keeps it: the first line, then every further line that is
// not empty after a line feed; the names of its "[cv " tags go to `voices` (joined by ",") and
// the tags out of the text; runs of line feeds become one; every other closed tag goes. An
// unclosed "[cv " ends the voice scan and an unclosed "[" stays.
std::string BacklogTextOf(const std::vector<std::string>& lines, std::string& voices);
