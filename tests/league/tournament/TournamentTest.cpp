// The mini tournament: the start's refusals, the seats, the prizes, the
// rounds with scripted draws, the places, the history and the payouts.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <deque>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Fields.h"
#include "league/tournament/TournamentPicture.h"
#include "rewards/TextLines.h"

namespace pm {
namespace {

constexpr int kWon = 0x2001;
constexpr int kLost = 0x1001;

class Tournament : public ::testing::Test {
 protected:
  void SetUp() override {
    DataStore().MarkerCheckOff = true;
    QDir().mkpath(dir.filePath("休み時間"));
    s.restTimeFolder = dir.path().toStdString() + "/休み時間/";
    s.playerName = "たろう";
    s.playerCode = "ABCDEFGHIJ0123456789";
    s.schoolYear = 4;
    s.classIndex = 1;
    s.contestState = 2;
    s.fruits[kPointsField].Count = 100000;
    s.fruits[kPointsField].Total = 100000;
    // The item file, so that the computer players' prizes find a home.
    ASSERT_TRUE(WriteCryptFile(s.restTimeFolder + "アイテム.txt", ""));
    c.state = &s;
    c.cfg.comTeams = {"C0", "C1", "C2", "C3", "C4", "C5", "C6", "C7"};
    c.cfg.duelsPerDay = 20;
    c.cfg.tournamentMinEntry = 5000;
    c.draw = [this](int n) {
      if (draws.empty()) {
        ADD_FAILURE() << "draws exhausted (n = " << n << ")";
        return 0;
      }
      const int v = draws.front();
      draws.pop_front();
      return v % n;
    };
  }
  // Shuffle draws that leave the list as it is, the player in seat `seat`
  // and the prize draw d.
  void Seats(int seat, int d) {
    for (int i = 0; i < static_cast<int>(c.cfg.comTeams.size()); ++i) draws.push_back(i);
    draws.push_back(seat);
    draws.push_back(d);
  }
  std::vector<std::string> History(const std::string& name, bool registered) {
    for (const std::string& l :
         SplitRestTimeLines(ReadCryptFile(s.restTimeFolder + kTournamentHistoryFileName))) {
      const std::vector<std::string> f = SplitCommaText(l);
      if (IsParticipantLine(f, kLgName, kLgFlag, name, registered)) return f;
    }
    return {};
  }
  // Games, wins, losses, the five place counts, entries, sum.
  std::vector<std::int64_t> Counts(const std::string& name, bool registered) {
    const std::vector<std::string> f = History(name, registered);
    std::vector<std::int64_t> out;
    if (f.size() < 17) return out;
    for (int i : {1, 2, 3, 10, 11, 12, 13, 14, 15, 16})
      out.push_back(FieldNumber(f[static_cast<std::size_t>(i)]));
    return out;
  }

