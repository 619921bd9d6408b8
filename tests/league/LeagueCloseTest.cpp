// The season close: ranks, the history, the payouts and the news; and the
// booking of a duel with the computer players' games.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <deque>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Fields.h"
#include "league/LeagueDuel.h"
#include "rewards/TextLines.h"

namespace pm {
namespace {

std::string Identity(const std::string& flag, const std::string& name, const std::string& year = "03") {
  if (flag == "10" || flag == "00") return flag + ",********************,**,**,****-****," + name;
  return flag + ",ABCDEFGHIJ0123456789," + year + ",01,小３-１組," + name;
}

std::string Line(int games, int wins, const std::string& identity) {
  return LeagueLine(games, wins, games - wins, SplitCommaText(identity));
}

class LeagueFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    DataStore().MarkerCheckOff = true;
    QDir().mkpath(dir.filePath("休み時間"));
    s.restTimeFolder = dir.path().toStdString() + "/休み時間/";
    s.playerName = "たろう";
    s.playerCode = "ABCDEFGHIJ0123456789";
    s.schoolYear = 3;
    s.classIndex = 1;
    cfg.comTeams = {"ゼウス", "アポロン", "アテナ"};
    cfg.leagueCost = 1000;
    cfg.prizes = {50000, 30000, 20000};
    cfg.specialPrizeGames = 10;
    cfg.specialPrizeRate = 0.5f;
  }
  std::string Path(const char* name) const { return s.restTimeFolder + name; }
  bool Exists(const char* name) const { return QFile::exists(QString::fromStdString(Path(name))); }
  void WriteLeague(const std::vector<std::string>& lines) {
    ASSERT_TRUE(WriteCryptFile(Path(kLeagueFileName), JoinRestTimeLines(lines)));
  }
  std::vector<std::vector<std::string>> Read(const char* name) {
    std::vector<std::vector<std::string>> out;
    if (!Exists(name)) return out;
    for (const std::string& l : SplitRestTimeLines(ReadCryptFile(Path(name))))
      out.push_back(SplitCommaText(l));
    return out;
  }
  std::vector<std::string> FindLine(const char* file, const std::string& name, bool registered,
                                    int nameField = 9, int flagField = 4) {
    for (auto& f : Read(file))
      if (IsParticipantLine(f, nameField, flagField, name, registered)) return f;
    return {};
  }
  std::vector<SeasonBonus> Close() {
    LeagueCloseContext c;
    c.state = &s;
    return CloseLeagueSeason(cfg, c);
  }
  std::vector<std::string> Pays(const std::vector<SeasonBonus>& b) {
    std::vector<std::string> out;
    for (const SeasonBonus& x : b)
      out.push_back(x.Name + "," + std::to_string(x.Rank) + "," + std::to_string(x.Points));
    return out;
  }
  std::string Talk() { return ReadRawFile(s.restTimeFolder + "ニュースせりふ.txt"); }

  QTemporaryDir dir;
  RestTimeState s;
  LeagueSettings cfg;
  MessageTestHook boxes;
};

TEST_F(LeagueFolder, NoLeagueFileOnlyTheAnnouncement) {
  EXPECT_TRUE(Close().empty());
  EXPECT_FALSE(Exists(kLeagueLastFileName));
  EXPECT_FALSE(Exists(kLeagueHistoryFileName));
  EXPECT_NE(Talk().find("始まってま～す"), std::string::npos);
}

TEST_F(LeagueFolder, EmptyFileCopiedDeletedNothingPaid) {
  WriteLeague({});
  EXPECT_TRUE(Close().empty());
  EXPECT_TRUE(Exists(kLeagueLastFileName));
  EXPECT_FALSE(Exists(kLeagueFileName));
  EXPECT_FALSE(Exists(kLeagueHistoryFileName));
  EXPECT_NE(Talk().find("新しいリーグ戦が"), std::string::npos);
}

