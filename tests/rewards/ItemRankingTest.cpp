/*
 * Ranks players by one field of their stored lines and checks the rows, labels, paging and the
 * player's own position. Put writes the item file or the cumulative file, and Rank calls RankItems
 * on a state that lives for the whole test. Pages therefore carry over from one call to the next,
 * and the order of the calls matters.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "RewardsTestSupport.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "rewards/ItemRanking.h"
#include "rewards/TextLines.h"

namespace pm {
namespace {

using test::kStars;

// A line with `value` in field `kind` (others 0) and the name.
std::string Line(int kind, const std::string& value, const std::string& name, bool registered) {
  // The value is text, so a test can store something that is not a number, such as abc.
  std::string l;
  for (int k = 0; k < 17; ++k) l += (k == kind ? value : std::string("0000000000")) + ",";
  l += "0,";
  l += registered ? "01,CODE0000000000000001,03,01,小３-１組," : "00," + kStars + ",**,**,****-****,";
  return l + name;
}

class Ranking : public ::testing::Test {
 protected:
  void SetUp() override {
    DataStore().MarkerCheckOff = true;
    s.restTimeFolder = dir.path().toStdString() + "/";
    s.playerName = "はなこ";
  }
  // Resetting the ages makes the next ranking read the new lines instead of keeping those of an
  // earlier Put.
  void Put(const std::vector<std::string>& lines, bool total = false) {
    ASSERT_TRUE(WriteCryptFile(s.restTimeFolder + (total ? kItemTotalFileName : kItemFileName),
                               JoinRestTimeLines(lines)));
    r.age = {-2, -2};
  }
  // step moves relative to the remembered page; 0 stays on it.
  ItemRankingPage Rank(int kind, int step, int pageSize = 100, bool total = false) {
    return RankItems(r, s, tables, pageSize, total, kind, step);
  }
  QTemporaryDir dir;
  RestTimeState s;
  ItemRankingState r;
  ItemTables tables;
  MessageTestHook hook;
};

TEST_F(Ranking, KindsAndPointsLargestFirst) {
  Put({Line(16, "0000000500", "ゼウス", false), Line(16, "0000001200", "はなこ", true),
       Line(16, "0000000000", "アテナ", false), Line(16, "abc", "ヘラ", false),
       Line(3, "0000000007", "たろう", true), Line(16, "0000000500", "アポロン", false), "1,2,3"});
  // Zero, abc and the short line get no row, and the two players with 500 keep their order in the
  // file.
  ItemRankingPage p = Rank(16, 0);
  EXPECT_EQ(p.rows, (std::vector<std::string>{"1200pt はなこ", "500pt ゼウス", "500pt アポロン"}));
  EXPECT_EQ(r.views[0].ownPage, 0);
  EXPECT_EQ(r.views[0].ownIndex, 0);
  EXPECT_EQ(p.label, "休み時間ポイント");
  EXPECT_EQ(p.si + "/" + p.bo, "- - -/- - -");
  p = Rank(3, 0);
  EXPECT_EQ(p.rows, std::vector<std::string>{"7個 たろう"});
  EXPECT_EQ(r.views[0].ownIndex, -1);
  EXPECT_EQ(p.label, "4番ｱｲﾃﾑ (10pt)");
  // By the default weights this kind has 2000 of 11211, which is 0.17840 or 1784 in 10000 after
  // rounding.
  EXPECT_EQ(p.si + "/" + p.bo, "1784/10000");
  EXPECT_EQ(Rank(8, 0).label, "9番ｱｲﾃﾑ (10000pt)");
  EXPECT_EQ(Rank(9, 0).label, "最終ｱｲﾃﾑ (100000pt)");
  EXPECT_EQ(Rank(12, 0).label, "ｽﾄﾚｰﾄ7 (50000pt)");
  // The player's points are filled in although the last ranking was for another kind.
  EXPECT_EQ(s.fruits[16].Count, 1200);
  // The line of three fields is damaged: the file is reported once,
  // however often the page ranks it.
  EXPECT_EQ(hook.texts(), std::vector<std::string>{DamagedFileMessage(s.restTimeFolder + kItemFileName)});
}

TEST_F(Ranking, PagesAndMyPosition) {
  std::vector<std::string> lines;
  for (int i = 0; i < 250; ++i) {
    char v[16];
    std::snprintf(v, sizeof v, "%.10d", 1000 - i);
    lines.push_back(Line(16, v, i == 150 ? "はなこ" : "p" + std::to_string(i), i == 150));
  }
  Put(lines);
  EXPECT_EQ(Rank(16, 0).page, 0);
  EXPECT_EQ(Rank(16, 1).page, 1);
  ItemRankingPage p = Rank(16, 1);
  EXPECT_EQ(p.page, 2);
  EXPECT_EQ(p.rows.size(), 50u);
  EXPECT_EQ(Rank(16, 1).page, 2);   // past the last page
  EXPECT_EQ(Rank(16, -5).page, 0);  // below page 0
  r.myPosition = true;
  p = Rank(16, 0);
  EXPECT_EQ(p.page, 1);
  EXPECT_EQ(p.selectLine, 50);
  EXPECT_EQ(r.views[0].selectedName, "はなこ");
  // 100 players: page 1 exists and is empty.
  lines.resize(100);
  // The last page is 100 / 100 = 1, so 1 + 3 is cut back to 1, where no rows are left.
  Put(lines);
  r.myPosition = false;
  p = Rank(16, 3);
  EXPECT_EQ(p.page, 1);
  EXPECT_TRUE(p.rows.empty());
  // My position without a line keeps the remembered page.
  r.myPosition = true;
  EXPECT_EQ(Rank(16, 0).page, 1);
}

TEST_F(Ranking, HoldersAndTheCumulativeView) {
  Put({Line(2, "0000000003", "ゼウス", false), Line(2, "0000000001", "はなこ", true)}, true);
  ItemRankingPage p = Rank(2, 0, 100, true);
  EXPECT_EQ(p.rows, (std::vector<std::string>{"3個 ゼウス", "1個 はなこ"}));
  // Holders counts the players with a value above zero; Total is the player's own cumulative
  // count.
  EXPECT_EQ(s.fruits[2].Holders, 2);
  EXPECT_EQ(s.fruits[2].Total, 1);
  EXPECT_EQ(s.fruits[5].Holders, 0);
  EXPECT_TRUE(Rank(2, 0).rows.empty());  // no item file
}

}  // namespace
}  // namespace pm
