#pragma once

#include <cstdint>
#include <string_view>

// The report kind of compile warnings (see ReportScriptError).
inline constexpr int kCompileWarningKind = 3;

// Text the compiler accepts but turns into something else than it says: reported as a warning;
// the compiled bytes stay as they are made.
void ReportCompileWarning(std::string_view text, std::string_view gloss = {});

// A number field `field` stored as `stored`: warns when the field holds no number, more than a
// number, or a number outside low..high. An empty field is an omitted one and passes.
void CheckNumberField(std::string_view field, int64_t low, int64_t high, int64_t stored);

// A definition line (a rule line as stored): warns of each field, split at "," and ":", that
// starts with a number beyond 32 bits, which the definition readers would wrap or refuse.
void CheckDefinitionNumbers(std::string_view line);

// An assignment ("V1=...", without its "!") with nothing after its "=".
void CheckAssignmentValue(std::string_view assignment);

// A "{" at the end of a command's arguments: only a "{" on a line of its own opens a block.
void CheckNoBraceAfter(std::string_view command, std::string_view arguments);
