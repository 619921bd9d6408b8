#include <gtest/gtest.h>

#include "games/GameBooking.h"
#include "games/GameHubState.h"
#include "games/GameResults.h"

using namespace pm::games;

namespace {
// One game's outcome, copied out because the next booking overwrites the hub's result code.
struct Shown {
  int outcome;
  std::string subline;
  AutoCloseRequest autoClose;
  int resultCode;
};

// Plays a best-of-three match of results W and L through the booking and
// the stand-in records as the result window hands them on.
std::vector<Shown> PlayMatch(GameHubState& hub, StandInGameRecords& records, const std::string& results,
                             std::vector<int> kinds = {1, 3, 6}) {
  hub.ResetForShowing();
  hub.CurrentKind = 9;
  hub.GameCount = 3;
  std::vector<Shown> shown;
  std::size_t i = 0;
  for (char r : results) {
    // Results left over once the match is decided are not played: "WWL" would give two entries.
    if (hub.MatchDecided) break;
    // Each game brings digits of its own, which the deciding booking must replace with those of
    // the match. This reads i before the booking below advances it, so game 1 has digits 1 and the
    // first kind.
    hub.ResultDigits = DigitsFields({static_cast<long long>(i + 1)});
    BookedResult b =
        BookGameResult(hub, GameResultCode(GameModeBits(hub), r == 'W', kinds[i++ % kinds.size()]));
    // Has to follow the booking: by then the hub holds kMatchGoesOn for an undecided match, which
    // is not recorded, or the kind-9 code of a decided one.
    if (IsRecordedCode(hub.ResultCode)) records.RecordGameResult(hub, 4, hub.ResultCode, hub.ResultDigits);
    shown.push_back({b.window.Outcome, b.window.Subline, b.autoClose, hub.ResultCode});
  }
  return shown;
}
}  // namespace

TEST(GameBooking, SingleGame) {
  GameHubState hub;
  hub.ResetForShowing();
  hub.CurrentKind = 3;
  // 0x2B03 is 0x2000 for won, 0x0800 for not by hand, option 3 in 0x0300 and kind 3. The code text
  // "113" shows the first three of these.
  BookedResult won = BookGameResult(hub, 0x2B03);
  EXPECT_EQ(won.window.Headline, "勝ちました～");
  EXPECT_EQ(won.window.Outcome, 0);
  EXPECT_EQ(won.window.Subline, "");
  EXPECT_EQ(won.window.CodeText, "113");
  EXPECT_EQ(won.window.Caption, "ゲーム対決");
  EXPECT_EQ(won.window.ShownKind, 3);
  EXPECT_EQ(won.autoClose, AutoCloseRequest::None);
  EXPECT_EQ(hub.ResultCode, 0x2B03);

  hub.ResetForShowing();
  hub.CurrentKind = 1;
  // A code without the won bit is a loss, whatever else it holds.
  BookedResult lost = BookGameResult(hub, 0x0001);
  EXPECT_EQ(lost.window.Headline, "負けました...");
  EXPECT_EQ(lost.window.Outcome, 1);
  EXPECT_EQ(hub.Losses, 1);
  EXPECT_EQ(hub.ResultCode, 0x0001);
}

