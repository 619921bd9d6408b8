// The treasure ranking over fixture trip lines: the line texts byte for
// byte, shared ranks, the rank limit, trips not yet departed, the pages, the
// own and selected lines, the islands of the top three and damaged lines.
#include <gtest/gtest.h>

#include "trip/TripRanking.h"

namespace pm {
namespace {

// A trip line with the fields the ranking reads (162 fields).
struct TripLine {
  std::string name = "たろう";
  int treasures = 12;
  std::string rate = "0.50000";
  // The default numbers agree with each other: 6 successes in 12 chances give the rate 0.5, and
  // the two day numbers below lie 11 apart like the two dates.
  int successes = 6, chances = 12;
  std::string finds = "2.00000", tries = "6.50000";  // 9 − 2.5 average tries
  int minTries = 1, minCount = 2, rare = 3, sudden = 1, suddenFinds = 1;
  // Days are stored counted down from 1000000, so 1000000 - 999989 = 11 and a shorter trip has the
  // larger number.
  std::string days = "999989";  // 11 days
  std::string end = "2024/06/12", start = "2024/06/01";
  std::string endDay = "045455", startDay = "045444";
  std::string flag = "11";
  int place = 15;

  std::string Text() const {
    std::vector<std::string> f(162);
    // Pads with zeros to four digits, 12 becoming "0012", so that comparing these fields as text
    // orders them by number.
    auto d4 = [](int v) {
      char b[16];
      std::snprintf(b, sizeof b, "%.4d", v);
      return std::string(b);
    };
    f[0] = d4(treasures);
    f[1] = rate;
    f[2] = d4(successes);
    f[3] = d4(chances);
    f[4] = finds;
    f[5] = tries;
    // The fewest tries are stored as 99 minus the count: 1 becomes "0098", and fewer tries give
    // the larger text.
    f[6] = d4(99 - minTries);
    f[7] = d4(minCount);
    f[8] = d4(rare);
    f[9] = d4(sudden);
    f[10] = d4(suddenFinds);
    f[18] = days;
    f[19] = endDay;
    f[20] = startDay;
    f[21] = end;
    f[22] = start;
    f[23] = flag;
    f[28] = name;
    f[29] = d4(place);
    std::string t;
    // Fields without a value stay empty but keep their commas, so each later field holds its
    // index. A comma inside a name would shift the fields after it.
    for (std::size_t i = 0; i < f.size(); ++i) t += (i ? "," : "") + f[i];
    return t;
  }
};

// Holds the state and settings across the calls of one test. Show offers a new file to the
// ranking, while Page asks again about the same one, so a test can tell fresh reading from kept
// lines.
class TripRankingTest : public ::testing::Test {
 protected:
  TreasureRankingView Show(int key, const std::vector<TripLine>& lines, bool history = false, int step = 0) {
    state.Key = key;
    text.clear();
    for (const TripLine& l : lines) text += l.Text() + "\r\n";
    ++age;  // a new file each time
    TreasureRankingAsk ask;
    ask.Step = step;
    ask.History = history;
    ask.OwnLineMode = ownMode;
    ask.FocusMode = focusMode;
    ask.PlayerName = player;
    // An empty age stands for a file that does not exist; otherwise the age raised above tells the
    // ranking that its kept lines are out of date.
    ask.FileAge = [this](bool) -> std::optional<std::int64_t> {
      if (missing) return std::nullopt;
      return age;
    };
    ask.ReadFile = [this](bool) { return text; };
    return ShowTreasureRanking(state, settings, ask);
  }
  // Later pages of the same file.
  TreasureRankingView Page(int step, bool history = false) {
    // The age is the one Show last used, so the ranking has to answer from the lines kept in
    // state. If it read again, it would get the sentence below instead of trip lines, and the
    // expected pages would not appear.
    TreasureRankingAsk ask;
    ask.Step = step;
    ask.History = history;
    ask.OwnLineMode = ownMode;
    ask.FocusMode = focusMode;
    ask.PlayerName = player;
    ask.FileAge = [this](bool) -> std::optional<std::int64_t> { return age; };
    ask.ReadFile = [](bool) { return std::string("must not be read again"); };
    return ShowTreasureRanking(state, settings, ask);
  }

