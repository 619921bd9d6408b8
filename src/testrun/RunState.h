#pragma once
// The state of a run: which questions are asked, in which order, where the
// player stands, and one state byte per asked question recording right and
// wrong answers, shown answers and finished rounds.
//
// A run is one pass of a player through the current test in check, practice,
// check-practice or test mode. The main window owns one TestRunState and
// calls the routines here from its handlers; the routines decide, the window
// shows. Nothing here touches a window.
//
// Draws come from an injected source (`RandomBelow`): the main window passes
// the toolkit's simple generator, tests a seeded one.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace pm {

// A uniform draw in 0..n-1.
using RandomBelow = std::function<int(int n)>;

// A list of question indexes (0-based into the test's question table), or of
// positions.
using DataList = std::vector<std::int32_t>;

// The state byte of one position of a run.
namespace qstate {
inline constexpr std::uint8_t kNotHandled = 0x00;    // not handled in this round
inline constexpr std::uint8_t kRight = 0x01;         // answered right in this round
inline constexpr std::uint8_t kWrong = 0x02;         // answered wrong in this round
inline constexpr std::uint8_t kMissedBefore = 0x08;  // missed in an earlier round
inline constexpr std::uint8_t kTrouble = 0x0B;       // missed and then answered, or answer shown
inline constexpr std::uint8_t kDoneLater = 0x10;     // right at the first try of a later round
inline constexpr std::uint8_t kDoneFirst = 0x20;     // right at the first try of the first round
inline constexpr std::uint8_t kSeen = 0x40;          // moved on from it in practice mode
inline constexpr std::uint8_t kNoAnswer = 0x80;      // nothing to answer
inline constexpr std::uint8_t kDoneMask = 0xF0;      // any of these bits: done
}  // namespace qstate

// Puts the entries of the list into random order: each step draws one of the
// entries not yet taken.
void ShuffleDataList(DataList& list, const RandomBelow& random);

// What decides the cut and the order of a check, practice or check-practice
// run list.
struct RunListRules {
  bool checkMode = false;      // `CheckMode`
  bool practiceMode = false;   // `PracticeMode`
  bool contentOrder = false;   // "内容順に出題" checked
  bool lastCountItem = false;  // the last item of the question-count combo is chosen
  int askCount = -1;           // `AskCount` (-1 when the item is not a number)
};

// Where SetRangeAndShow leaves the run.
struct RangeShow {
  int position = 0;       // position of the run list to show
  int gaugeValue = 0;     // value for SetIndexGauge
  int keepQuestion = -1;  // with keepQuestion: the 1-based question number kept on screen
};

class TestRunState {
 public:
  DataList OrderList;                        // answerable questions in test-mode order
  DataList RunList;                          // questions of a check or practice run
  std::vector<std::uint8_t> QuestionStates;  // one byte per position of the run
  int RunIndex = 0;                          // current position in RunList
  int TestPosition = -1;                     // position in OrderList; -1 before a test run
  int ShownQuestion = 0;                     // question last shown in check or practice mode
  std::uint8_t CountChangeAllowed = 1;       // 0 while a test-mode run goes on
  int FirstTryCount = 0;                     // test mode: right at the first try
  int ItemHitCount = 0;                      // first-try hits whose items still stand
  int MistakeCount = 0;                      // test mode: missed at least once
  int RoundCount = 0;                        // practice: rounds completed
  int TypedLength = 0;                       // test mode: length of first-try answers
  int TestTextLength = 0;                    // plain text length of the test
  std::uint32_t RunStartTick = 0;            // tick count when the test clock started

  // OrderList := every question whose no-answer flag is 0, shuffled unless
  // contentOrder; the states sized to it, all 0.
  void BuildQuestionOrder(const std::vector<std::uint8_t>& noAnswerFlags, bool contentOrder,
                          const RandomBelow& random);

