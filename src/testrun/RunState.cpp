/*
 * Keeps the question lists of a run with one state byte per list position, and steps through them
 * round by round. BuildQuestionOrder fills OrderList and BuildRunQuestionList fills RunList; both
 * also reset QuestionStates, so its positions belong to whichever list was built last. The Mark
 * methods change these bytes, and NextOpenQuestion reads them to find the next question or to open
 * a new round. The free functions at the end turn choices in the window into results that tell the
 * caller which list to rebuild.
 */
#include "testrun/RunState.h"

#include <algorithm>

namespace pm {

// Draws without putting back: the last entry still in the pool fills the gap, so no entry comes
// twice. With A, B, C and draws 0, 0, 0 the pool shrinks to C, B and then B, and the list becomes
// A, C, B.
void ShuffleDataList(DataList& list, const RandomBelow& random) {
  DataList pool = list;
  list.clear();
  int k = static_cast<int>(pool.size());
  const int count = k;
  for (int i = 0; i < count; ++i) {
    // The clamp keeps the index inside the pool even if the generator returns a value outside 0 to
    // k - 1.
    const int b = std::clamp(random(k), 0, k - 1);
    list.push_back(pool[b]);
    --k;
    pool[b] = pool[k];
  }
}

namespace {

// A question outside the flag table counts as one that can be answered.
bool HasNothingToAnswer(const std::vector<std::uint8_t>& noAnswerFlags, int question) {
  return question >= 0 && question < static_cast<int>(noAnswerFlags.size()) && noAnswerFlags[question] != 0;
}

}  // namespace

void TestRunState::BuildQuestionOrder(const std::vector<std::uint8_t>& noAnswerFlags, bool contentOrder,
                                      const RandomBelow& random) {
  OrderList.clear();
  for (int i = 0; i < static_cast<int>(noAnswerFlags.size()); ++i)
    if (noAnswerFlags[i] == 0) OrderList.push_back(i);
  if (!contentOrder) ShuffleDataList(OrderList, random);
  QuestionStates.assign(OrderList.size(), qstate::kNotHandled);
}

// Both bounds are zero-based and inclusive; a last below first gives an empty list.
void TestRunState::BuildRunQuestionList(int first, int last, const std::vector<std::uint8_t>& noAnswerFlags,
                                        const RunListRules& rules, const RandomBelow& random) {
  RunList.clear();
  int withoutAnswer = 0;
  for (int i = std::max(first, 0); i <= last; ++i) {
    RunList.push_back(i);
    if (HasNothingToAnswer(noAnswerFlags, i)) ++withoutAnswer;
  }
  if (rules.practiceMode && !rules.checkMode) {
    // A count that is no number (AskCount below 1) cuts nothing.
    if (!rules.lastCountItem && rules.askCount >= 1) {
      // Questions without an answer do not use up the count. With 10 questions, 2 of them without
      // an answer, and askCount 5, cutting stops at 7; if one of those 2 is cut, the limit falls
      // to 6. Either way 5 answerable questions remain.
      while (static_cast<int>(RunList.size()) > withoutAnswer + rules.askCount) {
        const int count = static_cast<int>(RunList.size());
        const int at = std::clamp(random(count), 0, count - 1);
        if (HasNothingToAnswer(noAnswerFlags, RunList[at])) --withoutAnswer;
        RunList.erase(RunList.begin() + at);
      }
    }
    if (!rules.contentOrder) ShuffleDataList(RunList, random);
  }
  // The states are set after the shuffle because they go by position in RunList, not by question
  // number.
  QuestionStates.resize(RunList.size());
  for (std::size_t i = 0; i < RunList.size(); ++i)
    QuestionStates[i] =
        HasNothingToAnswer(noAnswerFlags, RunList[i]) ? qstate::kNoAnswer : qstate::kNotHandled;
  RoundCount = 0;
}

RangeShow TestRunState::SetRangeAndShow(int rangeStart, int rangeEnd, bool atStart, bool keepQuestion,
                                        const std::vector<std::uint8_t>& noAnswerFlags,
                                        const RunListRules& rules, const RandomBelow& random) {
  // The range arrives one-based, while RunList holds zero-based questions.
  BuildRunQuestionList(rangeStart - 1, rangeEnd - 1, noAnswerFlags, rules, random);
  const int lastPosition = std::max(static_cast<int>(RunList.size()) - 1, 0);
  RangeShow show;
  if (keepQuestion) {
    if (atStart) {
      // Check mode leaves the list unshuffled, so the position follows from the range: with
      // rangeStart 5 and ShownQuestion 7 it is 3 in the list 4, 5, 6, 7.
      RunIndex = ShownQuestion - rangeStart + 1;
      show.position = 0;
    } else {
      show.position = lastPosition;
    }
    show.gaugeValue = ShownQuestion + 1;
    show.keepQuestion = ShownQuestion + 1;
  } else {
    show.position = atStart ? 0 : lastPosition;
    RunIndex = show.position;
    show.gaugeValue = show.position + 1;
  }
  // Outside check mode the run starts at the chosen end of the list, even when the shown question
  // is kept.
  if (!rules.checkMode) RunIndex = show.position;
  return show;
}

// Goes forward from the position, wrapping at the end, to the first question that has an answer.
// The loop is limited to one circle, so a list without any such question still ends. A position of
// -1 in a list of 5 wraps to 4.
int TestRunState::SkipNoAnswerQuestions(int position, const std::vector<std::uint8_t>& noAnswerFlags) const {
  const int count = static_cast<int>(RunList.size());
  if (count == 0) return position;
  for (int i = 0; i < count; ++i) {
    if (position < 0 || position >= count) position = ((position % count) + count) % count;
    if (!HasNothingToAnswer(noAnswerFlags, RunList[position])) break;
    position = (position + 1) % count;
  }
  return position;
}

// Moves RunIndex on by at least one position and returns true only when a new round begins. False
// covers an ordinary step as well as an empty list or too few state bytes.
bool TestRunState::NextOpenQuestion(bool checkMode, const std::vector<std::uint8_t>& noAnswerFlags) {
  const int count = static_cast<int>(RunList.size());
  if (count == 0 || QuestionStates.size() < RunList.size()) return false;
  for (int i = 0; i < count; ++i) {
    RunIndex = (RunIndex + 1) % count;
    if (RunIndex < 0) RunIndex += count;
    if (!checkMode) RunIndex = SkipNoAnswerQuestions(RunIndex, noAnswerFlags);
    const std::uint8_t state = QuestionStates[RunIndex];
    // States below 16 are still open. If none is found, the loop gives up after as many steps as
    // the list has entries.
    if (state < 16) break;
    if (checkMode && (state & qstate::kNoAnswer)) break;
  }
  // The next open question already carries the full trouble mark, so the run has come round to a
  // question that failed in this round.
  if ((QuestionStates[RunIndex] & qstate::kTrouble) == qstate::kTrouble) {
    // A new round: right, wrong and shown marks go; 0x0B leaves 0x08 behind,
    // done bytes stay done.
    for (std::uint8_t& state : QuestionStates) state &= 0xF8;
    ++RoundCount;
    return true;
  }
  return false;
}

int TestRunState::CountQuestionStates(std::uint8_t value, bool anyBits) const {
  return static_cast<int>(std::count_if(QuestionStates.begin(), QuestionStates.end(), [&](std::uint8_t s) {
    return anyBits ? (s & value) != 0 : s == value;
  }));
}

// An empty list counts as done, since 0 equals 0.
bool TestRunState::AllDone() const {
  return CountQuestionStates(qstate::kDoneMask, true) == static_cast<int>(QuestionStates.size());
}

// The pointer leads into QuestionStates and holds only until that vector is resized or reassigned.
// The null for a bad position makes the Mark methods do nothing.
std::uint8_t* TestRunState::StateAt(int position) {
  if (position < 0 || position >= static_cast<int>(QuestionStates.size())) return nullptr;
  return &QuestionStates[position];
}

// Finishes the question only if the byte holds kRight alone or together with kMissedBefore. Any
// other bit, such as a wrong mark, keeps it from finishing and adds kMissedBefore instead. With
// noAnswers the question is done at once.
void TestRunState::MarkPracticeRight(int position, bool noAnswers) {
  std::uint8_t* state = StateAt(position);
  if (!state) return;
  if (noAnswers) {
    *state = qstate::kDoneFirst;
    return;
  }
  *state |= qstate::kRight;
  if (*state == qstate::kRight)
    *state = qstate::kDoneFirst;
  else if (*state == (qstate::kMissedBefore | qstate::kRight))
    *state = qstate::kDoneLater;
  else
    *state |= qstate::kMissedBefore;
}

void TestRunState::MarkPracticeWrong(int position) {
  if (std::uint8_t* state = StateAt(position)) *state |= qstate::kWrong;
}

void TestRunState::MarkAnswerShown(int position) {
  if (std::uint8_t* state = StateAt(position)) *state |= qstate::kTrouble;
}

void TestRunState::MarkSeen(int position) {
  if (std::uint8_t* state = StateAt(position)) *state |= qstate::kSeen;
}

// Counts a right answer only if no other mark was set before. Call it once per question, because a
// byte that is already exactly kRight passes the comparison again.
bool TestRunState::MarkTestRight(int position, int typedLength) {
  std::uint8_t* state = StateAt(position);
  if (!state) return false;
  *state |= qstate::kRight;
  if (*state != qstate::kRight) return false;
  ++ItemHitCount;
  ++FirstTryCount;
  TypedLength += typedLength;
  return true;
}

// Only the first mistake on an unmarked question counts. Storing kTrouble afterwards makes later
// wrong answers fail the comparison, and a later right answer no longer counts as a first try.
bool TestRunState::MarkTestWrong(int position) {
  std::uint8_t* state = StateAt(position);
  if (!state) return false;
  *state |= qstate::kWrong;
  if (*state != qstate::kWrong) return false;
  ++MistakeCount;
  *state = qstate::kTrouble;
  return true;
}

// Must come before StartTestRun, whose position and count lock it would undo. ItemHitCount is left
// alone here; the rewards reset it in ClearQuestionItems.
void TestRunState::ResetForTestStart() {
  CountChangeAllowed = 1;
  TestPosition = -1;
  FirstTryCount = 0;
  MistakeCount = 0;
  TypedLength = 0;
}

void TestRunState::StartTestRun(std::uint32_t tick) {
  TestPosition = 0;
  // From here on QuestionCountChange refuses a new count.
  CountChangeAllowed = 0;
  RunStartTick = tick;
}

int ParseAskCount(std::string_view itemText) {
  while (!itemText.empty() && itemText.front() == ' ') itemText.remove_prefix(1);
  while (!itemText.empty() && itemText.back() == ' ') itemText.remove_suffix(1);
  // Nine digits at most keep the value within a 32-bit int. " 20 " gives 20, while "-5" gives -1,
  // which BuildRunQuestionList takes as no limit.
  if (itemText.empty() || itemText.size() > 9) return -1;
  int value = 0;
  for (char c : itemText) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

// On refusal askCount and questionCountIndex keep their values, and restoreIndex tells the caller
// which entry to select again.
CountChangeResult QuestionCountChange(const TestRunState& run, int chosenIndex, std::string_view chosenText,
                                      int& askCount, int& questionCountIndex, bool practiceMode,
                                      bool checkMode, int answerBoxMode) {
  CountChangeResult result;
  if (run.CountChangeAllowed == 0) {
    // A running test keeps its count: the combo goes back.
    result.restoreIndex = questionCountIndex;
    result.closeRecordsPage = false;
    return result;
  }
  result.accepted = true;
  result.reloadRanking = true;
  askCount = ParseAskCount(chosenText);
  questionCountIndex = chosenIndex;
  result.restoreIndex = chosenIndex;
  // Practice outside check mode runs on RunList, so the range is set anew; otherwise only answer
  // box mode 2 needs OrderList rebuilt.
  if (practiceMode && !checkMode)
    result.setRangeAndShow = true;
  else if (answerBoxMode == 2)
    result.buildQuestionOrder = true;
  return result;
}

// Uses the same choice of list as QuestionCountChange, but does not look at CountChangeAllowed.
OrderChangeResult QuestionOrderClick(bool practiceMode, bool checkMode, int answerBoxMode) {
  OrderChangeResult result;
  if (practiceMode && !checkMode)
    result.setRangeAndShow = true;
  else if (answerBoxMode == 2)
    result.buildQuestionOrder = true;
  return result;
}

// Focus is refused only while the test clock runs without the big clock shown.
bool QuestionOrderMayTakeFocus(bool bigClockShown, bool testClockRunning) {
  return bigClockShown || !testClockRunning;
}

}  // namespace pm
