// The league and tournament standings: ranks and ties, the qualifying
// split, the rank limit, paging, the own and selected rows, the history
// modes; the qualifying count; the treasure list's header words.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Cp932.h"
#include "foundation/text/Fields.h"
#include "foundation/text/Utf8.h"
#include "league/LeagueFiles.h"
#include "league/standings/Standings.h"
#include "rewards/TextLines.h"
#include "rewards/leaguetable/ColumnStats.h"

namespace pm {
namespace {

// The tests write league and history lines as encrypted files into a temporary rest-time folder,
// ask for one view of them and compare its rows, header and captions. The state object lives
// through all calls of a test and carries the pages, the file cache, the own row and the selected
// row from one view to the next, so the order of the calls matters. The last tests need no files:
// they check the column statistics and the words cut out of treasure headers and rows.
std::string Pupil(const std::string& name) { return "01,ABCDEFGHIJ0123456789,04,01,小４-１組," + name; }
// The same six identity fields as a pupil's, with 00 and stars for a computer player; only the
// name can be equal to a pupil's.
std::string Com(const std::string& name) { return "00,********************,**,**,****-****," + name; }

std::string League(int games, int wins, const std::string& identity) {
  // The losses are derived, so wins must not be more than games.
  return LeagueLine(games, wins, games - wins, SplitCommaText(identity));
}

// A history line: the league line's ten fields, place counts 1-5, entries
// and the sum of places.
std::string History(int games, int wins, const std::string& identity, std::array<int, 5> places, int entries,
                    int sum) {
  // Place counts, entries and sum are taken as given and not checked against each other; an empty
  // places list stands for five zeros.
  std::string l = League(games, wins, identity);
  for (int p : places) l += "," + EightDigits(p);
  return l + "," + EightDigits(entries) + "," + TwelveDigits(sum);
}

class Standings : public ::testing::Test {
 protected:
  void SetUp() override {
    DataStore().MarkerCheckOff = true;
    QDir().mkpath(dir.filePath("休み時間"));
    // Ends in a slash because the file name is appended to it directly.
    src.restTimeFolder = dir.path().toStdString() + "/休み時間/";
    src.playerName = "たろう";
  }
  void Write(int file, const std::vector<std::string>& lines) {
    // A failed ASSERT leaves only this helper; the test itself goes on.
    ASSERT_TRUE(WriteCryptFile(src.restTimeFolder + StandingsFileName(file), JoinRestTimeLines(lines)));
  }
  // Kind 0 is the current season, 1 the last one and 2 the win rate over the history. The step
  // moves from the page saved in the state, and 0 draws that page again.
  StandingsView Show(int kind, int step = 0) { return ShowLeagueStandings(s, src, cfg, kind, step); }
  // Kind 2 is the league and 3 the tournament; which history view is shown depends on leagueTag or
  // tournamentTag, which must be set first.
  StandingsView Past(int kind, int step = 0) { return ShowPastStandings(s, src, cfg, kind, step); }
  // The rank word and the name of each row.
  static std::vector<std::string> RankNames(const StandingsView& v) {
    std::vector<std::string> out;
    for (const std::string& r : v.rows) {
      // Rows are padded with blanks and the split takes blanks as separators too, so the names in
      // these tests must not contain any.
      const std::vector<std::string> w = SplitCommaText(r);
      out.push_back(w[0] + " " + w[1]);
    }
    return out;
  }

