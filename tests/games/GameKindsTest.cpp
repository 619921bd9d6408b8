// The tables made from the list of game descriptions against the tables
// each part of the program kept of its own before there was a list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/GameKinds.h"

using namespace pm::games;

// Three orders of the same nine kinds are in play: the bits of the enabled mask, the places in the
// hub and the kind numbers. Bit 1 is kind 6 but place 1 is kind 2, so a mask of 3 enables kinds 1
// and 6.
TEST(GameKinds, EnabledBitsHubPlacesAndBestOfThree) {
  // Bit i of EnabledGames enables this kind.
  const int bitKinds[9] = {1, 6, 5, 4, 2, 3, 7, 8, 9};
  for (int bit = 0; bit < 9; ++bit) EXPECT_EQ(KindOfEnabledBit(bit), bitKinds[bit]) << bit;
  // One past the last bit gives 0, which is no kind.
  EXPECT_EQ(KindOfEnabledBit(9), 0);
  // The hub's grid, row by row.
  const int placeKinds[9] = {1, 2, 3, 4, 5, 6, 9, 7, 8};
  for (int place = 0; place < 9; ++place) {
    // Stays 0 if no entry claims the place, which then fails the comparison.
    int kind = 0;
    for (const GameKindInfo& info : kGameKinds)
      if (info.hubPlace == place) kind = info.kind;
    EXPECT_EQ(kind, placeKinds[place]) << place;
  }
  EXPECT_EQ(HubRows(), 3);
  // Best of three draws among the kinds 1-6.
  EXPECT_EQ(QuickGameKinds(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  // Runs one past the kinds at both ends, so 0 and 10 must be refused as well as 7 to 9.
  for (int kind = 0; kind <= 10; ++kind) EXPECT_EQ(IsQuickGame(kind), kind >= 1 && kind <= 6) << kind;
}

TEST(GameKinds, PlayRoutines) {
  struct Old {
    int kind;
    const char* captionSuffix;
    // -1 stands with kinds 1 and 2, the two whose openSettings is false.
    int optionItem;
    // autoBox and autoRule do not follow from each other: kind 3 has only autoRule, kinds 7 and 8
    // only autoBox.
    bool autoBox, readsBackAuto, openSettings, autoRule;
  };
  const Old old[] = {
      {1, " ＰＫ対決", -1, false, false, false, false},
      {2, " かくれんぼ対決", -1, false, false, false, false},
      {3, " かけっこ対決", 1, false, false, true, true},
      {4, " ゴルフ対決", 1, true, true, true, true},
      {5, " まと当て対決", 0, true, true, true, true},
      {6, " ハードル対決", 2, true, true, true, true},
      {7, " 野球対決", 2, true, true, true, false},
      {8, " サッカー対決", 1, true, true, true, false},
  };
  for (const Old& o : old) {
    const PlayRoutineInfo& p = FindGameKind(o.kind)->play;
    EXPECT_EQ(p.captionSuffix, o.captionSuffix) << o.kind;
    EXPECT_EQ(p.optionItem, o.optionItem) << o.kind;
    EXPECT_EQ(p.autoBox, o.autoBox) << o.kind;
    EXPECT_EQ(p.readsBackAuto, o.readsBackAuto) << o.kind;
    EXPECT_EQ(p.openSettings, o.openSettings) << o.kind;
    EXPECT_EQ(p.autoRule, o.autoRule) << o.kind;
  }
  EXPECT_TRUE(FindGameKind(9)->play.captionSuffix.empty()) << "best of three has no window of its own";
}

TEST(GameKinds, NamesAsTheContestLogAndTheDriverKnowThem) {
  // The empty name at index 0 lets the kind serve as the index.
  const char* contestNames[] = {"",         "ＰＫ",     "かくれんぼ", "かけっこ", "ゴルフ",
                                "まと当て", "ハードル", "野球",       "サッカー", "３本勝負"};
  for (int kind = 0; kind <= 9; ++kind) EXPECT_EQ(GameKindName(kind), contestNames[kind]) << kind;
  // Eight pairs for nine kinds, since best of three has no window of its own.
  const std::pair<const char*, const char*> shots[] = {{"PenaltyKickWindow", "TFormPK"},
                                                       {"HideAndSeekWindow", "TFormKakure"},
                                                       {"RaceWindow", "TFormRun"},
                                                       {"GolfWindow", "TFormGolf"},
                                                       {"TargetShootingWindow", "TFormMato"},
                                                       {"HurdleWindow", "TFormHur"},
                                                       {"BaseballWindow", "TFormBaseBall"},
                                                       {"SoccerWindow", "TFormSoccer"}};
  for (const auto& [shot, window] : shots) {
    const GameKindInfo* info = FindGameKindByShot(shot);
    // Must stop the test here, because the next line reads through the pointer.
    ASSERT_NE(info, nullptr) << shot;
    EXPECT_EQ(info->window, window);
  }
  // An empty name finds nothing, even should an entry have no shot name.
  EXPECT_EQ(FindGameKindByShot(""), nullptr);
  // The hub has a window but is not a game.
  EXPECT_EQ(FindGameKindByShot("GameHubWindow"), nullptr);
}