TEST(GameBooking, BestOfThree) {
  struct Case {
    const char* results;
    std::vector<std::string> sublines;
    int recordedCode;  // the kind-9 code handed to the records
    // Stands for the final score: 1 is 2-0, 2 is 2-1 in either order of games, 3 is 1-2 and 4 is
    // 0-2.
    int field;         // the field holding 1
  };
  const Case cases[] = {
      {"WW", {"1 勝 0 敗", "2 勝 0 敗で勝負あり！"}, 0x2009, 1},
      {"WLW", {"1 勝 0 敗", "1 勝 1 敗", "2 勝 1 敗で勝負あり！"}, 0x2009, 2},
      {"LWW", {"0 勝 1 敗", "1 勝 1 敗", "2 勝 1 敗で勝負あり！"}, 0x2009, 2},
      {"LWL", {"0 勝 1 敗", "1 勝 1 敗", "1 勝 2 敗で勝負あり！"}, 0x1009, 3},
      {"LL", {"0 勝 1 敗", "0 勝 2 敗で勝負あり！"}, 0x1009, 4},
  };
  for (const Case& c : cases) {
    GameHubState hub;
    StandInGameRecords records;
    std::vector<Shown> shown = PlayMatch(hub, records, c.results);
    ASSERT_EQ(shown.size(), c.sublines.size()) << c.results;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      const bool last = i + 1 == shown.size();
      EXPECT_EQ(shown[i].subline, c.sublines[i]) << c.results << " game " << i;
      // Outcome 2 means the match goes on. Whoever wins the last game has won the match, so its
      // letter alone gives the final outcome.
      EXPECT_EQ(shown[i].outcome, last ? (c.results[i] == 'W' ? 0 : 1) : 2) << c.results;
      EXPECT_EQ(shown[i].autoClose, last ? AutoCloseRequest::Stop : AutoCloseRequest::Start) << c.results;
      if (!last) EXPECT_EQ(shown[i].resultCode, kMatchGoesOn) << c.results;
    }
    EXPECT_TRUE(hub.MatchDecided);
    ASSERT_EQ(records.results.size(), 1u) << c.results << ": the match is recorded once";
    EXPECT_EQ(records.results[0].code, c.recordedCode) << c.results;
    EXPECT_EQ(hub.ResultCode, c.recordedCode);
    // Seven fields of eight digits each.
    ASSERT_EQ(hub.ResultDigits.size(), 56u);
    for (int f = 1; f <= 7; ++f)
      EXPECT_EQ(DigitsFieldValue(hub.ResultDigits, f), f == c.field ? 1 : 0) << c.results;
  }
}

TEST(GameBooking, MatchCaptionBetweenGames) {
  GameHubState hub;
  hub.ResetForShowing();
  hub.CurrentKind = 9;
  hub.GameCount = 3;
  BookedResult b = BookGameResult(hub, 0x2001);
  EXPECT_EQ(b.window.Caption, "ゲーム対決 （5秒後に自動で閉じます。）");
  // The window keeps the match's kind 9, not the kind 1 held in the booked code.
  EXPECT_EQ(b.window.ShownKind, 9);
  EXPECT_EQ(b.window.Headline, "勝ちました～");
}

TEST(GameRecords, RecordedMatchKeepsTheResultBitsAndBit11) {
  GameHubState hub;
  hub.CurrentKind = 9;
  hub.Wins = 2;
  hub.Losses = 1;
  hub.ResultCode = 0x2E05;  // won, not by hand, option 6, target kick
  // Of 0x2E05 the bits 0x2000 and 0x0800 stay, option 0x0600 goes, and kind 5 becomes 9: 0x2809.
  RewriteMatchResult(hub);
  EXPECT_EQ(hub.ResultCode, 0x2809);
}

TEST(GameRecords, StartTagsDuringBestOfThree) {
  StandInGameRecords records;
  GameHubState hub;
  hub.CurrentKind = 1;
  records.RecordPlayStart(hub, 4, ContestStartTag(1, 0, 1));
  hub.CurrentKind = 9;
  hub.ManualPlay = 0;
  // Recorded as GAME09_01: the match's kind 9 replaces 3 and option 2 is dropped, while the final
  // 1 still tells that it is not played by hand.
  records.RecordPlayStart(hub, 4, ContestStartTag(3, 2, 0));
  // With a game already won the match has begun, so the next start adds no record.
  hub.Wins = 1;
  records.RecordPlayStart(hub, 4, ContestStartTag(5, 0, 0));
  ASSERT_EQ(records.starts.size(), 2u);
  EXPECT_EQ(records.starts[0].tag, "GAME01_00");
  EXPECT_EQ(records.starts[1].tag, "GAME09_01");
}

TEST(GameRecords, NoGameIsNotRecorded) {
  StandInGameRecords records;
  GameHubState hub;
  records.RecordGameResult(hub, 4, kNoGamePlayed, "");
  EXPECT_TRUE(records.results.empty());
  EXPECT_FALSE(IsRecordedCode(kNoGamePlayed));
  EXPECT_FALSE(IsRecordedCode(kMatchGoesOn));
  EXPECT_TRUE(IsRecordedCode(0x1001));
}