  QTemporaryDir dir;
  StandingsSource src;
  StandingsSettings cfg;
  StandingsState s;
  MessageTestHook boxes;
};

TEST_F(Standings, TiesNeedAllFourFieldsAndLinesBelowTheMinimumComeLast) {
  cfg.specialPrizeGames = 4;
  // A rank is one more than the number of lines placed before the tie: two lines on rank 3 make
  // the next one 5. Lines below the minimum continue the same count.
  Write(kFileLeague,
        {League(4, 2, Pupil("はなこ")), League(8, 4, Com("ゼウス")), League(4, 2, Pupil("じろう")),
         League(2, 2, Pupil("さぶろう")), League(6, 5, Pupil("たろう")), League(3, 0, Com("アテナ"))});
  const StandingsView v = Show(0);
  // The rate 0.83333 first; two at 0.50000 with 4 games share rank 3 but the one
  // with 8 games stands apart; 1.00000 with 2 games is below the minimum.
  EXPECT_EQ(RankNames(v), (std::vector<std::string>{"1位 たろう", "2位 ゼウス", "3位 はなこ", "3位 じろう",
                                                    "5位 さぶろう", "6位 アテナ"}));
  EXPECT_EQ(v.qualifying, 4);
  EXPECT_TRUE(v.result);
  EXPECT_TRUE(s.ownLineShown[kFileLeague]);
  EXPECT_EQ(s.OwnRow[kListLeague].Page, 0);
  EXPECT_EQ(s.OwnRow[kListLeague].Line, 0);
  EXPECT_EQ(v.caption, "リーグ戦　順位表");
}

TEST_F(Standings, RowsAndHeaderCountShiftJisBytes) {
  cfg.specialPrizeGames = 10;
  Write(kFileLeague, {League(12, 9, Pupil("たろう"))});
  const StandingsView v = Show(0);
  ASSERT_EQ(v.rows.size(), 1u);
  // The whole row is compared, padding included. たろう takes 6 bytes in Shift-JIS but 9 in UTF-8, so
  // padding by UTF-8 length would move the figures.
  EXPECT_EQ(v.rows[0], "     1位 たろう               12   9    3    0.750");
  EXPECT_EQ(v.header, "勝率順位 名前 (規定試合数10)  試合 勝ち 負け 勝率");
  // The name column ends at the same byte in the header and the row.
  EXPECT_EQ(SjisByteLength(v.header.substr(0, v.header.find("試合 勝ち"))),
            SjisByteLength(v.rows[0].substr(0, v.rows[0].find("12"))));
}

TEST_F(Standings, RankLimitZeroGamesAndPaging) {
  cfg.specialPrizeGames = 0;
  cfg.rankLimit = 2;
  // Lines that tie need not keep the file's order: b is written before c but comes out after it.
  Write(kFileLeague, {League(4, 3, Pupil("a")), League(4, 2, Pupil("b")), League(4, 2, Pupil("c")),
                      League(4, 1, Pupil("d")), League(0, 0, Pupil("たろう"))});
  StandingsView v = Show(0);
  // Ranks 1, 2, 2 shown; rank 4 dropped; the "00000000" line deleted.
  EXPECT_EQ(RankNames(v), (std::vector<std::string>{"1位 a", "2位 c", "2位 b"}));
  EXPECT_FALSE(v.result);

  // Three rows of two per page: pages 0 and 1; paging past the end stays.
  cfg.linesPerPage = 2;
  v = Show(0, +1);
  EXPECT_EQ(v.page, 1);
  EXPECT_EQ(v.rows.size(), 1u);
  v = Show(0, +1);
  EXPECT_EQ(v.page, 1);
  v = Show(0, -1);
  EXPECT_EQ(v.page, 0);
  v = Show(0, -1);
  EXPECT_EQ(v.page, 0);
  // The saved page is shown by a redraw.
  Show(0, +1);
  EXPECT_EQ(Show(0).page, 1);
}

TEST_F(Standings, AnExactMultipleOfThePageReachesOneEmptyPage) {
  cfg.specialPrizeGames = 0;
  cfg.linesPerPage = 2;
  Write(kFileLeague, {League(4, 3, Pupil("a")), League(4, 2, Pupil("b"))});
  // The last page is the number of rows divided by the lines per page, rounded down: 2 / 2 = 1
  // here, and 3 / 2 = 1 in the test above.
  StandingsView v = Show(0, +1);
  EXPECT_EQ(v.page, 1);
  EXPECT_TRUE(v.rows.empty());
  EXPECT_EQ(Show(0, +1).page, 1);
}

TEST_F(Standings, OwnRowModeGoesToThePlayersPageAndSelectsTheRow) {
  cfg.specialPrizeGames = 0;
  cfg.linesPerPage = 2;
  Write(kFileLeague, {League(9, 9, Pupil("a")), League(9, 8, Pupil("b")), League(9, 7, Pupil("c")),
                      League(9, 1, Pupil("たろう")), League(9, 3, Com("たろう"))});
  // The own-row mode chooses the page and the highlight selects the line on it. The player is at
  // index 4, and with two lines per page 4 / 2 = 2 and 4 % 2 = 0.
  s.ownMode[kListLeague] = true;
  s.highlight[kListLeague] = true;
  const StandingsView v = Show(0);
  // Rank 5 on page 2, line 0; the computer player of the same name is not
  // the player.
  EXPECT_EQ(v.page, 2);
  EXPECT_EQ(s.OwnRow[kListLeague].Line, 0);
  EXPECT_EQ(v.selectLine, 0);
  // The own row also becomes the selected row, found by its name.
  EXPECT_EQ(s.SelectedRow[kListLeague].Name, "たろう");
}

TEST_F(Standings, ASelectedNameIsFoundOnItsPage) {
  cfg.specialPrizeGames = 0;
  cfg.linesPerPage = 2;
  Write(kFileLeagueHistory, {History(9, 9, Pupil("a"), {}, 0, 0), History(9, 8, Pupil("b"), {}, 0, 0),
                             History(9, 7, Pupil("c"), {}, 0, 0)});
  s.SelectedRow[kListLeagueWins].Name = "c";
  s.highlight[kListLeagueWins] = true;
  const StandingsView v = Show(2);
  EXPECT_EQ(v.page, 1);
  EXPECT_EQ(v.selectLine, 0);
  // Without the highlight the saved page stays.
  s.highlight[kListLeagueWins] = false;
  // The win-rate history keeps its page at index 1, apart from the current season's at index 0.
  s.page[1] = 0;
  EXPECT_EQ(Show(2).page, 0);
}

TEST_F(Standings, TheLastSeasonUsesTheSpecialPrizeGamesAndItsDate) {
  cfg.specialPrizeGames = 5;
  // b won all its games but played 4 of the 5 needed, so it stands behind a with one win in five.
  Write(kFileLeagueLast, {League(5, 1, Pupil("a")), League(4, 4, Pupil("b"))});
  const StandingsView v = Show(1);
  EXPECT_EQ(v.qualifying, 5);
  EXPECT_EQ(RankNames(v), (std::vector<std::string>{"1位 a", "2位 b"}));
  // A find that may only match at position 0 is a test for the beginning; of the date behind the
  // bracket only the word 月 is checked.
  EXPECT_EQ(v.caption.rfind("リーグ戦●前回順位(", 0), 0u);
  EXPECT_NE(v.caption.find("月"), std::string::npos);
  EXPECT_EQ(v.buttonCaption, "→平均順位");
  // Showing kind 1 also records it as the league's mode, and the button names the mode that comes
  // next.
  EXPECT_EQ(s.leagueTag, 1);
}

TEST_F(Standings, AMissingFileEmptiesTheListAndKeepsOwnLineShown) {
  // Set beforehand, so that a view that cleared the flag would be noticed; the saved page 3, in
  // contrast, must go back to 0.
  s.ownLineShown[kFileLeague] = true;
  s.page[0] = 3;
  const StandingsView v = Show(0);
  EXPECT_TRUE(v.changed);
  EXPECT_TRUE(v.rows.empty());
  EXPECT_TRUE(v.result);
  EXPECT_TRUE(s.ownLineShown[kFileLeague]);
  EXPECT_EQ(s.page[0], 0);
}

TEST_F(Standings, HistoryFormatBAndItsQualifyingCount) {
  // The games of each line, the adjustment in percent and the expected count. The count is the
  // mean less that share of the deviation, but not below the smallest value: 10, 20, 30 have mean
  // 20 and deviation 10, so 100 gives 10 and 50 gives 15.
  struct Case {
    std::vector<int> games;
    int adjust;
    int t;
  };
  // A single line is its own mean and deviation; all equal: nobody moves;
  // an adjustment of 0: the mean (halves to even).
  const Case cases[] = {{{7}, 100, 7},        {{6, 6, 6}, 100, 6},     {{1, 2, 3, 4}, 0, 2},
                        {{1, 2, 3, 6}, 0, 3}, {{10, 20, 30}, 100, 10}, {{10, 20, 30}, 50, 15}};
  for (const Case& c : cases) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < c.games.size(); ++i)
      lines.push_back(History(c.games[i], c.games[i] / 2, Pupil("p" + std::to_string(i)), {}, 3, 9));
    Write(kFileLeagueHistory, lines);
    // An age of -2 makes the next view read the file, even when it was rewritten too quickly for
    // its age to differ.
    s.age.fill(-2);
    cfg.qualifyAdjust = c.adjust;
    const StandingsView v = Show(2);
    EXPECT_EQ(v.qualifying, c.t) << c.games.size() << " lines, adjust " << c.adjust;
  }
  ASSERT_FALSE(s.text[kFileLeagueHistory].empty());
  // The last case is still in force: 10, 20 and 30 games at 50 percent, hence the 15 in the
  // header.
  const StandingsView v = Show(2);
  EXPECT_EQ(v.rows[0].substr(v.rows[0].size() - 11), "0.500  3   ");
  EXPECT_EQ(v.header, "勝率順位 名前 (規定試合数15)  試合 勝ち 負け 勝率   参加  ");
  EXPECT_EQ(v.caption, "★ リーグ戦●通算勝率 ★");
  EXPECT_EQ(v.buttonCaption, "→前回順位");
}

