#pragma once
// The main window's state of the current test: what loading a test for the
// main mode fills in, and what the question display, the judging and the run
// read. The main window owns one LoadedTest; the loader and its tests work on
// it without a window.
//
// Pairs of a name with the prefix test and the same name without it: loading
// writes the working value (without the prefix) and copies it into the test
// value; the question display copies the test value back before each question
// and may change the working value for that question alone.
#include <cstdint>
#include <string>
#include <vector>

#include "markup/QuestionTable.h"

namespace pm {

// A fault the body check found in one question.
struct BodyError {
  int question = 0;  // 0-based index into questionTable
  std::string message;
};

struct LoadedTest {
  // Full path of the current test file (set by the test choice); empty when
  // none is chosen. previousTestPath: the path before the last test choice.
  std::string testPath;
  std::string previousTestPath;

  // One converted question line per question (internal form), question n at
  // index n-1; the property line is not in it. A faulty question keeps its
  // written text.
  QuestionTable questionTable;
  // 1 when the converted line has nothing to answer (no typing marker, no "["
  // and no correct-choice marker).
  std::vector<std::uint8_t> noAnswerFlags;
  int answerableCount = 0;
  int noAnswerCount = 0;
  // 0-based indexes of the faulty questions, sorted, without repeats, and the
  // faults themselves in question order.
  std::vector<int> errorQuestionList;
  std::vector<BodyError> bodyErrors;

  // The first 40 characters of property field 0 (version digit, "00", code).
  std::string testKey;
  // The property text (line 1 before ":") handed to the editor.
  std::string propertyText;

  // Furigana folder + property field 11; empty without a furigana file. Its
  // lines when the file exists, else none.
  std::string furiganaFilePath;
  std::vector<std::string> furiganaLines;

  // 0 automatic, 1 sentence display, 2 formula display (automatic is
  // resolved at load).
  int testDisplayFormat = 0;
  int displayFormat = 0;
  // Question font size; 0 = the size of the settings.
  int testFontSize = 0;
  int questionFontSize = 0;
  // Property field 2 switched the calculation characters off.
  bool calcOff = false;
  // The setting "強制半角文字", without the full-width "+-*#/^@" when calcOff.
  std::string forcedHalfWidthChars;
  int pictureMaxWidth = 400;
  // 0 readings above and below, 1 above only, 2 below only, 3 none.
  int furiganaMode = 0;
  bool picLockInCheckMode = true;
  // Property field 4 as written.
  std::string testTarget;
  bool endOnWrongAnswer = false;
  bool clearItemsOnWrongAnswer = false;
  // 0 the player chooses the order, 1 random order fixed, 2 content order fixed.
  int questionOrderLock = 0;
  // 1 counts from A up, 2 from B up, 3 from C up, 4 all questions only.
  int questionCountMode = 1;
  bool questionCountOnly = false;
  // Property field 6, the answer-frame setting (at most 8 characters).
  std::string testAnswerFrameSetting;
  std::string answerFrameSetting;
  // Property field 7, the symbol style of choices and word groups (0 none).
  int testChoiceSymbols = 0;
  int choiceSymbols = 0;
  // Answer box: font size (0 = the question font size) and input mode
  // (0 automatic, 1 Japanese input, 2 no conversion).
  int answerFontSize = 0;
  int answerInputMode = 0;
  // Judging: remove the ignored characters before comparing; do not tell
  // upper and lower case apart.
  bool ignoreCharsOn = true;
  bool ignoreCase = true;
  // Property field 10, the question format changes of the conversion.
  std::uint8_t formatChanges = 0;

  // The controls the loader sets: the test name, the number of questions,
  // the offered numbers of questions with the chosen item, and the order box
  // ("ask in content order").
  std::string title;
  int questionCount = 0;
  std::vector<int> offeredCounts;
  int questionCountIndex = 0;
  int askCount = 0;
  bool orderBoxEnabled = true;
  bool orderBoxChecked = false;
};

}  // namespace pm
