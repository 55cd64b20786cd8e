/*
 * Checks HandleTable, which gives out positive int handles for stored objects: removed, stale,
 * unknown and other-kind handles find nothing, a freed slot comes back under a new value, and no
 * value repeats across many reuses. ForEach, Clear and Count see only live entries.
 */
#include "platform/system/handle_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(HandleTable, StaleAndUnknownHandlesFindNothing) {
  HandleTable<std::string> table(HandleKind::kGraph);
  int a = table.Add("a");
  ASSERT_GT(a, 0);
  ASSERT_NE(table.Get(a), nullptr);
  EXPECT_EQ(*table.Get(a), "a");
  EXPECT_TRUE(table.Remove(a));
  EXPECT_EQ(table.Get(a), nullptr);
  EXPECT_FALSE(table.Remove(a));

  int b = table.Add("b");  // takes the freed slot
  // The slot is reused but the handle differs, so the old handle a stays dead.
  EXPECT_NE(b, a);
  EXPECT_EQ(table.Get(a), nullptr);
  EXPECT_EQ(*table.Get(b), "b");
  // Negative, zero, never-issued and b with one high bit flipped must all miss, and Remove must
  // not act on them.
  for (int bad : {-1, 0, b + 1, b ^ 0x40000000}) {
    EXPECT_EQ(table.Get(bad), nullptr) << bad;
    EXPECT_FALSE(table.Remove(bad)) << bad;
  }
}

TEST(HandleTable, NoHandleValueIsGivenTwice) {
  HandleTable<int> table(HandleKind::kSound);
  std::set<int> seen;
  int keep = table.Add(7);
  seen.insert(keep);
  // One slot churned past its last generation retires; the table moves on to fresh slots.
  for (int i = 0; i < 5000; ++i) {
    int h = table.Add(i);
    ASSERT_GT(h, 0);
    // seen holds every handle given so far, so any repeat fails the insert.
    ASSERT_TRUE(seen.insert(h).second) << "reused " << h;
    ASSERT_TRUE(table.Remove(h));
  }
  // The long churn leaves the first entry, still live, untouched.
  EXPECT_EQ(*table.Get(keep), 7);
}

TEST(HandleTable, ForEachAndClearVisitLiveObjectsOnly) {
  HandleTable<int> table(HandleKind::kSound);
  int a = table.Add(1);
  int b = table.Add(2);
  int c = table.Add(3);
  table.Remove(b);
  int sum = 0;
  // Only a (1) and c (3) are live, so the values sum to 4.
  table.ForEach([&](int handle, int& value) {
    EXPECT_TRUE(handle == a || handle == c);
    sum += value;
  });
  EXPECT_EQ(sum, 4);
  table.Clear();
  EXPECT_EQ(table.Get(a), nullptr);
  EXPECT_EQ(table.Get(c), nullptr);
  // After Clear, ForEach must visit nothing.
  table.ForEach([](int, int&) { ADD_FAILURE(); });
}

TEST(HandleTable, KindsNeverShareAHandle) {
  HandleTable<int> graphs(HandleKind::kGraph);
  HandleTable<int> sounds(HandleKind::kSound);
  int graph = graphs.Add(1);
  int sound = sounds.Add(2);
  EXPECT_NE(graph, sound);
  EXPECT_EQ(graphs.Get(sound), nullptr);
  EXPECT_EQ(sounds.Get(graph), nullptr);
  EXPECT_FALSE(sounds.Remove(graph));
  EXPECT_EQ(*graphs.Get(graph), 1);
}

TEST(HandleTable, CountFollowsAddsRemovesAndClear) {
  HandleTable<int> table(HandleKind::kGraph);
  EXPECT_EQ(table.Count(), 0u);
  int a = table.Add(1);
  int b = table.Add(2);
  EXPECT_EQ(table.Count(), 2u);
  table.Remove(a);
  table.Remove(a);  // a stale handle removes nothing
  table.Remove(-1);
  EXPECT_EQ(table.Count(), 1u);
  table.Add(3);
  table.Clear();
  EXPECT_EQ(table.Count(), 0u);
  // Clear made b stale as well.
  EXPECT_FALSE(table.Remove(b));
  EXPECT_EQ(table.Count(), 0u);
}
