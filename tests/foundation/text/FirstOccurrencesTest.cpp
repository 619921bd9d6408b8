/*
 * Checks a finder built once from a whole list of names against a plain search for each name, over
 * seeded random texts, and then the empty cases. One result vector goes into call after call, so
 * the checks also need Find to replace whatever an earlier call left there.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "foundation/text/FirstOccurrences.h"

using namespace pm;

namespace {

// Names that overlap, nest and repeat each other, found in one walk: every
// first place is the one a search for that name alone gives.
TEST(FirstOccurrenceFinder, SameAsASearchForEachName) {
  const std::vector<std::string> pieces = {"a", "b", "ab", "{", ",", "\xE3\x81\x82", "\\", "."};
  std::mt19937 rng(7);
  auto randomText = [&](std::size_t pieceCount) {
    std::string s;
    for (std::size_t i = 0; i < pieceCount; ++i) s += pieces[rng() % pieces.size()];
    return s;
  };
  for (int round = 0; round < 40; ++round) {
    std::vector<std::string> names;
    for (int i = 0; i < 60; ++i) names.push_back(randomText(rng() % 6));  // some empty, some repeated
    // Guarantees at least one repeated name; both entries must get the same answer.
    names.push_back(names.front());
    const FirstOccurrenceFinder finder(names);
    std::vector<std::size_t> first;
    for (int t = 0; t < 20; ++t) {
      const std::string text = randomText(rng() % 80);
      finder.Find(text, first);
      ASSERT_EQ(first.size(), names.size());
      for (std::size_t i = 0; i < names.size(); ++i) {
        // text.find of an empty name would give 0, but the finder reports an empty name as not
        // found.
        const std::size_t expected =
            names[i].empty() ? FirstOccurrenceFinder::kNotFound : text.find(names[i]);
        ASSERT_EQ(first[i], expected) << "name \"" << names[i] << "\" in \"" << text << "\"";
      }
    }
  }
}

TEST(FirstOccurrenceFinder, NoNamesAndEmptyText) {
  // Starts with two stale values, so an empty result shows they were dropped.
  std::vector<std::size_t> first{1, 2};
  FirstOccurrenceFinder({}).Find("text", first);
  EXPECT_TRUE(first.empty());
  FirstOccurrenceFinder({"x", ""}).Find("", first);
  EXPECT_EQ(first,
            (std::vector<std::size_t>{FirstOccurrenceFinder::kNotFound, FirstOccurrenceFinder::kNotFound}));
}

}  // namespace