  QTemporaryDir dir;
  RestTimeState s;
  TournamentContext c;
  TournamentState t;
  std::deque<int> draws;
  MessageTestHook boxes;
};

TEST_F(Tournament, StartRefusalsLeaveThePointsAlone) {
  struct Case {
    const char* what;
    std::function<void(TournamentContext&)> set;
    std::int64_t entry;
    std::string box;
  };
  const Case cases[] = {
      {"no bonus games", [](TournamentContext& x) { x.cfg.bonusGames = false; }, 5000, kNoBonusGames},
      {"two duels left", [](TournamentContext& x) { x.duelsToday = 18; }, 5000,
       "実行できるゲーム対決の回数がたりません。\r\n\r\nトーナメント戦では，ゲーム対決が最大3回必要ですが，\r\n今日はあと2回しかゲーム対決をすることできないので，\r\nトーナメント戦を実施することはできません。\r\n（１日に行えるゲーム対決は20回です。）"},
      {"below the minimum", [](TournamentContext&) {}, 4999,
       "出場ポイントがたりません。\r\n\r\nトーナメントを開始するには，5000 ポイント以上が必要です。"},
      {"above the points", [](TournamentContext&) {}, 100001,
       "休み時間ポイントがたりません。\r\n\r\n出場ポイントを，休み時間ポイントより少なくして下さい。"},
      {"six computer players", [](TournamentContext& x) { x.cfg.comTeams.resize(6); }, 5000,
       kTooFewComputerPlayers},
  };
  for (const Case& k : cases) {
    TournamentContext saved = c;
    k.set(c);
    boxes.clear();
    const TournamentStart start = StartTournament(t, c, k.entry);
    EXPECT_FALSE(start.started) << k.what;
    EXPECT_EQ(start.refusal, k.box) << k.what;
    ASSERT_EQ(boxes.texts().size(), 1u) << k.what;
    EXPECT_EQ(s.fruits[kPointsField].Count, 100000) << k.what;
    EXPECT_EQ(t.TournamentRound, 0) << k.what;
    c = saved;
  }
  // A running tournament: the information box.
  t.TournamentRound = 2;
  const TournamentStart start = StartTournament(t, c, 5000);
  EXPECT_TRUE(start.running);
  EXPECT_FALSE(start.warning);
  EXPECT_EQ(start.refusal, kTournamentRunning);
}

TEST_F(Tournament, ThreeDuelsLeftStartsAndTheEntryIsTaken) {
  c.duelsToday = 17;
  Seats(3, 0);
  const TournamentStart start = StartTournament(t, c, 5000);
  ASSERT_TRUE(start.started);
  EXPECT_EQ(s.fruits[kPointsField].Count, 95000);
  EXPECT_EQ(t.TournamentRound, 1);
  EXPECT_EQ(t.Seats[3].Name, "たろう");
  EXPECT_EQ(t.Seats[3].Id, 0);
  // Eight computer players: seat s takes list[s], the player's replaces one.
  EXPECT_EQ(t.Seats[0].Name, "C0");
  EXPECT_EQ(t.Seats[0].Id, 1);
  EXPECT_EQ(t.Seats[4].Name, "C4");
  EXPECT_EQ(PrizeText(t), "今回ボーナス　1位=10000pt，2位=7500pt，3位=5500pt");
}

TEST_F(Tournament, PrizesFollowTheEntryAndTheDrawIn64Bits) {
  struct Case {
    std::int64_t entry;
    int d;
    std::array<std::int64_t, 3> prizes;
  };
  const Case cases[] = {{5000, 0, {10000, 7500, 5500}},
                        {5000, 10, {15000, 12500, 10500}},
                        {9, 4, {0, 0, 0}},
                        {2000000000, 10, {6000000000, 5000000000, 4200000000}}};
  c.cfg.tournamentMinEntry = 0;
  for (const Case& k : cases) {
    s.fruits[kPointsField].Count = 2000000000;
    t = TournamentState{};
    draws.clear();
    Seats(0, k.d);
    ASSERT_TRUE(StartTournament(t, c, k.entry).started);
    EXPECT_EQ(t.TournamentPrizes, k.prizes) << k.entry;
  }
}

TEST_F(Tournament, SevenComputerPlayersFillTheOtherSeats) {
  c.cfg.comTeams.resize(7);
  Seats(2, 0);
  ASSERT_TRUE(StartTournament(t, c, 5000).started);
  std::vector<std::string> names;
  for (const TournamentSeat& seat : t.Seats) names.push_back(seat.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"C0", "C1", "たろう", "C2", "C3", "C4", "C5", "C6"}));
  EXPECT_EQ(t.Seats[3].Id, 3);
  EXPECT_TRUE(draws.empty());
}

