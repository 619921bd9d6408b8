// The league table's rows from game record lines.
#include <gtest/gtest.h>

#include <cstdio>

#include "rewards/leaguetable/GameTable.h"

using namespace pm;

namespace {

// The digits field: the values as "%.8d" followed by three unused pieces.
std::string Digits(std::initializer_list<long long> values) {
  std::string out;
  char buf[16];
  for (long long v : values) {
    std::snprintf(buf, sizeof buf, "%.8lld", v);
    out += buf;
  }
  return out + "000000000000000000000000";
}

// One block of seven fields.
std::string Block(int games, int wins, int losses, int best, const std::string& digits) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%1.3f,%.8d,%.8d,%.4d,%.4d,%.8d,", games ? double(wins) / games : 0.0, games,
                wins, best, 0, 99999999 - losses);
  return buf + (digits.empty() ? std::string("\"\"") : digits);
}

struct Player {
  std::string name;
  int games = 10, wins = 5, losses = 5, best = 2;
  std::string digits = Digits({0});
  int year = 3, klass = 1;
  int handGames = -1;  // -1: as many as all games; the automatic block has none
};

std::string Line(const Player& p) {
  const int hand = p.handGames < 0 ? p.games : p.handGames;
  char tail[96];
  std::snprintf(tail, sizeof tail, ",\"2026/06/05 10:00\",た,%s,%.2d,%.2d,0", p.name.c_str(), p.year,
                p.klass);
  return Block(p.games, p.wins, p.losses, p.best, p.digits) + "," +
         Block(hand, hand ? p.wins : 0, hand ? p.losses : 0, p.best, hand ? p.digits : "") + "," +
         Block(p.games - hand, 0, p.games - hand, 0, p.games - hand ? p.digits : "") + tail;
}

GameTableResult Build(const std::vector<Player>& players, GameTableQuery q, int step = 0,
                      GameTableState* keep = nullptr) {
  GameTableState local;
  GameTableState& s = keep ? *keep : local;
  if (s.lines.empty())
    for (const Player& p : players) s.lines.push_back(Line(p));
  return BuildGameRows(s, q, step);
}

std::vector<std::string> Names(const GameTableResult& r) {
  std::vector<std::string> out;
  for (const auto& row : r.rows) out.push_back(row[1]);
  return out;
}

}  // namespace

TEST(GameTable, TitlesSortColumnsAndFileName) {
  EXPECT_EQ(GameTableSortColumns(0), (std::vector<std::string>{"勝率", "勝ち数", "最高連勝", "得点", "得失差",
                                                               "シュート成功率", "セーブ率"}));
  EXPECT_EQ(GameTableSortColumns(8).size(), 7u);
  EXPECT_EQ(GameRecordFileName(3, 2), "GAME04_2.txt");
  EXPECT_EQ(GameRecordFileName(8, 0), "GAME09_0.txt");
  EXPECT_EQ(GameRecordFileName(6, 10), "GAME07_a.txt");
}