TEST_F(LeagueFolder, RanksSharedOnTheWinRateAndPayouts) {
  // 0.75, 0.5, 0.5, 0.25 with 4 or 12 games; the pupil "はなこ" has no item line.
  WriteLeague({Line(12, 3, Identity("10", "アテナ")), Line(4, 2, Identity("10", "アポロン")),
               Line(12, 9, Identity("10", "ゼウス")), Line(12, 6, Identity("11", "はなこ", "05"))});
  WriteCryptFile(Path(kItemFileName), "");
  WriteCryptFile(Path(kItemTotalFileName), "");
  const std::vector<SeasonBonus> b = Close();
  EXPECT_EQ(Pays(b), (std::vector<std::string>{"ゼウス,1,62000", "はなこ,2,42000", "アポロン,2,34000"}));
  EXPECT_EQ(b[1].GradeName, "小５");
  EXPECT_EQ(b[0].GradeName, "一般");
  // History: counted seasons only with 10 games or more.
  const auto zeus = FindLine(kLeagueHistoryFileName, "ゼウス", false);
  ASSERT_EQ(zeus.size(), 17u);
  EXPECT_EQ(zeus[10], "00000001");
  EXPECT_EQ(zeus[15], "00000001");
  EXPECT_EQ(zeus[16], "000000000001");
  const auto apollo = FindLine(kLeagueHistoryFileName, "アポロン", false);
  EXPECT_EQ(apollo[11], "00000000");
  EXPECT_EQ(apollo[15], "00000000");
  const auto athena = FindLine(kLeagueHistoryFileName, "アテナ", false);
  EXPECT_EQ(athena[15], "00000001");
  EXPECT_EQ(athena[16], "000000000004");
  EXPECT_EQ(athena[13], "00000001");
  // The pupil is paid into his own lines, made from the league line.
  const auto hanako = FindLine(kItemFileName, "はなこ", true, 23, 18);
  ASSERT_EQ(hanako.size(), 24u);
  EXPECT_EQ(hanako[16], "0000042000");
  EXPECT_EQ(hanako[20], "05");
  EXPECT_EQ(FindLine(kItemTotalFileName, "はなこ", true, 23, 18).at(16), "0000042000");
  EXPECT_EQ(FindLine(kItemFileName, "ゼウス", false, 23, 18).at(16), "0000062000");
  EXPECT_FALSE(Exists(kLeagueFileName));
  EXPECT_NE(ReadRawFile(s.restTimeFolder + "ニュース.txt").find("リーグ戦で，2位に決定"), std::string::npos);
}

TEST_F(LeagueFolder, SpecialPrizeAtTheMinimumAndTheRateSetting) {
  cfg.specialPrizeRate = 0.3f;
  cfg.comTeams = {"A", "B", "C", "D", "E", "F", "G"};
  // Ranks 1-3 above; 4th at 0.33333 with 9 games (no prize); 5th at
  // exactly 10 games and 0.30000; 7th with 20 games adds to fields 15 and
  // 16 only.
  WriteLeague({Line(10, 9, Identity("10", "A")), Line(10, 8, Identity("10", "B")),
               Line(10, 7, Identity("10", "C")), Line(10, 3, Identity("10", "D")),
               Line(9, 3, Identity("10", "E")), Line(10, 2, Identity("10", "F")),
               Line(20, 1, Identity("10", "G"))});
  WriteCryptFile(Path(kItemFileName), "");
  const auto pays = Pays(Close());
  EXPECT_EQ(pays, (std::vector<std::string>{"A,1,60000", "B,2,40000", "C,3,30000", "D,5,10000"}));
  const auto g = FindLine(kLeagueHistoryFileName, "G", false);
  EXPECT_EQ(g[15], "00000001");
  EXPECT_EQ(g[16], "000000000007");
  for (int k = 10; k <= 14; ++k) EXPECT_EQ(g[k], "00000000");
}

TEST_F(LeagueFolder, HistoryAddsUpAndKeepsAComputerPlayerApartFromAPupilOfOneName) {
  WriteCryptFile(Path(kLeagueHistoryFileName),
                 JoinRestTimeLines({LeagueLine(10, 5, 5, SplitCommaText(Identity("11", "ゼウス"))) +
                                    ",00000001,00000000,00000000,00000000,00000000,00000001,000000000001"}));
  WriteLeague({Line(10, 10, Identity("10", "ゼウス")), Line(10, 0, Identity("01", "ゼウス"))});
  Close();
  const auto pupil = FindLine(kLeagueHistoryFileName, "ゼウス", true);
  EXPECT_EQ(pupil[1], "00000020");
  EXPECT_EQ(pupil[0], "0.25000");
  EXPECT_EQ(pupil[4], "01");  // the contest mark kept only when both lines have it
  EXPECT_EQ(pupil[11], "00000001");
  EXPECT_EQ(pupil[15], "00000002");
  EXPECT_EQ(pupil[16], "000000000003");
  const auto com = FindLine(kLeagueHistoryFileName, "ゼウス", false);
  EXPECT_EQ(com[1], "00000010");
  EXPECT_EQ(com[10], "00000001");
}