TEST_F(Standings, AveragePlaceWithThreeAndOneDecimals) {
  cfg.qualifyAdjust = 100;
  // Entries 2, 2, 2 (all equal: T = 2); a line with no entries is left out.
  Write(kFileTournament,
        {History(6, 5, Pupil("a"), {1, 1, 0, 0, 0}, 2, 3),
         History(4, 2, Pupil("たろう"), {0, 0, 1, 0, 1}, 2, 8),
         History(3, 1, Com("ゼウス"), {1, 0, 0, 0, 1}, 2, 6), History(1, 0, Pupil("none"), {}, 0, 0)});
  s.tournamentTag = 1;
  StandingsView v = Past(3);
  ASSERT_EQ(v.rows.size(), 3u);
  // Nine bytes, not characters: 位 alone takes three in UTF-8.
  EXPECT_EQ(v.rows[0].substr(0, 9), " 1.500位");
  EXPECT_EQ(v.rows[1].substr(0, 9), " 3.000位");
  EXPECT_EQ(v.rows[2].substr(0, 9), " 4.000位");
  EXPECT_EQ(RowName(v.rows[2]), "たろう");
  EXPECT_TRUE(v.result);
  EXPECT_EQ(v.caption, "トーナメント戦●平均順位");
  EXPECT_EQ(v.buttonCaption, "→順位回数");
  EXPECT_EQ(v.header, "平均順位 名前 (規定参加数2)   試合 勝ち 負け 勝率   参加  ");

  Write(kFileLeagueHistory, {History(30, 20, Pupil("a"), {1, 1, 1, 0, 0}, 3, 6)});
  // The average place is mode 2 in the league but 1 in the tournament, because the league's mode 1
  // is the last season. It has one decimal here: 6 / 3 = 2.0.
  s.leagueTag = 2;
  v = Past(2);
  ASSERT_EQ(v.rows.size(), 1u);
  EXPECT_EQ(v.rows[0].substr(0, 9), "   2.0位");
  EXPECT_EQ(v.caption, "リーグ戦●平均順位");
}