TEST(GameTable, StatisticsColumnsOfEveryKind) {
  struct Case {
    int kind;
    std::string digits;
    long long games, wins;
    std::vector<std::string> columns;
  } cases[] = {
      // ＰＫ: goals 6, against 2, 6 of 10 shots, no shot faced.
      {0, Digits({6, 0, 0, 0, 10, 0, 2}), 4, 2, {"       6", "       4", "60.0", "0.0"}},
      // かくれんぼ: no win, action 3.
      {1, Digits({8, 4, 0, 1, 2, 6, 0}), 4, 0, {"2.00", "0.0", "50.0", "25.0", "3.0"}},
      // かけっこ: bests carry 10,000,000.
      {2, Digits({10000012, 10000007, 20, 40, 1}), 4, 2, {"      12", "       7", "5.0", "50.0", "       1"}},
      // ゴルフ: holes won but never a first putt.
      {3, Digits({6, 0, 12, 0, 0, 0, 2, 0, 0}), 2, 1, {"3.00", "2.00", "2.00", "0.0", "       0"}},
      {4,
       Digits({1, 1, 1, 1, 0, 8, 2, 4, 4, 4, 30, 10}),
       2,
       1,
       {"10.00", "50.0", "25.0", "25.0", "25.0", "50.0"}},
      {5, Digits({10, 4, 2, 0, 1}), 2, 1, {"5.00", "2.00", "1.00", "50.0"}},
      // 野球: shutouts 3, no-hitters 1, perfect games 3 in the bits of d15.
      {6,
       Digits({0, 0, 3, 10, 2, 4, 1, 4, 5, 10, 6, 0, 10000009, 1, 10000002, 107}),
       3,
       2,
       {"       9", "       2", "0.300", "0.250", "0.500", "2.00", "50.0", "  1", "  3", " 1", " 3"}},
      {7,
       Digits({5, 10, 2, 1, 4, 2, 2, 1, 0, 3, 0, 2, 10000004}),
       2,
       1,
       {"       2", "       4", "2.50", "1.50", "50.0", "50.0", "50.0", "50.0", "1.00"}},
      {8, Digits({1, 2, 1, 0}), 4, 3, {"25.0", "50.0", "25.0", "0.0"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GameStatisticsColumns(c.kind, c.digits, c.games, c.wins), c.columns) << "kind " << c.kind;
  // A damaged line: the missing values read as 0; no digits: empty cells.
  EXPECT_EQ(GameStatisticsColumns(0, Digits({6}), 1, 1),
            (std::vector<std::string>{"       6", "       6", "0.0", "0.0"}));
  EXPECT_EQ(GameStatisticsColumns(8, "", 1, 1), std::vector<std::string>(4));
  EXPECT_EQ(HideSeekActionName(7.9), "「透明化」");
  EXPECT_EQ(HideSeekActionName(0.5), "");
  EXPECT_EQ(HideSeekActionName(8), "");
}

TEST(GameTable, DisplayRowOfAPlayer) {
  Player p{"たろう", 10, 7, 3, 4, Digits({6, 0, 0, 0, 10, 0, 2})};
  GameTableQuery q;
  q.kind = 0;
  const GameTableResult r = Build({p}, q);
  ASSERT_EQ(r.rows.size(), 1u);
  EXPECT_EQ(r.rows[0], (std::vector<std::string>{"   1位", "たろう", "10", "10", "0", " ", "7", "3", "0.700",
                                                 "4", " ", "6 点", "4 点", "60.0 %", "0.0 %"}));
  EXPECT_EQ(r.qualifying, 10);  // one player: T is its games
  EXPECT_EQ(r.participants, 1);
}

TEST(GameTable, ViewsGradesAndClasses) {
  std::vector<Player> players = {{"a"}, {"b"}, {"c"}, {"d"}};
  players[1].handGames = 0;  // only automatic games
  players[2].year = 4;
  players[3].klass = 2;
  GameTableQuery q;
  q.kind = 8;
  EXPECT_EQ(Build(players, q).participants, 4);
  q.view = 1;  // by hand: "00000000" is not listed
  EXPECT_EQ(Build(players, q).participants, 3);
  q.view = 2;
  EXPECT_EQ(Names(Build(players, q)), std::vector<std::string>{"b"});
  q.view = 0;
  q.grade = 3;  // the whole year
  EXPECT_EQ(Build(players, q).participants, 3);
  q.klass = 1;
  EXPECT_EQ(Build(players, q).participants, 2);
  q.grade = 5;
  const GameTableResult none = Build(players, q);
  EXPECT_EQ(none.participants, 0);
  EXPECT_TRUE(none.rows.empty());
}

TEST(GameTable, NumericOrderTiesAndTheQualifyingMove) {
  // シュート成功率 (sort column 5): 100.0 above 50.0 above 9.5.
  std::vector<Player> players = {{"p95"}, {"p100"}, {"p50"}};
  players[0].digits = Digits({19, 0, 0, 0, 200});
  players[1].digits = Digits({5, 0, 0, 0, 5});
  players[2].digits = Digits({5, 0, 0, 0, 10});
  GameTableQuery q;
  q.kind = 0;
  q.sort = 5;
  EXPECT_EQ(Names(Build(players, q)), (std::vector<std::string>{"p100", "p50", "p95"}));
  // Equal win rates share a rank (1, 1, 3); ties are ordered by the line.
  std::vector<Player> rates = {{"x", 10, 5, 5}, {"y", 10, 8, 2}, {"z", 10, 8, 2}};
  q.sort = 0;
  GameTableResult r = Build(rates, q);
  EXPECT_EQ(r.rows[0][0], "   1位");
  EXPECT_EQ(r.rows[1][0], "   1位");
  EXPECT_EQ(r.rows[2][0], "   3位");
  EXPECT_EQ(r.rows[2][1], "x");
  // Rank limit 1: the tie stays, the third goes.
  q.rankLimit = 1;
  EXPECT_EQ(Build(rates, q).participants, 2);
  // Games 10, 10, 10, 1: T = max(1, round(7.75 - 4.5)) = 3; the one-game
  // player with the best rate follows every qualifier.
  std::vector<Player> few = {{"a", 10, 5, 5}, {"b", 10, 6, 4}, {"c", 10, 7, 3}, {"new", 1, 1, 0}};
  q.rankLimit = 99999999;
  r = Build(few, q);
  EXPECT_EQ(r.qualifying, 3);
  EXPECT_EQ(Names(r), (std::vector<std::string>{"c", "b", "a", "new"}));
  EXPECT_EQ(r.rows[3][0], "   4位");
}

TEST(GameTable, PagesOwnAndSelectedRows) {
  std::vector<Player> players;
  for (int i = 0; i < 250; ++i) players.push_back({"p" + std::to_string(1000 + i), 10, i % 11, 10 - i % 11});
  GameTableQuery q;
  q.kind = 8;
  q.linesPerPage = 100;
  GameTableState s;
  s.playerName = "p1010";  // 10 wins: among the best
  s.selected.name = "p1000";
  GameTableResult r = Build(players, q, 0, &s);
  EXPECT_EQ(r.rows.size(), 100u);
  EXPECT_EQ(s.own.page, 0);
  EXPECT_GE(s.own.row, 0);
  EXPECT_EQ(s.selected.page, 2);
  r = Build(players, q, 1, &s);
  EXPECT_TRUE(r.redraw);
  EXPECT_EQ(r.page, 1);
  r = Build(players, q, 1, &s);
  EXPECT_EQ(r.page, 2);
  EXPECT_EQ(r.rows.size(), 50u);
  // Past the last page nothing changes; below 0 neither.
  r = Build(players, q, 1, &s);
  EXPECT_FALSE(r.redraw);
  EXPECT_EQ(r.page, 2);
  EXPECT_EQ(s.gamePage[0], 2);
  for (int i = 0; i < 3; ++i) r = Build(players, q, -1, &s);
  EXPECT_FALSE(r.redraw);
  EXPECT_EQ(s.gamePage[0], 0);
  // A player without a line has no own row.
  s.playerName = "nobody";
  Build(players, q, 0, &s);
  EXPECT_EQ(s.own.row, -1);
  // 100 players at 100 a page: page 1 exists and is empty.
  players.resize(100);
  GameTableState t;
  r = Build(players, q, 1, &t);
  EXPECT_TRUE(r.redraw);
  EXPECT_TRUE(r.rows.empty());
}

TEST(GameTable, DamagedLinesStillBuild) {
  std::vector<Player> players = {{"ok"}, {"short"}, {"empty"}};
  players[0].digits = Digits({1, 1, 0, 0});
  players[1].digits = "0000000";  // less than one piece
  players[2].digits = "";
  GameTableQuery q;
  q.kind = 8;
  q.sort = 3;
  const GameTableResult r = Build(players, q);
  ASSERT_EQ(r.participants, 3);
  for (const auto& row : r.rows) EXPECT_EQ(row.size(), 15u);
  EXPECT_EQ(r.rows[0][1], "ok");
  // A line without any game (garbage) is not listed.
  GameTableState s;
  s.lines = {"nonsense", "", Line(players[0])};
  EXPECT_EQ(BuildGameRows(s, q, 0).participants, 1);
}