TEST_F(LeagueFolder, TheCurrentPlayerIsPaidThroughHisOwnPoints) {
  std::string own;
  for (int k = 0; k < 16; ++k) own += "0000000000,";
  own += "0000000500,0," + Identity("11", "たろう");
  WriteCryptFile(Path(kItemFileName), JoinRestTimeLines({own}));
  WriteCryptFile(Path(kItemTotalFileName), JoinRestTimeLines({own}));
  ResetRewardsForPlayer(s);
  LoadRestPoints(s);
  WriteLeague({Line(2, 2, Identity("11", "たろう"))});
  EXPECT_EQ(Pays(Close()), std::vector<std::string>{"たろう,1,52000"});
  EXPECT_EQ(s.fruits[kPointsField].Count, 52500);
  EXPECT_EQ(FindLine(kItemFileName, "たろう", true, 23, 18).at(16), "0000052500");
  EXPECT_EQ(FindLine(kItemTotalFileName, "たろう", true, 23, 18).at(16), "0000052500");
}

TEST_F(LeagueFolder, ANameWithABlankKeepsItsFields) {
  WriteLeague({LeagueLine(3, 3, 0, {"10", "********************", "**", "**", "****-****", "Big Zeus"})});
  Close();
  const auto h = FindLine(kLeagueHistoryFileName, "Big Zeus", false);
  ASSERT_EQ(h.size(), 17u);
  EXPECT_EQ(h[1], "00000003");
}

// --- booking --------------------------------------------------------------

struct ScriptedDraws {
  std::deque<int> values;
  std::vector<int> ranges;
  DrawBelow Fn() {
    return [this](int n) {
      ranges.push_back(n);
      EXPECT_FALSE(values.empty()) << "draw below " << n;
      if (values.empty()) return 0;
      const int v = values.front();
      values.pop_front();
      return v % n;
    };
  }
};

TEST_F(LeagueFolder, FirstDuelMakesTheFileAndComputerGames) {
  // Three computer players, N = 1: a draw below 100 each (the second sits
  // out), then the game draw below 53: won below 3 - k + 25.
  ScriptedDraws d{{50, 28, 5, 60, 25}};
  ASSERT_TRUE(RecordLeagueResult(s, cfg, 0x2001, 1, d.Fn(), false));
  EXPECT_EQ(d.ranges, (std::vector<int>{100, 53, 100, 100, 53}));
  const auto me = FindLine(kLeagueFileName, "たろう", true);
  EXPECT_EQ(me[0], "1.00000");
  EXPECT_EQ(me[1], "00000001");
  EXPECT_EQ(me[5], "ABCDEFGHIJ0123456789");
  EXPECT_EQ(FindLine(kLeagueFileName, "ゼウス", false).at(2), "00000000");  // 28 is not below 28
  EXPECT_TRUE(FindLine(kLeagueFileName, "アポロン", false).empty());
  EXPECT_EQ(FindLine(kLeagueFileName, "アテナ", false).at(2), "00000001");  // 25 is below 26
}

TEST_F(LeagueFolder, LossesSitOutsAndTheCap) {
  struct Case {
    int result;
    bool won;
  } cases[] = {{0x2001, true}, {0x2803, true}, {0x1001, false}, {0x0804, false}};
  for (const Case& c : cases) {
    QFile::remove(QString::fromStdString(Path(kLeagueFileName)));
    ScriptedDraws d{{99, 99, 99}};
    cfg.comTeams = {"ゼウス"};
    RecordLeagueResult(s, cfg, c.result, 1, d.Fn(), false);
    EXPECT_EQ(FindLine(kLeagueFileName, "たろう", true).at(2), c.won ? "00000001" : "00000000") << c.result;
  }
  // N = 3: a first draw below 2 that is not 0 sits out with no second draw.
  QFile::remove(QString::fromStdString(Path(kLeagueFileName)));
  ScriptedDraws three{{1, 0, 50, 10}};
  cfg.comTeams = {"ゼウス", "アポロン"};
  RecordLeagueResult(s, cfg, 0x2001, 3, three.Fn(), false);
  EXPECT_EQ(three.ranges, (std::vector<int>{2, 2, 100, 52}));
  // The cap: a computer player above 1.5 x G makes no game draw.
  WriteLeague({Line(2, 1, Identity("11", "たろう")), Line(4, 2, Identity("10", "ゼウス")),
               Line(3, 2, Identity("10", "アポロン"))});
  ScriptedDraws cap{{50, 50, 0}};
  RecordLeagueResult(s, cfg, 0x2001, 1, cap.Fn(), false);
  EXPECT_EQ(cap.ranges, (std::vector<int>{100, 100, 52}));
  EXPECT_EQ(FindLine(kLeagueFileName, "ゼウス", false).at(1), "00000004");
  EXPECT_EQ(FindLine(kLeagueFileName, "アポロン", false).at(1), "00000004");
}

