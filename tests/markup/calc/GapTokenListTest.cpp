// The token list of the horizontal pass, which keeps a gap where the last
// token went in, against a plain vector doing the same insertions.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "markup/calc/GapTokenList.h"

namespace pm {
namespace {

TokenList Numbered(int n) {
  TokenList list(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    list[static_cast<std::size_t>(i)].Text = "t" + std::to_string(i);
    list[static_cast<std::size_t>(i)].Left = i;
  }
  return list;
}

void ExpectSame(const GapTokenList& gap, const TokenList& plain) {
  ASSERT_EQ(gap.size(), static_cast<int>(plain.size()));
  for (int i = 0; i < gap.size(); ++i) {
    ASSERT_EQ(gap[i].Text, plain[static_cast<std::size_t>(i)].Text) << "at " << i;
    ASSERT_EQ(gap[i].Left, plain[static_cast<std::size_t>(i)].Left) << "at " << i;
  }
}

// The pass's pattern and its odd cases: insertions a little behind a read
// position that moves on, now and then far behind it (a whole group moved
// to the next line), at the very start and at the very end, with tokens
// changed through the list between them, so that the gap moves both ways,
// fills up and grows again.
TEST(GapTokenList, InsertionsAndChangesMatchAPlainVector) {
  for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    const int n = static_cast<int>(random() % 300);
    TokenList plain = Numbered(n);
    TokenList source = plain;
    GapTokenList gap;
    gap.take(source);
    EXPECT_TRUE(source.empty());
    int cursor = 0;
    for (int step = 0; step < 400; ++step) {
      const int size = gap.size();
      cursor = std::min(size, cursor + static_cast<int>(random() % 12));
      int at = cursor - static_cast<int>(random() % 4);
      switch (random() % 10) {
        case 0:
          at = static_cast<int>(random() % (size + 1));  // anywhere
          break;
        case 1:
          at = 0;
          break;
        case 2:
          at = size;
          break;
        default:
          break;
      }
      at = std::clamp(at, 0, size);
      CalcToken token;
      token.Text = "b" + std::to_string(step);
      token.Left = -step;
      gap.insert(at, token);
      plain.insert(plain.begin() + at, token);
      // A change through the list lands on the same token as in the vector.
      const int changed = static_cast<int>(random() % static_cast<unsigned>(gap.size()));
      gap[changed].Left += 1000;
      plain[static_cast<std::size_t>(changed)].Left += 1000;
      ExpectSame(gap, plain);
    }
    TokenList back;
    gap.giveBack(back);
    ASSERT_EQ(back.size(), plain.size());
    for (std::size_t i = 0; i < back.size(); ++i) {
      EXPECT_EQ(back[i].Text, plain[i].Text);
      EXPECT_EQ(back[i].Left, plain[i].Left);
    }
    EXPECT_EQ(gap.size(), 0);
  }
}

TEST(GapTokenList, ListWithoutInsertionsComesBackAsItWas) {
  for (const int n : {0, 1, 50}) {
    TokenList list = Numbered(n);
    GapTokenList gap;
    gap.take(list);
    ASSERT_EQ(gap.size(), n);
    if (n > 0) gap[n - 1].Top = 7;
    gap.giveBack(list);
    ASSERT_EQ(static_cast<int>(list.size()), n);
    for (int i = 0; i < n; ++i) EXPECT_EQ(list[static_cast<std::size_t>(i)].Text, "t" + std::to_string(i));
    if (n > 0) {
      EXPECT_EQ(list.back().Top, 7);
    }
  }
}

}  // namespace
}  // namespace pm