TEST_F(Tournament, AllThreeRoundsWonIsFirstPlace) {
  Seats(0, 0);
  ASSERT_TRUE(StartTournament(t, c, 5000).started);
  // Round 1: the three computer pairs (the first seat wins with a draw of 0).
  draws.insert(draws.end(), {0, 0, 0});
  EXPECT_FALSE(PlayTournamentRound(t, c, kWon));
  EXPECT_EQ(t.TournamentRound, 2);
  // Round 2: the other half's pair.
  draws.push_back(0);
  EXPECT_FALSE(PlayTournamentRound(t, c, kWon));
  // The final: no draw; third and fourth among seats 2 and 6 (a draw of 2
  // again for fourth is refused), then the computer prizes of places 2, 3.
  draws.insert(draws.end(), {5, 2, 2, 6, 0, 0});
  EXPECT_TRUE(PlayTournamentRound(t, c, kWon));
  EXPECT_TRUE(draws.empty());
  EXPECT_EQ(t.TournamentRound, 4);
  EXPECT_EQ(t.PlacedSeats, (std::array<int, 4>{0, 4, 2, 6}));
  EXPECT_EQ(Counts("たろう", true), (std::vector<std::int64_t>{3, 3, 0, 1, 0, 0, 0, 0, 1, 1}));
  EXPECT_EQ(Counts("C4", false), (std::vector<std::int64_t>{3, 2, 1, 0, 1, 0, 0, 0, 1, 2}));
  EXPECT_EQ(Counts("C6", false), (std::vector<std::int64_t>{2, 1, 1, 0, 0, 0, 1, 0, 1, 4}));
  EXPECT_EQ(Counts("C1", false), (std::vector<std::int64_t>{1, 0, 1, 0, 0, 0, 0, 1, 1, 5}));
  EXPECT_EQ(s.fruits[kPointsField].Count, 95000 + 10000);
  EXPECT_EQ(s.fruits[kPointsField].Total, 100000 + 10000);
  EXPECT_EQ(GetRestPoints(s, "C4"), 7500);
  EXPECT_EQ(GetRestPoints(s, "C2"), 5500);
  // The news of place 1 names the player.
  const std::string news = ReadRawFile(s.restTimeFolder + "ニュース.txt");
  EXPECT_NE(news.find("トーナメント戦で1位を獲得"), std::string::npos);
}

TEST_F(Tournament, ALossInRoundOneDecidesTheRestAtOnce) {
  Seats(1, 0);
  ASSERT_TRUE(StartTournament(t, c, 5000).started);
  // Round 1: pairs 1-3; round 2: both halves; the final; third and fourth;
  // the prizes of the three computer places (N = 3: one of them paid).
  draws.insert(draws.end(), {0, 0, 0, /*r2*/ 0, 0, /*r3*/ 0, /*3rd, 4th*/ 2, 6, /*prizes*/ 0, 1, 2});
  c.connectedPCs = [] { return 3; };
  EXPECT_TRUE(PlayTournamentRound(t, c, kLost));
  EXPECT_TRUE(draws.empty());
  EXPECT_EQ(t.Seats[0].Won[0], true);
  EXPECT_EQ(PlaceOfSeat(t, 1), 5);
  EXPECT_EQ(Counts("たろう", true), (std::vector<std::int64_t>{1, 0, 1, 0, 0, 0, 0, 1, 1, 5}));
  EXPECT_EQ(s.fruits[kPointsField].Count, 95000);
  // Places 1 (seat 0), 2 (seat 4), 3 (seat 2): only the draw of 0 pays.
  EXPECT_EQ(t.PlacedSeats, (std::array<int, 4>{0, 4, 2, 6}));
  EXPECT_EQ(GetRestPoints(s, "C0"), 10000);
  EXPECT_LE(GetRestPoints(s, "C4"), 0);
  EXPECT_LE(GetRestPoints(s, "C2"), 0);
}

TEST_F(Tournament, TheSemiFinalLostIsThirdOrFourth) {
  Seats(0, 0);
  ASSERT_TRUE(StartTournament(t, c, 5000).started);
  draws.insert(draws.end(), {0, 0, 0});
  EXPECT_FALSE(PlayTournamentRound(t, c, kWon));
  // Round 2 lost: the other half, the final between computers; third: 3
  // (no round-1 win) is drawn again, then 0; fourth 6; the prizes.
  draws.insert(draws.end(), {0, /*final*/ 0, /*3rd*/ 3, 0, /*4th*/ 6, /*prizes*/ 0, 0});
  EXPECT_TRUE(PlayTournamentRound(t, c, kLost));
  EXPECT_TRUE(draws.empty());
  EXPECT_EQ(t.PlacedSeats, (std::array<int, 4>{2, 4, 0, 6}));
  EXPECT_EQ(Counts("たろう", true), (std::vector<std::int64_t>{2, 1, 1, 0, 0, 1, 0, 0, 1, 3}));
  EXPECT_EQ(s.fruits[kPointsField].Count, 95000 + 5500);
}

