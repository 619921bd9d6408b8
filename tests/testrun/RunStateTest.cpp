// The run state: question lists, cut and shuffle, state bytes and rounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <numeric>
#include <random>

#include "SeededRandom.h"
#include "testrun/RestTimeRewards.h"
#include "testrun/RunState.h"

namespace pm {
namespace {

using test::Seeded;

// Draws from a script, and notes the bound of every draw.
struct ScriptedRandom {
  // Handed out front to back; once they are used up, source() gives 0 for each further draw.
  std::deque<int> draws;
  std::vector<int> bounds;
  // The returned function keeps a pointer to this object, so the object has to outlive whatever
  // draws from it. Scripted values are not checked against the bound.
  RandomBelow source() {
    return [this](int n) {
      bounds.push_back(n);
      if (draws.empty()) return 0;
      const int d = draws.front();
      draws.pop_front();
      return d;
    };
  }
};

// A flag other than 0 marks a question with nothing to answer.
std::vector<std::uint8_t> Flags(std::initializer_list<int> flags) {
  return std::vector<std::uint8_t>(flags.begin(), flags.end());
}

TEST(ShuffleDataList, TakesTheDrawnEntryAndFillsItsSlotWithTheLast) {
  ScriptedRandom random{{1, 0, 1, 0}, {}};
  DataList list = {10, 20, 30, 40};
  ShuffleDataList(list, random.source());
  // Draw 1 takes 20 and 40 moves into its slot, leaving 10, 40, 30. Draw 0 takes 10, leaving 30,
  // 40; draw 1 takes 40, and 30 is left. The last entry is still drawn, with bound 1.
  EXPECT_EQ(list, (DataList{20, 10, 40, 30}));
  EXPECT_EQ(random.bounds, (std::vector<int>{4, 3, 2, 1}));

  DataList many(50);
  std::iota(many.begin(), many.end(), 0);
  ShuffleDataList(many, Seeded(7));
  EXPECT_NE(many, [] {
    DataList l(50);
    std::iota(l.begin(), l.end(), 0);
    return l;
  }());
  std::sort(many.begin(), many.end());
  for (int i = 0; i < 50; ++i) EXPECT_EQ(many[i], i);
}

TEST(BuildQuestionOrder, TakesAnswerableQuestions) {
  TestRunState run;
  run.BuildQuestionOrder(Flags({0, 1, 0, 0}), true, Seeded(1));
  EXPECT_EQ(run.OrderList, (DataList{0, 2, 3}));
  EXPECT_EQ(run.QuestionStates, std::vector<std::uint8_t>(3, 0));

  run.BuildQuestionOrder(Flags({0, 1, 0, 0}), false, Seeded(1));
  DataList sorted = run.OrderList;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (DataList{0, 2, 3}));

