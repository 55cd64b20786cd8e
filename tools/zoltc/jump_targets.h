#pragma once

#include <string>
#include <vector>

// A script that a JMP, CHAIN, CALL or CALL2 record of the compiled code goes to.
struct JumpTarget {
  int line = 0;  // 0-based source line of the record
  std::string command;
  std::string script;  // upper-cased, without its ":LABEL"
};

// The targets of the code the compiler holds now (the source compiled last); a jump within the
// same script (":LABEL" alone) names none.
std::vector<JumpTarget> CompiledJumpTargets();
