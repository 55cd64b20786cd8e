#pragma once

#include <string>

// The player names put into a text: "＄０".."＄３" and "$0".."$3" become player names 0..3.
// Each replacement goes on after the name it put in, so a name holding its own placeholder is
// not replaced again, while a later name's placeholder that a name brings in still is.
std::string SubstituteNames(std::string text);