  run.BuildQuestionOrder(Flags({1, 1}), false, Seeded(1));
  EXPECT_TRUE(run.OrderList.empty());
  EXPECT_TRUE(run.QuestionStates.empty());
}

class BuildRunQuestionListTest : public ::testing::Test {
 protected:
  // Ten questions; question 3 has nothing to answer.
  const std::vector<std::uint8_t> flags_ = Flags({0, 0, 0, 1, 0, 0, 0, 0, 0, 0});
  TestRunState run_;
};

TEST_F(BuildRunQuestionListTest, PracticeCutsThenShuffles) {
  // Every draw 0: the cut removes the first entry until four answerable
  // questions are left (question 3 lowers the count of those without answer
  // as it goes), then the shuffle runs over the four.
  ScriptedRandom random;
  RunListRules rules{false, true, false, false, 4};
  // Set to a value other than 0 so that the reset by the build can be seen.
  run_.RoundCount = 3;
  run_.BuildRunQuestionList(0, 9, flags_, rules, random.source());
  // The cut leaves 6, 7, 8, 9 after six draws: five answerable questions bring nine down to four,
  // and question 3 goes along without counting. The shuffle then takes 6, moves 9 into its slot,
  // takes 9, moves 8 there, and ends with 6, 9, 8, 7.
  EXPECT_EQ(run_.RunList, (DataList{6, 9, 8, 7}));
  EXPECT_EQ(random.bounds, (std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
  EXPECT_EQ(run_.QuestionStates, std::vector<std::uint8_t>(4, 0));
  EXPECT_EQ(run_.RoundCount, 0);

  ScriptedRandom again;
  rules.contentOrder = true;
  run_.BuildRunQuestionList(0, 9, flags_, rules, again.source());
  EXPECT_EQ(run_.RunList, (DataList{6, 7, 8, 9}));
  EXPECT_EQ(again.bounds.size(), 6u);  // the cut only
}

TEST_F(BuildRunQuestionListTest, CountsThatNeverCut) {
  // Each case keeps the whole range in order. The first three ask for content order; the two check
  // modes do not, yet they are not shuffled either. Question 3 stays in the list and is marked
  // kNoAnswer instead of being left out.
  const struct {
    const char* name;
    RunListRules rules;
    int first, last;
  } cases[] = {
      {"last count item", {false, true, true, true, 4}, 0, 9},
      {"count is no number", {false, true, true, false, -1}, 0, 9},
      {"range smaller than the count", {false, true, true, false, 20}, 0, 9},
      {"check mode", {true, false, false, false, 4}, 0, 9},
      {"check-practice mode", {true, true, false, false, 4}, 0, 9},
  };
  for (const auto& c : cases) {
    run_.BuildRunQuestionList(c.first, c.last, flags_, c.rules, Seeded(3));
    EXPECT_EQ(run_.RunList, (DataList{0, 1, 2, 3, 4, 5, 6, 7, 8, 9})) << c.name;
    ASSERT_EQ(run_.QuestionStates.size(), 10u) << c.name;
    EXPECT_EQ(run_.QuestionStates[3], qstate::kNoAnswer) << c.name;
    EXPECT_EQ(run_.CountQuestionStates(qstate::kNoAnswer, false), 1) << c.name;
  }
}

TEST_F(BuildRunQuestionListTest, SeededPracticeRunHoldsTheAskedCount) {
  RunListRules rules{false, true, false, false, 5};
  run_.BuildRunQuestionList(2, 8, flags_, rules, Seeded(11));
  int answerable = 0;
  // Questions 2 to 8 include question 3, so six are answerable and one of them must go. Question 3
  // may stay or be cut, so the count looks at the answerable ones.
  for (int q : run_.RunList) {
    EXPECT_GE(q, 2);
    EXPECT_LE(q, 8);
    if (flags_[q] == 0) ++answerable;
  }
  EXPECT_EQ(answerable, 5);
}

TEST(StateBytes, PracticeTransitions) {
  // A miss adds 0x02 and keeps 0x08, so 0x08 becomes 0x0A. A right answer depends on the state
  // before: 0x00 gives 0x20, 0x08 gives 0x10, and after a miss it gives 0x0B, which
  // NextOpenQuestion still treats as open for a later round.
  const struct {
    std::uint8_t before;
    bool right;
    bool noAnswers;
    std::uint8_t after;
  } cases[] = {
      {0x00, true, false, 0x20},  // right at the first try of the first round
      {0x08, true, false, 0x10},  // right at the first try of a later round
      {0x02, true, false, 0x0B},  // missed, then answered
      {0x0B, true, false, 0x0B},  // answer shown, then typed
      {0x00, true, true, 0x20},   // nothing to answer
      {0x00, false, false, 0x02}, {0x08, false, false, 0x0A},
  };
  for (const auto& c : cases) {
    TestRunState run;
    run.QuestionStates = {c.before};
    if (c.right)
      run.MarkPracticeRight(0, c.noAnswers);
    else
      run.MarkPracticeWrong(0);
    EXPECT_EQ(run.QuestionStates[0], c.after) << int(c.before) << (c.right ? " right" : " wrong");
  }
}

TEST(StateBytes, TestModeCountsFirstTriesAndMistakesOnce) {
  TestRunState run;
  run.QuestionStates = {0, 0};
  EXPECT_TRUE(run.MarkTestRight(0, 5));
  EXPECT_EQ(run.QuestionStates[0], 0x01);

  EXPECT_TRUE(run.MarkTestWrong(1));
  EXPECT_EQ(run.QuestionStates[1], qstate::kTrouble);
  EXPECT_FALSE(run.MarkTestWrong(1));     // missed again: no second mistake
  // The typed length of 7 is not added either, which is why TypedLength is still 5 below.
  EXPECT_FALSE(run.MarkTestRight(1, 7));  // no first-try hit after a miss
  EXPECT_EQ(run.QuestionStates[1], qstate::kTrouble);

  EXPECT_EQ(run.FirstTryCount, 1);
  EXPECT_EQ(run.ItemHitCount, 1);
  EXPECT_EQ(run.MistakeCount, 1);
  EXPECT_EQ(run.TypedLength, 5);

  // The start screen clears the run's counts but not the item hits, which
  // only the rewards clear.
  run.StartTestRun(1234);
  EXPECT_EQ(run.CountChangeAllowed, 0);
  run.ResetForTestStart();
  EXPECT_EQ(run.FirstTryCount, 0);
  EXPECT_EQ(run.MistakeCount, 0);
  EXPECT_EQ(run.TypedLength, 0);
  EXPECT_EQ(run.TestPosition, -1);
  EXPECT_EQ(run.CountChangeAllowed, 1);
  EXPECT_EQ(run.ItemHitCount, 1);

  RestTimeRewardsStandIn rewards;
  rewards.ClearQuestionItems(false, run);
  EXPECT_EQ(run.ItemHitCount, 0);
  EXPECT_EQ(rewards.itemClears, 1);
}

TEST(NextOpenQuestion, NewRoundWhenLandingOnAHandledByte) {
  const auto flags = Flags({0, 0, 0, 0});
  TestRunState run;
  run.RunList = {0, 1, 2, 3};

  // The next open position holds 0x0B: a new round begins; done bytes stay.
  run.QuestionStates = {0x20, 0x0B, 0x01, 0x10};
  run.RunIndex = 0;
  EXPECT_TRUE(run.NextOpenQuestion(false, flags));
  EXPECT_EQ(run.RunIndex, 1);
  EXPECT_EQ(run.QuestionStates, (std::vector<std::uint8_t>{0x20, 0x08, 0x00, 0x10}));
  EXPECT_EQ(run.RoundCount, 1);

  // A position missed in this round: no new round; done positions are
  // passed over.
  run.QuestionStates = {0x00, 0x20, 0x40, 0x02};
  run.RunIndex = 0;
  EXPECT_FALSE(run.NextOpenQuestion(false, flags));
  EXPECT_EQ(run.RunIndex, 3);
  EXPECT_EQ(run.QuestionStates, (std::vector<std::uint8_t>{0x00, 0x20, 0x40, 0x02}));
  EXPECT_EQ(run.RoundCount, 1);
}

TEST(NextOpenQuestion, QuestionsWithoutAnswers) {
  const auto flags = Flags({0, 1, 0});
  TestRunState run;
  run.RunList = {0, 1, 2};
  run.QuestionStates = {0x00, 0x80, 0x00};
  run.RunIndex = 0;
  run.NextOpenQuestion(false, flags);
  EXPECT_EQ(run.RunIndex, 2);  // skipped in practice
  run.RunIndex = 0;
  run.NextOpenQuestion(true, flags);
  EXPECT_EQ(run.RunIndex, 1);  // shown in check mode
  EXPECT_EQ(run.SkipNoAnswerQuestions(1, flags), 2);

  TestRunState empty;
  EXPECT_FALSE(empty.NextOpenQuestion(false, flags));
}

TEST(QuestionCount, ChangeIsRefusedDuringATestRun) {
  TestRunState run;
  int askCount = 10, index = 0;
  run.CountChangeAllowed = 0;
  // askCount and index are passed by reference: a refused change leaves askCount at 10 and names
  // the old index, 0, to go back to.
  CountChangeResult r = QuestionCountChange(run, 2, "30", askCount, index, false, false, 1);
  EXPECT_FALSE(r.accepted);
  EXPECT_EQ(r.restoreIndex, 0);
  EXPECT_EQ(askCount, 10);

  run.CountChangeAllowed = 1;
  r = QuestionCountChange(run, 2, "30", askCount, index, true, false, 1);
  EXPECT_TRUE(r.accepted && r.reloadRanking && r.setRangeAndShow && !r.buildQuestionOrder);
  EXPECT_EQ(askCount, 30);
  EXPECT_EQ(index, 2);

  // A text that is not a number, here the one for all questions, is stored as -1, the value with
  // which RunListRules makes no cut.
  r = QuestionCountChange(run, 1, "全問", askCount, index, false, false, 2);
  EXPECT_TRUE(r.buildQuestionOrder);
  EXPECT_EQ(askCount, -1);

  const OrderChangeResult order = QuestionOrderClick(false, false, 2);
  EXPECT_TRUE(order.reloadRanking && order.buildQuestionOrder && !order.setRangeAndShow);
  EXPECT_FALSE(QuestionOrderMayTakeFocus(false, true));
  EXPECT_TRUE(QuestionOrderMayTakeFocus(true, true));
}

TEST(SetRangeAndShow, KeepsTheShownQuestionAtTheStart) {
  const auto flags = Flags({0, 0, 0, 0, 0, 0});
  TestRunState run;
  run.ShownQuestion = 4;
  RunListRules check{true, false, true, false, -1};
  // The range is given from 1, so 3 to 6 becomes the list 2 to 5. ShownQuestion counts from 0: 4
  // is question 5, found at position 2, and keepQuestion gives it from 1 again.
  RangeShow show = run.SetRangeAndShow(3, 6, true, true, flags, check, Seeded(1));
  EXPECT_EQ(run.RunList, (DataList{2, 3, 4, 5}));
  EXPECT_EQ(show.position, 0);
  EXPECT_EQ(run.RunIndex, 2);  // question 5 lies at position 2 of the range
  EXPECT_EQ(show.keepQuestion, 5);

  RunListRules practice{false, true, true, true, -1};
  show = run.SetRangeAndShow(3, 6, false, false, flags, practice, Seeded(1));
  EXPECT_EQ(show.position, 3);
  EXPECT_EQ(run.RunIndex, 3);
  EXPECT_EQ(show.gaugeValue, 4);
}

TEST(RestTimeRewardsStandIn, RouletteCountsFollowTheDraws) {
  // 85 % none; else 75 % one spin, 20 % two, 5 % three.
  ScriptedRandom random{{10, 99, 50, 90, 80, 90, 99, 84}, {}};
  RestTimeRewardsStandIn rewards(random.source());
  EXPECT_EQ(rewards.DrawRouletteCount(), 0);
  EXPECT_EQ(rewards.DrawRouletteCount(), 1);
  EXPECT_EQ(rewards.DrawRouletteCount(), 2);
  EXPECT_EQ(rewards.DrawRouletteCount(), 3);
  EXPECT_EQ(rewards.DrawRouletteCount(), 0);
}

}  // namespace
}  // namespace pm