TEST_F(LeagueFolder, ClosedSeasonGuardFlagsAndZeroLines) {
  ScriptedDraws none;
  cfg.comTeams.clear();
  EXPECT_FALSE(RecordLeagueResult(s, cfg, 0x2001, 1, none.Fn(), true));
  EXPECT_FALSE(Exists(kLeagueFileName));
  WriteLeague({Line(1, 1, Identity("13", "たろう")), "0.00000,0000,0000,0000," + Identity("11", "じろう"),
               Line(0, 0, Identity("11", "さぶろう"))});
  EXPECT_TRUE(RecordLeagueResult(s, cfg, 0x2001, 1, none.Fn(), true));
  EXPECT_EQ(FindLine(kLeagueFileName, "たろう", true).at(4), "01");
  s.contestState = 0;
  RecordLeagueResult(s, cfg, 0x2001, 1, none.Fn(), true);
  EXPECT_EQ(FindLine(kLeagueFileName, "たろう", true).at(4), "01");
  EXPECT_TRUE(FindLine(kLeagueFileName, "じろう", true).empty());
  EXPECT_FALSE(FindLine(kLeagueFileName, "さぶろう", true).empty());  // "00000000" stays
}

// --- the league button -----------------------------------------------------

TEST_F(LeagueFolder, DuelRefusalsCostAndRefund) {
  std::string own;
  for (int k = 0; k < 16; ++k) own += "0000000000,";
  own += "0000001000,0," + Identity("11", "たろう");
  WriteCryptFile(Path(kItemFileName), JoinRestTimeLines({own}));
  ResetRewardsForPlayer(s);
  cfg.comTeams.clear();
  LeagueDuelContext c;
  c.state = &s;
  c.cfg = cfg;
  int result = 2;
  c.openHub = [&](const games::GameHubRequest&) {
    games::GameHubAnswer a;
    a.ResultCode = result;
    return a;
  };
  LoadRestPoints(s);  // as the items page has read them
  ASSERT_EQ(s.fruits[kPointsField].Count, 1000);
  c.duelsToday = 19;
  LeagueDuelOutcome out = PlayLeagueDuel(c);
  EXPECT_EQ(out.request.CaptionSuffix, " ～ 本日20回目です。（最大20回まで）");
  EXPECT_EQ(s.fruits[kPointsField].Count, 1000);  // no game: the points come back
  EXPECT_EQ(c.duelsToday, 19);
  result = 0x2001;
  out = PlayLeagueDuel(c);
  EXPECT_TRUE(out.booked);
  EXPECT_EQ(s.fruits[kPointsField].Count, 0);
  EXPECT_EQ(FindLine(kItemFileName, "たろう", true, 23, 18).at(16), "0000000000");
  EXPECT_EQ(c.duelsToday, 20);
  out = PlayLeagueDuel(c);
  EXPECT_NE(out.refusal.find("ゲーム対決を20回実施"), std::string::npos);
  EXPECT_NE(out.refusal.find("ゲーム対決は20回です"), std::string::npos);
  c.duelsToday = 0;
  out = PlayLeagueDuel(c);
  EXPECT_EQ(out.refusal, "休み時間ポイントがたりません。\r\n\r\nリーグ戦を行うには，1000 pt以上が必要です。");
  c.cfg.bonusGames = false;
  EXPECT_EQ(PlayLeagueDuel(c).refusal, "現在，ボーナスゲームはできません。");
  EXPECT_EQ(boxes.texts().size(), 3u);
}

}  // namespace
}  // namespace pm
