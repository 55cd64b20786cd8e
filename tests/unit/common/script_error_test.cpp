#include "common/script_error.h"

#include <gtest/gtest.h>

#include <string>

TEST(ScriptError, HookObservesReportsAndIsRemovable) {
  std::string seen;
  SetScriptErrorHook(
      [&](int kind, std::string_view text) { seen = std::to_string(kind) + std::string(text); });
  ReportScriptError(1, "x");
  EXPECT_EQ(seen, "1x");
  SetScriptErrorHook({});
  ReportScriptError(2, "y");
  EXPECT_EQ(seen, "1x");
}
