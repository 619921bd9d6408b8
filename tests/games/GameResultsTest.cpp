/*
 * Checks how a finished game is recorded: the packing of options, outcome and game kind into one
 * code, the texts made from it, the table of kinds and the fixed-width digit fields. It also
 * checks which hub values survive a reset before a new showing. The cases feed plain values
 * through the functions and compare exact results.
 */
#include <gtest/gtest.h>

#include "games/GameHubState.h"
#include "games/GameResults.h"

using namespace pm::games;

TEST(GameResults, ModeBitsCodesHexAndTags) {
  struct Case {
    int manual, option, kind;
    bool won;
    int modeBits, code;
    const char* hex;
    const char* tag;
  };
  // In the first row option 3 gives 0x0300 and automatic play adds 0x0800, making 0x0B00. A loss
  // adds 0x1000, a win 0x2000, and the kind fills the low byte, hence 0x1B03. The hex text drops
  // the kind and shows win, automatic play and option: "013".
  const Case cases[] = {
      {0, 3, 3, false, 0x0B00, 0x1B03, "013", "GAME03_31"},
      {0, 3, 3, true, 0x0B00, 0x2B03, "113", "GAME03_31"},
      {1, 0, 1, false, 0x0000, 0x1001, "000", "GAME01_00"},
      {1, 2, 4, true, 0x0200, 0x2204, "102", "GAME04_20"},
      {1, 7, 8, true, 0x0700, 0x2708, "107", "GAME08_70"},
      {0, 0, 9, false, 0x0800, 0x1809, "010", "GAME09_01"},
  };
  for (const Case& c : cases) {
    GameHubState hub;
    hub.ManualPlay = static_cast<std::uint8_t>(c.manual);
    hub.OptionIndex = static_cast<std::uint8_t>(c.option);
    EXPECT_EQ(GameModeBits(hub), c.modeBits) << c.tag;
    int code = GameResultCode(GameModeBits(hub), c.won, c.kind);
    EXPECT_EQ(code, c.code) << c.tag;
    EXPECT_EQ(ResultCodeToHex(code, 1), c.hex);
    EXPECT_EQ(ContestStartTag(c.kind, c.option, c.manual), c.tag);
  }
  EXPECT_EQ(ResultCodeToHex(0x2B03, 2), "010103");
  EXPECT_EQ(ResultCodeToHex(2, 1), "000");
}

TEST(GameResults, KindTable) {
  EXPECT_EQ(GameKindName(1), "ＰＫ");
  EXPECT_EQ(GameKindName(9), "３本勝負");
  EXPECT_EQ(GameKindName(0), "");
  EXPECT_EQ(GameKindName(10), "");
  int bits = 0;
  for (const GameKindInfo& k : kGameKinds) {
    // Compares addresses: the lookup must return the table's own row, not a copy.
    EXPECT_EQ(FindGameKind(k.kind), &k);
    bits |= 1 << k.enabledBit;
  }
  EXPECT_EQ(bits, 0x1FF) << "each game has a bit of its own";
  EXPECT_EQ(FindGameKind(6)->randomBlock, 10);
  EXPECT_EQ(FindGameKind(7)->randomBlock, 100);
  EXPECT_EQ(FindGameKind(8)->randomBlock, 60);
}

TEST(GameResults, DigitsFieldsKeepEightDigits) {
  struct Case {
    long long value;
    const char* text;
  };
  // Values are held between 0 and 99999999, so 100000000 cannot grow to nine digits. A longer
  // field would shift the ones after it, which are found by position.
  const Case cases[] = {{0, "00000000"},        {7, "00000007"},         {10000003, "10000003"},
                        {99999999, "99999999"}, {100000000, "99999999"}, {-5, "00000000"},
                        {-99999999, "00000000"}};
  for (const Case& c : cases) EXPECT_EQ(DigitsField(c.value), c.text) << c.value;
  std::string digits = DigitsFields({1, -3, 42});
  EXPECT_EQ(digits, "000000010000000000000042");
  // Fields are numbered from 1, so field 3 is characters 16 to 23. A field past the end reads as
  // 0.
  EXPECT_EQ(DigitsFieldValue(digits, 3), 42);
  EXPECT_EQ(DigitsFieldValue(digits, 4), 0);
}

TEST(GameHubState, ShowingResetsTheMatchButKeepsTheDrawCount) {
  GameHubState hub;
  // These values differ from what a reset leaves, so each expectation below can tell a kept value
  // from a reset one.
  hub.DrawCount = 77;
  hub.RandomBlock = 30;
  hub.Wins = 2;
  hub.ManualPlay = 0;
  hub.OptionIndex = 5;
  hub.ResultCode = 0x2001;
  hub.ResultDigits = "x";
  hub.MatchLabel = "リーグ戦";
  hub.ResetForShowing();
  EXPECT_EQ(hub.DrawCount, 77u);
  EXPECT_EQ(hub.RandomBlock, 30);
  EXPECT_EQ(hub.Wins, 0);
  EXPECT_EQ(hub.ManualPlay, 1);
  EXPECT_EQ(hub.OptionIndex, 0);
  EXPECT_EQ(hub.ResultCode, kNoGamePlayed);
  EXPECT_EQ(hub.ResultDigits, "");
  EXPECT_EQ(hub.MatchLabel, "リーグ戦");
}