TEST_F(Tournament, TheFinalLostIsSecondAndHistoryLinesAddUp) {
  // An earlier tournament of the player and of C4.
  const std::string old =
      "1.00000,00000003,00000003,00000000,01,ABCDEFGHIJ0123456789,04,01,小４-１組,たろう,00000001,00000000,00000000,00000000,00000000,00000001,000000000001";
  ASSERT_TRUE(WriteCryptFile(s.restTimeFolder + kTournamentHistoryFileName, JoinRestTimeLines({old})));
  Seats(0, 0);
  ASSERT_TRUE(StartTournament(t, c, 5000).started);
  draws.insert(draws.end(), {0, 0, 0});
  PlayTournamentRound(t, c, kWon);
  draws.push_back(0);
  PlayTournamentRound(t, c, kWon);
  draws.insert(draws.end(), {2, 6, /*prizes 1, 3*/ 0, 0});
  EXPECT_TRUE(PlayTournamentRound(t, c, kLost));
  EXPECT_EQ(t.PlacedSeats[0], 4);
  EXPECT_EQ(t.PlacedSeats[1], 0);
  EXPECT_EQ(Counts("たろう", true), (std::vector<std::int64_t>{6, 5, 1, 1, 1, 0, 0, 0, 2, 3}));
  EXPECT_EQ(History("たろう", true)[0], "0.83333");
  EXPECT_EQ(s.fruits[kPointsField].Count, 95000 + 7500);
}

TEST_F(Tournament, AVanishedHistoryBooksNothing) {
  Seats(0, 0);
  ASSERT_TRUE(StartTournament(t, c, 5000).started);
  c.ownLineShown = true;
  draws.insert(draws.end(), {0, 0, 0, 0, 0, 0, 2, 6});
  EXPECT_TRUE(PlayTournamentRound(t, c, kLost));
  EXPECT_TRUE(History("たろう", true).empty());
  EXPECT_EQ(s.fruits[kPointsField].Count, 95000);
}

TEST_F(Tournament, TheBracketShowsPathsPlacesAndMedals) {
  Seats(0, 0);
  ASSERT_TRUE(StartTournament(t, c, 5000).started);
  QImage bitmap(kBracketWidth, kBracketHeight, QImage::Format_RGB32);
  BracketStyle style;
  DrawEmptyBracket(bitmap, t, style);
  EXPECT_EQ(bitmap.pixelColor(100, 26), QColor(Qt::black));
  draws.insert(draws.end(), {0, 0, 0, 0, 0, 0, 2, 6, 0, 0, 0});
  PlayTournamentRound(t, c, kLost);
  for (int round : t.decidedRounds) DrawBracketWinners(bitmap, t, round, 0, QColor(255, 0, 0), 4, 7, style);
  // Seat 1 (C1) beat the player: its line from P3 to P2 is red.
  EXPECT_EQ(bitmap.pixelColor(150, 56), QColor(255, 0, 0));
  EXPECT_EQ(bitmap.pixelColor(150, 26), QColor(Qt::black));
  QImage shown = bitmap.copy();
  int steps = 0;
  std::function<int(int)> none = [](int) { return 0; };
  while (!TournamentAnimationStep(shown, bitmap, t, steps, style, none)) ++steps;
  EXPECT_EQ(steps, 4);
  // The gold medal stands at seat 1's row.
  const QImage gold = TournamentMedal(0);
  EXPECT_EQ(shown.pixelColor(7 + 11, 14 + 30 * 1 + 13), gold.pixelColor(11, 13));
}

}  // namespace
}  // namespace pm
