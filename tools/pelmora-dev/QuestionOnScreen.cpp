/*
 * Brings single questions of a test up on the program's main screen without a user. Load builds
 * and lays out the screen, reads the test and prepares the run list; Show then displays one
 * question by its number and relies on the screen and test that a successful Load left behind.
 * ProgramFolderNear stands apart and finds a program folder from the test's path.
 */
#include "QuestionOnScreen.h"

#include <QDir>
#include <QFileInfo>
#include <iostream>

#include "Command.h"
#include "app/MainFormLayout.h"
#include "app/QuestionDisplay.h"
#include "app/ScreenSettings.h"
#include "foundation/controls/ValueGauge.h"
#include "foundation/datastore/DataFileStore.h"
#include "markup/TestLoader.h"

namespace pmdev {

using namespace pm;

bool QuestionOnScreen::Load(const std::string& testPath, const std::string& programFolder,
                            const std::string& modeName) {
  if (modeName != "check" && modeName != "practice" && modeName != "test")
    throw UsageError("--mode is check, practice or test");
  DataStore().MarkerCheckOff = true;
  paths = DataPaths::ForProgramFolder(programFolder);
  // The host holds the addresses of these objects, so they have to stay in place as long as the
  // screen uses them.
  host.settings = &settings;
  host.paths = &paths;
  host.test = &test;
  host.run = &run;
  host.mode = &mode;
  screen = std::make_unique<MainScreen>(host);
  ScreenFacts facts;
  facts.screenWidth = 1024;
  facts.screenHeight = 768;
  facts.taskbarHeight = 30;
  ReadTaskbarMetrics(*screen, facts);
  LayoutMainForm(*screen);

  test.testPath = QFileInfo(QString::fromStdString(testPath)).absoluteFilePath().toStdString();
  TestLoadSettings load;
  load.materialFolder = paths.MaterialsFolder;
  const bool loaded = LoadTest(test, load);
  // Printed before the result is looked at, so messages and question errors appear for a failed
  // load too.
  for (const std::string& text : messages.texts()) std::cerr << EscapeControls(text) << "\n";
  for (const BodyError& e : test.bodyErrors)
    std::cerr << "question " << e.question + 1 << ": " << e.message << "\n";
  if (!loaded) return false;
  mode.checkMode = modeName == "check";
  mode.practiceMode = modeName == "practice";
  RunListRules rules;
  rules.practiceMode = mode.practiceMode;
  rules.contentOrder = true;
  const int last = static_cast<int>(test.questionTable.size()) - 1;
  // The chance function returns 0 here and for the display below, so repeated runs get the same
  // numbers.
  run.BuildRunQuestionList(0, last, test.noAnswerFlags, rules, [](int) { return 0; });
  screen->progressGauge->ValueMax = last + 1;
  screen->progressGauge->SetValueRangeMax(last + 1);
  screen->Display().random = [](int) { return 0; };
  return true;
}

bool QuestionOnScreen::Show(long long number, bool hide) {
  // Numbers count from 1, as in the error lines of Load, while the table counts from 0. An empty
  // test refuses every number.
  if (number < 1 || number > static_cast<long long>(test.questionTable.size()))
    throw UsageError("the test has " + std::to_string(test.questionTable.size()) + " questions");
  const int index = static_cast<int>(number - 1);
  // Each question starts from the test's values.
  test.displayFormat = test.testDisplayFormat;
  test.questionFontSize = test.testFontSize;
  test.answerFrameSetting = test.testAnswerFrameSetting;
  test.choiceSymbols = test.testChoiceSymbols;
  std::vector<std::string> answers;
  return screen->Display().ShowQuestion(answers, index, true, hide);
}

// Looks in the test's own folder and up to three folders above it for the materials folder,
// nearest first: for /a/b/c/d/x it tries /a/b/c/d, /a/b/c, /a/b and /a. If none has it, the test's
// own folder is returned.
std::string ProgramFolderNear(const std::string& testPath) {
  const QDir own = QFileInfo(QString::fromStdString(testPath)).absoluteDir();
  QDir dir = own;
  for (int up = 0; up < 4; ++up) {
    if (dir.exists(QStringLiteral("テスト素材"))) return dir.absolutePath().toStdString();
    if (!dir.cdUp()) break;
  }
  return own.absolutePath().toStdString();
}

}  // namespace pmdev