TEST_F(Standings, PlaceCountsTieOnPlacesOneToFour) {
  // a and b differ only in fifth places and entries and share rank 1. c has more second places,
  // but first places are compared first; d has no entries and is left out.
  Write(kFileTournament,
        {History(6, 5, Pupil("a"), {2, 1, 0, 0, 0}, 3, 4), History(6, 5, Pupil("b"), {2, 1, 0, 0, 5}, 8, 29),
         History(6, 5, Pupil("c"), {1, 3, 0, 0, 0}, 4, 7), History(1, 0, Pupil("d"), {}, 0, 0)});
  s.tournamentTag = 2;
  const StandingsView v = Past(3);
  EXPECT_EQ(RankNames(v), (std::vector<std::string>{"1位 b", "1位 a", "3位 c"}));
  EXPECT_EQ(v.rows[0], "     1位 b                    2    1    0    0    5    8   ");
  EXPECT_EQ(v.header, "回数順位 名前                 1位  2位  3位  4位  5位  参加  ");
  EXPECT_EQ(v.buttonCaption, "→通算勝率");
  // An unknown mode does nothing.
  s.tournamentTag = 0;
  EXPECT_FALSE(Past(3).changed);
}

TEST_F(Standings, TheCacheIsReadAgainOnlyWhenTheAgeChanged) {
  Write(kFileLeague, {League(4, 3, Pupil("a"))});
  Show(0);
  const std::int64_t age = s.age[kFileLeague];
  // Only the cached text is changed, not the file, so seeing this name proves that the file was
  // not read.
  s.text[kFileLeague] = JoinRestTimeLines({League(4, 3, Pupil("cached"))});
  EXPECT_EQ(RowName(Show(0).rows[0]), "cached");
  EXPECT_EQ(s.age[kFileLeague], age);
  s.age[kFileLeague] = -2;
  EXPECT_EQ(RowName(Show(0).rows[0]), "a");
}

