/*
 * Builds remark lists with MakeMascotRemarks and checks their lines by index. A radar pair and a
 * next-step pair come first; pairs for rare items held, or pairs from a talk file with the newest
 * first, follow them. Facts gives the starting values, and the later tests add holders or a talk
 * file before building the list.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "foundation/datastore/DataFileStore.h"
#include "rewards/ItemAward.h"
#include "trip/MascotRemarks.h"

namespace pm {
namespace {

MascotRemarkFacts Facts(int radars, int code, std::int64_t points) {
  MascotRemarkFacts f;
  f.radars = radars;
  f.code = code;
  f.points = points;
  f.itemWeights = MakeItemTables(kDefaultItemWeightText, kDefaultItemValueText).weights;
  return f;
}

std::vector<std::string> FirstTwoPairs(const MascotRemarkFacts& f) {
  std::vector<std::string> l = MakeMascotRemarks(f);
  // Cuts the list after the radar pair and the next-step pair.
  l.resize(4);
  return l;
}

TEST(MascotRemarks, RadarsAndTheNextStepByCodeAndPoints) {
  using V = std::vector<std::string>;
  // Codes 913 and 916 lead to the digging lines, 910 and 917 to the next place. With 4999 points
  // the mascot only wishes, with 5000 it says it can be done.
  EXPECT_EQ(FirstTwoPairs(Facts(0, 913, 4999)),
            (V{"レーダーが", "ありませ～ん", "宝物の発掘，", "できるかな？"}));
  EXPECT_EQ(FirstTwoPairs(Facts(3, 916, 5000)),
            (V{"レーダーが", "ピンチです～", "宝物の発掘が", "できますよー"}));
  EXPECT_EQ(FirstTwoPairs(Facts(4, 917, 4999)),
            (V{"レーダーの準備を", "しておこうかな", "次の旅行地に", "行きたいなぁ"}));
  EXPECT_EQ(FirstTwoPairs(Facts(10, 910, 5000)),
            (V{"レーダーの準備は", "バッチリで～す！", "次の旅行地に", "行けま～す"}));
  EXPECT_EQ(MakeMascotRemarks(Facts(0, 930, 0)).size(), 4u);  // nobody holds anything, no talk file
}

TEST(MascotRemarks, RareItemsOnlyWhileTheWeightsKeepThemRare) {
  MascotRemarkFacts f = Facts(5, 930, 0);
  f.holders[8] = 1;
  f.holders[9] = 2;
  f.holders[12] = 1;  // straight 7
  const std::vector<std::string> rare = MakeMascotRemarks(f);
  ASSERT_EQ(rare.size(), 10u);
  EXPECT_EQ(rare[4], "9番アイテムを");
  EXPECT_EQ(rare[6], "すごー！最終アイテム");
  EXPECT_EQ(rare[8], "驚きー！ストレート7");
  // Item 9 weighing 11: its cumulative 12 is above 0.001 of the total.
  f.itemWeights = MakeItemTables("2000,2000,2000,2000,1500,1000,500,200,11,1", kDefaultItemValueText).weights;
  // The weights add up to 11212, so a thousandth is about 11.2 and 11 + 1 = 12 lies above it. Item
  // 9 loses its pair and the final item moves up to index 4.
  const std::vector<std::string> common = MakeMascotRemarks(f);
  ASSERT_EQ(common.size(), 8u);
  EXPECT_EQ(common[4], "すごー！最終アイテム");
}

TEST(MascotRemarks, TheNewestTalkPairsUntilTheListPassesFortyOneLines) {
  QTemporaryDir dir;
  DataStore().MarkerCheckOff = true;
  MascotRemarkFacts f = Facts(0, 930, 0);
  f.newsTalkPath = dir.path().toStdString() + "/ニュースせりふ.txt";
  std::string text;
  for (int i = 0; i < 60; ++i) text += "せりふ" + std::to_string(i) + "\r\n";
  ASSERT_TRUE(WriteRawFile(f.newsTalkPath, text));
  const std::vector<std::string> l = MakeMascotRemarks(f);
  ASSERT_EQ(l.size(), 42u);  // 4 + 19 pairs
  EXPECT_EQ(l[4], "せりふ58");
  EXPECT_EQ(l[5], "せりふ59");
  EXPECT_EQ(l[41], "せりふ23");

  // A damaged file with a last line without partner: the line is left out.
  ASSERT_TRUE(WriteRawFile(f.newsTalkPath, "A1\r\nA2\r\nB1\r\nB2\r\nC1\r\n"));
  const std::vector<std::string> odd = MakeMascotRemarks(f);
  EXPECT_EQ(odd, (std::vector<std::string>{"レーダーが", "ありませ～ん", "次の旅行地に", "行きたいなぁ", "B1",
                                           "B2", "A1", "A2"}));
}

}  // namespace
}  // namespace pm
