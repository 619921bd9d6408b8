#pragma once
// The end of a test-mode run: the run's record line goes into the record
// file, and its standing (new record, personal best or neither) decides the
// sound, the mascot's reaction, the roulette chance, the banner, the news and
// the hand-over to the contest. The main window calls FinishTestRun when the
// last question was answered right and shows what it returns.
#include <functional>
#include <string>

#include "testrun/RecordFile.h"
#include "testrun/RunState.h"

namespace pm {

class RestTimeRewards;

// `MascotReaction` values read by the title animation.
enum MascotReactionValue : int {
  kMascotStartScreen = 1,
  kMascotRight = 2,
  kMascotWrong = 3,
  kMascotFinished = 4,
  kMascotPersonalBest = 5,
  kMascotNewRecord = 6,
};

struct RunEndInput {
  std::string recordPath;  // RecordFileName of the run
  std::string clockText;   // the clock text of the last tick
  int firstTryCount = 0;
  int itemHitCount = 0;
  int askCount = 0;
  std::string today;      // "yy/mm/dd"
  std::string timeOfDay;  // "hh:nn:ss"
  int year = 0;           // the player's school-year and class indexes
  int klass = 0;
  std::string classLabel;     // MakeClassLabel of the player
  std::string playerName;     // the caption of the player button
  std::string title;          // the test title `edTitle`
  bool contentOrder = false;  // "内容順に出題"
  std::string testTarget;     // "0" when the test has no target players
  bool contestTest = false;   // the contest switch for tests is on and the test lies in the contest folder
  RecordTrimSettings trims;
};

struct RunEndServices {
  RestTimeRewards* rewards = nullptr;
  // Draws of the simple generator, 0..n-1.
  RandomBelow random;
  // `ZenkokuSendRecord` (kind 2: the test division).
  std::function<void(int kind, const std::string& text)> sendContest;
  // Writes the record file; AddRunRecord unless replaced.
  std::function<AddRunResult(const RunEndInput&, const std::string& line)> addRecord;
};

struct RunEndResult {
  std::string recordLine;
  std::string recordCounts;
  AddRunResult added;
  int mascotReaction = 0;
  int rouletteKind = 0;
  int rouletteSpins = 0;
  bool finishKeyPending = false;
  bool resumeBgm = false;  // a paused BGM resumes (neither)
  std::string soundFile;   // the sound asked for ("" none)
};

RunEndResult FinishTestRun(const RunEndInput& input, const RunEndServices& services);

// The roulette kind of a standing from a draw 0..9.
int RouletteKindFor(RunStanding standing, bool testHasTarget, int draw);

}  // namespace pm