TEST(ColumnStatsTest, SmallestValueAndTheSortedColumn) {
  EXPECT_EQ(ColumnStats({}, 1, 100), 0);
  // mean 40, deviation 51.96: the smallest value wins.
  EXPECT_EQ(ColumnStats({"x,10", "x,10", "x,100"}, 1, 100), 10);
  std::vector<double> v = {3, 9, 1, 7, 7, 2};
  // Both bounds are included; 0 and 5 cover all six values.
  SortValuesDescending(v, 0, 5);
  EXPECT_EQ(v, (std::vector<double>{9, 7, 7, 3, 2, 1}));
}

TEST(TreasureHeader, TheTitleUnderTheCaret) {
  const std::string header = "  順位  宝物  名前   ﾄﾗｲ平均  ﾄﾗｲ最小   旅行地(到着日)     ";
  const std::u32string chars = Utf8ToCodePoints(header);
  // The caret counts characters while find gives bytes, so the text before the word is converted
  // and its code points are counted. The word must occur in the header.
  auto at = [&](const std::string& word, int offset) {
    return Utf8ToCodePoints(header.substr(0, header.find(word))).size() + static_cast<std::size_t>(offset);
  };
  EXPECT_EQ(HeaderWordAtCaret(header, at("ﾄﾗｲ平均", 2)), "ﾄﾗｲ平均");
  EXPECT_EQ(HeaderWordAtCaret(header, at("ﾄﾗｲ平均", 0)), "ﾄﾗｲ平均");
  // The title has five characters. A caret directly behind the last one still belongs to it, one
  // between the two blanks belongs to none, and at 7 the next title starts.
  EXPECT_EQ(HeaderWordAtCaret(header, at("ﾄﾗｲ平均", 5)), "ﾄﾗｲ平均");
  EXPECT_EQ(HeaderWordAtCaret(header, at("ﾄﾗｲ平均", 6)), "");
  EXPECT_EQ(HeaderWordAtCaret(header, at("ﾄﾗｲ平均", 7)), "ﾄﾗｲ最小");
  EXPECT_EQ(TreasureSortKeyOfTitle(HeaderWordAtCaret(header, at("ﾄﾗｲ平均", 2))), 5);
  EXPECT_EQ(TreasureSortKeyOfTitle(HeaderWordAtCaret(header, at("旅行地", 3))), 11);
  // A column that cannot be sorted by gives -1.
  EXPECT_EQ(TreasureSortKeyOfTitle("名前"), -1);
  EXPECT_EQ(HeaderWordAtCaret(header, chars.size()), "");
}

TEST(TreasureHeader, TheWordsThatIdentifyATreasureRow) {
  const std::string row = "   1位  12個  はなこ                 50.0％   6回  12回  2.000個";
  // The number is the sort key, which decides the row's layout and so where the name stands. The
  // flag asks for the count and the rate as well, which tell apart several treasures of one
  // player.
  StandingRow r = TreasureRowWords(row, 0, true);
  EXPECT_EQ(r.Name, "はなこ");
  EXPECT_EQ(r.Key2, "12個");
  EXPECT_EQ(r.Key3, "50.0％");
  r = TreasureRowWords(row, 0, false);
  EXPECT_EQ(r.Name, "はなこ");
  EXPECT_TRUE(r.Key2.empty());
  // The minimum tries' column holds two words.
  r = TreasureRowWords("   2位  3回( 2)  じろう  4個  25.0％", 6, true);
  EXPECT_EQ(r.Name, "じろう");
  // Under key 10 the row begins with a date and has no rank, so the name is the second word.
  r = TreasureRowWords("24/05/01  さくら  4個  25.0％", 10, true);
  EXPECT_EQ(r.Name, "さくら");
}

}  // namespace
}  // namespace pm