  TreasureRankingState state;
  TreasureRankingSettings settings;
  std::string text;
  std::int64_t age = 100;
  bool missing = false, ownMode = false, focusMode = false;
  std::string player;
};

// Appends this many spaces; it does not fill up to a width. The caller subtracts the name's
// Shift_JIS length itself: 20 - 6 = 14 for three kana, although the UTF-8 literal has 9 bytes.
std::string Pad(const std::string& s, std::size_t bytes) { return s + std::string(bytes, ' '); }

TEST_F(TripRankingTest, LinesAreLaidOutByteForByte) {
  const TreasureRankingView v = Show(0, {TripLine{}});
  ASSERT_EQ(v.Lines.size(), 1u);
  // "たろう" is 6 bytes of 20, "50.0％" 6 of 7.
  EXPECT_EQ(
      v.Lines[0],
      "   1位  12個  " + Pad("たろう", 14) +
          "  50.0％   6回  12回  2.000個   2.500回   1回( 2)   3個   1個( 1)   11日  24/06/01  15番目(24/06/12)");
  EXPECT_EQ(v.Title, "★   ★   ★   ★   ★宝探し●発見した宝物の個数★   ★   ★   ★   ★");
  EXPECT_EQ(v.Button, "→ 成功率  ");
  // Searching backwards from position 0 can only match at the start, so this compares the prefix
  // alone.
  EXPECT_EQ(v.Header.rfind("  順位  宝物  名前", 0), 0u);

  struct Case {
    int key;
    bool history;
    std::string line;
  };
  const std::string name = Pad("たろう", 14);
  // The column of the chosen key moves to the front and the others keep their order. Keys 10 and
  // 11 show no rank, and the history changes what stands in the arrival column.
  const std::vector<Case> cases = {
      {1, false,
       "   1位  50.0％  " + name +
           " 12個   6回  12回  2.000個   2.500回   1回( 2)   3個   1個( 1)   11日  24/06/01  15番目(24/06/12)"},
      {6, false,
       "   1位  1回( 2)  " + name +
           " 12個  50.0％   6回  12回  2.000個   2.500回   3個   1個( 1)   11日  24/06/01  15番目(24/06/12)"},
      {9, false,
       "   1位   11日  " + name +
           " 12個   50.0％   6回  12回  2.000個   2.500回   1回( 2)   3個   1個( 1)   24/06/01  15番目(24/06/12)"},
      {10, true,
       "24/06/01  " + name +
           " 12個   50.0％   6回  12回  2.000個   2.500回   1回( 2)   3個   1個( 1)   11日  15番目(24/06/12)"},
      {11, false,
       "15番目(24/06/12)  " + name +
           " 12個   50.0％   6回  12回  2.000個   2.500回   1回( 2)   3個   1個( 1)   11日  24/06/01"},
      {11, true,
       "24/06/12  " + name +
           " 12個   50.0％   6回  12回  2.000個   2.500回   1回( 2)   3個   1個( 1)   11日  24/06/01"},
  };
  for (const Case& c : cases) {
    const TreasureRankingView w = Show(c.key, {TripLine{}}, c.history);
    ASSERT_EQ(w.Lines.size(), 1u);
    EXPECT_EQ(w.Lines[0], c.line) << "key " << c.key;
  }
  // Over the history the arrival column becomes the return date.
  EXPECT_NE(Show(10, {TripLine{}}, true).Header.find("旅行地(帰国日)"), std::string::npos);
  EXPECT_NE(Show(10, {TripLine{}}, false).Header.find("旅行地(到着日)"), std::string::npos);
}

TEST_F(TripRankingTest, EqualTiesShareTheirRankAndTheLimitKeepsEveryTiedLine) {
  TripLine a, b, c, d;
  a.name = "A";
  b.name = "B";
  c.name = "C";
  c.treasures = 9;
  d.name = "D";
  d.treasures = 9;
  // Copied after d has its 9 treasures, then lowered to 3, which puts e alone behind the two ties.
  TripLine e = d;
  e.name = "E";
  e.treasures = 3;
  // The lines go in unsorted. Two with 12 treasures take rank 1, two with 9 take rank 3, and the
  // last is 5, because shared ranks still use up their places.
  TreasureRankingView v = Show(0, {c, a, e, b, d});
  ASSERT_EQ(v.Lines.size(), 5u);
  // The rank fills the first four bytes, and stoi skips the leading spaces.
  auto rankOf = [](const std::string& line) { return std::stoi(line.substr(0, 4)); };
  EXPECT_EQ(rankOf(v.Lines[0]), 1);
  EXPECT_EQ(rankOf(v.Lines[1]), 1);
  EXPECT_EQ(rankOf(v.Lines[2]), 3);
  EXPECT_EQ(rankOf(v.Lines[3]), 3);
  EXPECT_EQ(rankOf(v.Lines[4]), 5);
  // A different rate breaks the tie of equal treasures.
  b.rate = "0.25000";
  v = Show(0, {a, b});
  EXPECT_EQ(rankOf(v.Lines[1]), 2);

  // The limit at 3 keeps both lines of rank 3 and nothing after them.
  settings.RankLimit = 3;
  // Restores the tie broken above; otherwise b would hold rank 2 and the counts below would test
  // something else.
  b.rate = a.rate;
  v = Show(0, {c, a, e, b, d});
  EXPECT_EQ(v.Lines.size(), 4u);
  EXPECT_EQ(v.LineCount, 4);
  // No line has rank 2 here, so the limit ends the list after the two lines of rank 1.
  settings.RankLimit = 2;
  EXPECT_EQ(Show(0, {c, a, e, b, d}).Lines.size(), 2u);
}

TEST_F(TripRankingTest, ATripNotYetDepartedShowsOneDayAndRanksFirstByDaysLastByDeparture) {
  TripLine waiting;
  waiting.name = "まだ";
  // Counts as 1000000 - 999999 = 1 day, the largest stored value, and therefore comes first when
  // sorted by days.
  waiting.days = "999999";
  // Takes ten Shift_JIS bytes like "2024/06/01". The display drops the first two of either,
  // leaving "-出発前-" or "24/06/01".
  waiting.end = waiting.start = "---出発前-";
  waiting.endDay = waiting.startDay = "000000";
  waiting.place = 0;
  TripLine going;
  // The waiting trip is given last here and first in the next call, so input order alone could not
  // produce either expected result.
  TreasureRankingView v = Show(9, {going, waiting});
  ASSERT_EQ(v.Lines.size(), 2u);
  EXPECT_NE(v.Lines[0].find("まだ"), std::string::npos);
  EXPECT_EQ(v.Lines[0].rfind("   1位    1日  まだ", 0), 0u) << v.Lines[0];
  EXPECT_NE(v.Lines[0].find("  -出発前-   0番目(-出発前-)"), std::string::npos) << v.Lines[0];
  v = Show(10, {waiting, going});
  EXPECT_EQ(v.Lines[0].rfind("24/06/01  たろう", 0), 0u) << v.Lines[0];
  EXPECT_EQ(v.Lines[1].rfind("-出発前-  まだ", 0), 0u) << v.Lines[1];
}

TEST_F(TripRankingTest, PagesReachOneEmptyPageAndTheOwnLineIsFollowed) {
  settings.LinesPerPage = 2;
  std::vector<TripLine> lines;
  // Treasures fall from 10 to 7, so P0 to P3 are already in rank order and P3 is the second line
  // of the second page.
  for (int i = 0; i < 4; ++i) {
    TripLine l;
    l.name = "P" + std::to_string(i);
    l.treasures = 10 - i;
    lines.push_back(l);
  }
  lines[3].flag = "10";  // a computer player of the same name is not the player
  TripLine mine = lines[3];
  mine.name = "P3";
  player = "P3";
  TreasureRankingView v = Show(0, lines);
  EXPECT_EQ(v.Page, 0);
  // Line -1 means that no own line was found: the name matches, but the flag "10" does not.
  EXPECT_EQ(state.OwnRow[0].Line, -1);
  EXPECT_EQ(Page(1).Page, 1);
  v = Page(1);  // 4 lines of 2 a page: one empty page
  EXPECT_EQ(v.Page, 2);
  EXPECT_TRUE(v.Lines.empty());
  // A further step forward stays on the empty page, and a step of -5 stops at page 0.
  EXPECT_EQ(Page(1).Page, 2);
  EXPECT_EQ(Page(-5).Page, 0);
  EXPECT_EQ(Page(0).Page, 0);  // a redraw stays where it was shown

  // The registered player's line on its page, followed in own-line mode.
  lines[3].flag = "11";
  ownMode = true;
  v = Show(0, lines);
  EXPECT_EQ(state.OwnRow[0].Page, 1);
  EXPECT_EQ(state.OwnRow[0].Line, 1);
  EXPECT_EQ(v.Page, 1);
  EXPECT_TRUE(state.TripStoryKnown);
  EXPECT_FALSE(state.NewcomerHint);
  // In focus mode the selected line is found and selected on its page.
  ownMode = false;
  focusMode = true;
  // P2 is third of four, so it is found as the first line of page 1.
  state.SelectedRow[0].Name = "P2";
  v = Show(0, lines);
  EXPECT_EQ(v.Page, 1);
  EXPECT_EQ(v.SelectLine, 0);
}

TEST_F(TripRankingTest, TheIslandsNameTheTopThreeOfThePastTrips) {
  TripLine a, b;
  a.name = "はなこ";
  b.name = "じろう";
  b.treasures = 20;
  TreasureRankingView v = Show(0, {a, b}, true);
  ASSERT_TRUE(v.IslandsDue);
  // b leads with 20 treasures against the default 12 of a; the third place has no trip and gets
  // the uninhabited name.
  EXPECT_EQ(v.Islands, (std::array<std::string, 3>{"じろうの島", "はなこの島", "３位無人の島"}));
  // The islands are due only when the history is shown by treasures; the current trips or another
  // key leave them alone.
  EXPECT_FALSE(Show(0, {a, b}, false).IslandsDue);
  EXPECT_FALSE(Show(1, {a, b}, true).IslandsDue);
  missing = true;
  // Without a history file the islands are still given, all three with their uninhabited names.
  v = Show(0, {}, true);
  EXPECT_TRUE(v.Lines.empty());
  EXPECT_EQ(v.Islands, (std::array<std::string, 3>{"１位無人の島", "２位無人の島", "３位無人の島"}));
}

TEST_F(TripRankingTest, ADamagedLineCountsAsZerosAndIsStillRanked) {
  TripLine bad;
  bad.name = "こわれ";
  bad.rate = "x";
  bad.finds = "";
  bad.tries = "9.9.9";
  bad.days = "abc";
  TripLine good;
  const TreasureRankingView v = Show(1, {bad, good});
  ASSERT_EQ(v.Lines.size(), 2u);
  // Picks the damaged line by name, since this test does not fix which of the two ranks higher.
  const std::string& line = v.Lines[0].find("こわれ") != std::string::npos ? v.Lines[0] : v.Lines[1];
  ASSERT_NE(line.find("こわれ"), std::string::npos);
  // The rate comes from its own field, not from the 6 of 12 successes, so "x" shows as zero.
  EXPECT_NE(line.find("   0.0％"), std::string::npos) << line;
  // Tries that cannot be read count as 0 and are shown as 9 - 0 = 9.000.
  EXPECT_NE(line.find("0.000個   9.000回"), std::string::npos) << line;
  // Likewise the unreadable days become 1000000 - 0.
  EXPECT_NE(line.find("1000000日"), std::string::npos) << line;
}

// The order field in front of each line decides, letters folded and the
// text compared in Shift_JIS bytes (a kana field after every letter).
TEST_F(TripRankingTest, OrderFieldsSortFoldedAsShiftJisText) {
  TripLine a, b, c;
  a.name = "Aさん";
  // Case matters here: as raw bytes "b0" is above "C1", but folded "c1" is above "b0". The order
  // is descending, so B comes before A, and the kana, whose lead byte is above the ASCII letters,
  // comes first.
  a.rate = "b0";
  b.name = "Bさん";
  b.rate = "C1";
  c.name = "Cさん";
  c.rate = "あ";
  for (int round = 0; round < 2; ++round) {  // the second time from the kept lines
    const TreasureRankingView v = round == 0 ? Show(1, {a, b, c}) : Page(0);
    ASSERT_EQ(v.Lines.size(), 3u);
    EXPECT_NE(v.Lines[0].find("Cさん"), std::string::npos) << v.Lines[0];
    EXPECT_NE(v.Lines[1].find("Bさん"), std::string::npos) << v.Lines[1];
    EXPECT_NE(v.Lines[2].find("Aさん"), std::string::npos) << v.Lines[2];
  }
}

TEST_F(TripRankingTest, TheSortButtonAndTheKeyTexts) {
  btWinnerTreClick(state);
  EXPECT_EQ(state.Key, 1);
  state.Key = 0;
  // The mark makes one click go backwards, from 0 round to 11, and is then cleared, so the next
  // click goes forward from 11 to 0.
  state.PreviousKeyMark = true;
  btWinnerTreClick(state);
  EXPECT_EQ(state.Key, 11);
  EXPECT_FALSE(state.PreviousKeyMark);
  btWinnerTreClick(state);
  EXPECT_EQ(state.Key, 0);

  // The button names the key that a click leads to, not the current one: key 10 shows the text of
  // 11, and 11 that of 0.
  EXPECT_EQ(TreasureKeyButton(10, true), "→ 帰国日  ");
  EXPECT_EQ(TreasureKeyButton(10, false), "→ 旅行地  ");
  EXPECT_EQ(TreasureKeyButton(11, true), "→ ★宝物★");
  EXPECT_EQ(TreasureKeyTitle(11, true), "宝探し●帰国日");
  settings.LeagueTitleHint = "LG";
  const TreasureRankingView v = Show(9, {TripLine{}}, true);
  EXPECT_EQ(v.MemoHint.find("***"), std::string::npos);
  EXPECT_NE(v.MemoHint.find("宝探しで帰国にかかった日数順に"), std::string::npos);
  EXPECT_NE(v.HeaderHint.find("宝探しで帰国にかかった日数順に"), std::string::npos);
  // The league hint is added after the sentence, with one space between them.
  EXPECT_EQ(v.TitleHint, "宝探しで帰国にかかった日数順に表示します。 LG");
}

}  // namespace
}  // namespace pm
