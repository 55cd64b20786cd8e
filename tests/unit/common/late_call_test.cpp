#include "common/late_call.h"

#include <gtest/gtest.h>

TEST(LateCall, UnboundReturnsDefaultAndBoundForwards) {
  LateCall<int(int, int)> add;
  EXPECT_FALSE(add.IsBound());
  EXPECT_EQ(add(2, 3), 0);
  add.Bind([](int a, int b) { return a + b; });
  EXPECT_TRUE(add.IsBound());
  EXPECT_EQ(add(2, 3), 5);

  LateCall<void()> nothing;
  nothing();
}
