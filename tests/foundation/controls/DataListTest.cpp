/*
 * Checks an integer list through its public calls: Add and IndexOf report positions, and whole
 * contents are compared through Values against literal vectors. Each test builds its own list, so
 * the tests do not depend on their order.
 */
#include <gtest/gtest.h>

#include "foundation/controls/DataList.h"

using namespace pm;

namespace {
DataListBox ListOf(std::initializer_list<std::int32_t> values) {
  DataListBox list;
  for (auto v : values) list.Add(v);
  return list;
}
std::vector<std::int32_t> V(std::initializer_list<std::int32_t> values) { return values; }
}  // namespace

TEST(DataListBox, AddGetPutDeleteAndIndexOf) {
  DataListBox list;
  EXPECT_EQ(list.IndexOf(5), -1);
  EXPECT_EQ(list.Add(10), 0);
  EXPECT_EQ(list.Add(20), 1);
  EXPECT_EQ(list.Add(10), 2);
  EXPECT_EQ(list.Count(), 3);
  // With 10 stored at 0 and 2, the first match wins; once Put overwrites index 0, the same search
  // has to find index 2.
  EXPECT_EQ(list.IndexOf(10), 0);
  list.Put(0, -7);
  EXPECT_EQ(list.Get(0), -7);
  EXPECT_EQ(list.IndexOf(10), 2);
  list.Delete(1);
  EXPECT_EQ(list.Values(), V({-7, 10}));
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST(DataListBox, MoveSortAndRemove) {
  DataListBox list = ListOf({10, 20, 30});
  // The target index counts after the item is taken out: 10 leaves {20, 30} and then lands at
  // index 2, the end.
  list.Move(0, 2);
  EXPECT_EQ(list.Values(), V({20, 30, 10}));
  list.Move(2, 0);
  EXPECT_EQ(list.Values(), V({10, 20, 30}));

  list = ListOf({3, 1, 3, 2, 1});
  list.SortUnique();
  EXPECT_EQ(list.Values(), V({1, 2, 3}));

  list = ListOf({5, 1, 5, 5});
  list.RemoveValue(5);
  EXPECT_EQ(list.Values(), V({1}));

  // Both ends of the 32-bit range take part, because a comparison by subtraction would overflow
  // here. The lowest value is written as a difference since 2147483648 does not fit an int.
  list = ListOf({3, -2, 2147483647, 0, -2147483647 - 1});
  list.Sort();
  EXPECT_EQ(list.Values(), V({-2147483647 - 1, -2, 0, 3, 2147483647}));
}

TEST(DataListBox, IndexOutsideTheListIsAListError) {
  DataListBox list = ListOf({1, 2});
  try {
    list.Get(2);
    FAIL() << "no error";
  } catch (const EListError& e) {
    EXPECT_STREQ(e.what(), "リストのインデックスが範囲を超えています (2)");
  }
  EXPECT_THROW(list.Get(-1), EListError);
  EXPECT_THROW(list.Put(5, 0), EListError);
  EXPECT_THROW(list.Delete(2), EListError);
  EXPECT_THROW(list.Move(0, 2), EListError);
  EXPECT_THROW(list.Move(3, 0), EListError);
  EXPECT_EQ(list.Values(), V({1, 2}));  // nothing changed by the failed calls
}
