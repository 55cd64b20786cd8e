/*
 * LateCall slots register with their table under a name. An unbound call returns a default value
 * (0 for int) or does nothing, and Bind makes later calls forward to the bound function.
 * UnboundSlots names each unbound slot as "table.Slot", and UnbindAll returns every slot to the
 * unbound state.
 */
#include "common/late_call.h"

#include <gtest/gtest.h>

struct TestCalls : LateCallTable {
  TestCalls() : LateCallTable("gTestCalls") {}
  LateCall<int(int, int)> Add{this, "Add"};
  LateCall<void()> Nothing{this, "Nothing"};
};

TEST(LateCall, UnboundReturnsDefaultAndBoundForwards) {
  TestCalls calls;
  LateCall<int(int, int)>& add = calls.Add;
  EXPECT_FALSE(add.IsBound());
  EXPECT_EQ(add(2, 3), 0);
  add.Bind([](int a, int b) { return a + b; });
  EXPECT_TRUE(add.IsBound());
  EXPECT_EQ(add(2, 3), 5);

  // An unbound void slot must simply return.
  calls.Nothing();
}

TEST(LateCall, TableListsItsUnboundSlotsByName) {
  TestCalls calls;
  using Names = std::vector<std::string>;
  // Both slots are listed here in the order they are declared in TestCalls.
  EXPECT_EQ(calls.UnboundSlots(), (Names{"gTestCalls.Add", "gTestCalls.Nothing"}));
  calls.Nothing.Bind([] {});
  EXPECT_STREQ(calls.Nothing.Name(), "Nothing");
  EXPECT_EQ(calls.UnboundSlots(), Names{"gTestCalls.Add"});
  calls.UnbindAll();
  EXPECT_FALSE(calls.Nothing.IsBound());
  EXPECT_EQ(calls.UnboundSlots().size(), 2u);
}