  // RunList := questions first..last (0-based, inclusive). In practice mode
  // (not check-practice) the list is cut at random to `askCount` answerable
  // questions unless the last count item is chosen or the count is no number,
  // then shuffled unless contentOrder. The states: 0x80 for questions without
  // anything to answer, else 0. RoundCount := 0.
  void BuildRunQuestionList(int first, int last, const std::vector<std::uint8_t>& noAnswerFlags,
                            const RunListRules& rules, const RandomBelow& random);

  // Rebuilds the run list for the range S..E (1-based) and decides which
  // position to show.
  RangeShow SetRangeAndShow(int rangeStart, int rangeEnd, bool atStart, bool keepQuestion,
                            const std::vector<std::uint8_t>& noAnswerFlags, const RunListRules& rules,
                            const RandomBelow& random);

  // The position moved forward, wrapping, past questions without anything to
  // answer (at most one full turn).
  int SkipNoAnswerQuestions(int position, const std::vector<std::uint8_t>& noAnswerFlags) const;

  // Moves RunIndex to the next open position, starting a new round when the
  // search lands on a byte with all of 0x0B; returns true when a new round
  // began. The caller shows position RunIndex.
  bool NextOpenQuestion(bool checkMode, const std::vector<std::uint8_t>& noAnswerFlags);

  // Bytes equal to value, or with anyBits bytes sharing a bit with it.
  int CountQuestionStates(std::uint8_t value, bool anyBits) const;
  // True when every position is done (no byte below 16).
  bool AllDone() const;

  // Judging in practice and check-practice mode.
  void MarkPracticeRight(int position, bool noAnswers);
  void MarkPracticeWrong(int position);
  // The answer was shown (answer button, answer written into the box).
  void MarkAnswerShown(int position);
  // Practice mode: the player moved on from the position.
  void MarkSeen(int position);

  // Judging in test mode. A right answer is a first-try hit when the byte is
  // then exactly 0x01: FirstTryCount, ItemHitCount and TypedLength grow and
  // true is returned. A wrong answer counts a mistake the first time the
  // question is missed (the byte becomes 0x0B, so no later first-try hit) and
  // returns true then.
  bool MarkTestRight(int position, int typedLength);
  bool MarkTestWrong(int position);

  // The test-mode start screen: counters cleared, no position yet, the count
  // may change again. (BuildQuestionOrder is called by the caller with the
  // test's flags.) ItemHitCount is kept: only the rewards clear it.
  void ResetForTestStart();
  // The first <Enter> of a test-mode run.
  void StartTestRun(std::uint32_t tick);

 private:
  std::uint8_t* StateAt(int position);
};

// The number in a question-count item; -1 when the item is not a number.
int ParseAskCount(std::string_view itemText);

// What the question-count combo `cobSyutudaisuu` does on a change.
struct CountChangeResult {
  bool accepted = false;  // false: the combo goes back to `restoreIndex`
  int restoreIndex = 0;
  bool reloadRanking = false;       // LoadRecordRanking for the new count
  bool setRangeAndShow = false;     // practice mode: SetRangeAndShow(1, 1) and the index 0 / AskCount
  bool buildQuestionOrder = false;  // at the test-mode start screen
  bool closeRecordsPage = true;
};

// The count rules: while a test-mode run goes on (CountChangeAllowed 0) the
// change is refused; otherwise AskCount and QuestionCountIndex take the new
// item and the run is rebuilt as the mode asks.
CountChangeResult QuestionCountChange(const TestRunState& run, int chosenIndex, std::string_view chosenText,
                                      int& askCount, int& questionCountIndex, bool practiceMode,
                                      bool checkMode, int answerBoxMode);

// What the order check box "内容順に出題" does when clicked.
struct OrderChangeResult {
  bool reloadRanking = true;  // the record file differs by order
  bool setRangeAndShow = false;
  bool buildQuestionOrder = false;
  bool closeRecordsPage = true;
};
OrderChangeResult QuestionOrderClick(bool practiceMode, bool checkMode, int answerBoxMode);

// The order can't be changed during a running test: false when the focus
// must go back to the answer box.
bool QuestionOrderMayTakeFocus(bool bigClockShown, bool testClockRunning);

}  // namespace pm
